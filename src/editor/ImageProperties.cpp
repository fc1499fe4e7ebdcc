/*
 * Pure helpers for the image dialog that turn file names, typed scale text and picture sizes into
 * a format, a stored name, scaled sizes or a refusal, without touching files or widgets. The scale
 * path runs the text through leadingNumber and roundHalfEven, then rounds the sizes the same way.
 */
#include "editor/ImageProperties.h"

#include <QRegularExpression>
#include <cmath>

namespace ImageProperties {

Format formatOf(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A name without a dot gets an empty extension, which matches nothing and yields the default
    // Format, named "" with Preview::None. "Photo.JPEG" yields "JPG".
    const QString extension = dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return {QStringLiteral("JPG"), Preview::Toolkit};
    if (extension == QLatin1String("bmp"))
        return {QStringLiteral("BMP"), Preview::Toolkit};
    if (extension == QLatin1String("gif"))
        return {QStringLiteral("GIF"), Preview::Toolkit};
    if (extension == QLatin1String("tif") || extension == QLatin1String("tiff"))
        return {QStringLiteral("TIFF"), Preview::Library};
    if (extension == QLatin1String("png"))
        return {QStringLiteral("PNG"), Preview::Library};
    return {};
}

QString storedFileName(const QString &language, const QString &name)
{
    return QStringLiteral("img\\") + language + QLatin1Char('\\') + name;
}

QString lastComponent(const QString &fileName)
{
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    // Section -1 is the text after the last separator, so "img\en\pic.png" gives "pic.png". A name
    // without any separator comes back whole.
    return fileName.section(separators, -1);
}

double leadingNumber(const QString &text)
{
    // Blanks count nowhere in the number: " 5 0" is 50.
    QString compact = text;
    compact.remove(QRegularExpression(QStringLiteral("[ \\t\\n]")));
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?"));
    const QRegularExpressionMatch match = number.match(compact);
    if (!match.hasMatch())
        return 0;
    QString found = match.captured(0);
    found.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    return found.toDouble();
}

double roundHalfEven(double value)
{
    // The default rounding mode rounds halves to the even neighbour.
    return std::nearbyint(value);
}

std::optional<Scaled> scale(const QString &scaleText, int width, int height)
{
    // The percent is rounded before the range check, so "12.5" counts as 12 and "32767.4" still
    // passes.
    double percent = roundHalfEven(leadingNumber(scaleText));
    if (percent > MaxScale)
        return std::nullopt;
    Scaled scaled{scaleText};
    if (percent < 0) {
        scaled.scale = QStringLiteral("100");
        percent = 100;
    }
    // Halves go to even: 50 pixels at 5% is 2.5, giving 2, while at 15% it is 7.5, giving 8.
    scaled.width = int(roundHalfEven(width / 100.0 * percent));
    scaled.height = int(roundHalfEven(height / 100.0 * percent));
    return scaled;
}

QSize fitInBox(const QSize &picture, int box)
{
    if (picture.isEmpty())
        return {};
    if (picture.width() > picture.height())
        return {box, int(roundHalfEven(double(picture.height()) * box / picture.width()))};
    return {int(roundHalfEven(double(picture.width()) * box / picture.height())), box};
}

bool tooLarge(const QSize &picture)
{
    // The product is taken in 64 bits so that large sides cannot overflow int. 5000x5000 is
    // exactly MaxPixels and is allowed.
    return qint64(picture.width()) * picture.height() > MaxPixels;
}

QString tooLargeMessage(const QSize &picture)
{
    return QStringLiteral("Image of %1 x %2 pixels is too large! Images may have %3 million pixels at most.")
        .arg(picture.width())
        .arg(picture.height())
        .arg(MaxPixels / 1'000'000);
}

} // namespace ImageProperties
