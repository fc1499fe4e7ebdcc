/*
 * Judges whether a picture file can be shown by reading it the way the outputs' readers would.
 * examine opens the file and refuses an empty one. Any type FreeImage recognises from the content
 * goes to raster, which refuses types no output shows, decodes the rest whole and records pixels,
 * points and decoded bytes, and marks a TIFF as PDF-only through pageRefusal. Anything FreeImage
 * does not recognise is read as XML and must have an svg root and parse to its end.
 */
#include "output/PictureImage.h"

#include <FreeImage.h>
#include <QFile>
#include <QXmlStreamReader>
#include <cmath>
#include <memory>

namespace {

constexpr double PointsPerInch = 72;
constexpr double MetersPerInch = 0.0254;

// Frees the bitmap on every return after FreeImage_Load, including the damaged-picture return.
struct Unload
{
    void operator()(FIBITMAP *image) const { FreeImage_Unload(image); }
};
using Bitmap = std::unique_ptr<FIBITMAP, Unload>;

// The types FOP shows; browsers and help viewers all but TIFF.
bool someOutputShows(FREE_IMAGE_FORMAT format)
{
    return format == FIF_PNG || format == FIF_JPEG || format == FIF_GIF || format == FIF_BMP || format == FIF_TIFF;
}

QString typeName(FREE_IMAGE_FORMAT format)
{
    return QString::fromLatin1(FreeImage_GetFormatFromFIF(format));
}

// A picture keeps its resolution per metre: 96 dpi is 3780, read back as 96.012.
double points(unsigned pixels, unsigned dotsPerMeter)
{
    // The value is rounded first: 3780 * 0.0254 = 96.012 becomes 96, so 960 pixels give 960 * 72 /
    // 96 = 720 points. A resolution that rounds to 0 dpi is read as 72, which makes points equal
    // pixels.
    const double dotsPerInch = std::round(dotsPerMeter * MetersPerInch);
    return pixels * PointsPerInch / (dotsPerInch > 0 ? dotsPerInch : PointsPerInch);
}

PictureImage::Examined raster(const QByteArray &path, FREE_IMAGE_FORMAT format)
{
    PictureImage::Examined examined;
    if (!someOutputShows(format)) {
        examined.refusal = QStringLiteral("it is a %1 picture, which the outputs do not show: they show PNG, JPEG, GIF, "
                                          "BMP and SVG pictures, and the PDF TIFF ones too")
                               .arg(typeName(format));
        return examined;
    }
    if (format == FIF_TIFF)
        examined.pageRefusal = QStringLiteral("it is a TIFF picture, which browsers and help viewers do not show");
    const Bitmap bitmap(FreeImage_Load(format, path.constData(), 0));
    if (!bitmap || FreeImage_GetWidth(bitmap.get()) == 0 || FreeImage_GetHeight(bitmap.get()) == 0) {
        examined.refusal = QStringLiteral("the %1 picture is damaged: it cannot be read whole").arg(typeName(format));
        return examined;
    }
    const unsigned width = FreeImage_GetWidth(bitmap.get());
    const unsigned height = FreeImage_GetHeight(bitmap.get());
    examined.pixels = QSize(int(width), int(height));
    examined.points = QSizeF(points(width, FreeImage_GetDotsPerMeterX(bitmap.get())),
                             points(height, FreeImage_GetDotsPerMeterY(bitmap.get())));
    // The pitch counts a row's bytes with its padding, so this can exceed width times bytes per
    // pixel.
    examined.decodedBytes = qint64(FreeImage_GetPitch(bitmap.get())) * height;
    return examined;
}

// Whole, with "svg" as its root: the readers lay out no broken drawing.
QString svgRefusal(QFile &file)
{
    QXmlStreamReader reader(&file);
    // Stops at the first start element, past any declaration, comments or doctype. A file that has
    // none ends on another token type and is refused as not a picture.
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) {
    }
    if (reader.tokenType() != QXmlStreamReader::StartElement || reader.name() != u"svg")
        return QStringLiteral("it is not a picture");
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        return QStringLiteral("the SVG picture is damaged: %1 (line %2)").arg(reader.errorString()).arg(reader.lineNumber());
    return {};
}

} // namespace

namespace PictureImage {

Examined examine(const QString &path)
{
    Examined examined;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        examined.refusal = file.errorString();
        return examined;
    }
    // Handled here so an empty file gets its own reason instead of falling through to the XML
    // reading.
    if (file.size() == 0) {
        examined.refusal = QStringLiteral("the file is empty");
        return examined;
    }
    const QByteArray name = QFile::encodeName(path);
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(name.constData(), 0);
    if (format != FIF_UNKNOWN)
        return raster(name, format);
    examined.refusal = svgRefusal(file);
    return examined;
}

} // namespace PictureImage
