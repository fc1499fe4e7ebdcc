/*
 * Converts pictures between FreeImage's bottom-up bitmaps and top-down 32-bit QImages, draws
 * either kind with a QPainter, and reports failures through one shared error text. Every public
 * operation first clears lastImageError. On failure it calls fail, which stores "[operation] text"
 * only while the text is still empty, so a message the library sends to OnImageLibraryMessage
 * during that operation wins over fail's own. Images that are not 32-bit standard bitmaps go
 * through standard32Bits before pixelsOf copies their rows. Because the byte orders match,
 * flipping the row order is the only rearranging of pixels done here.
 */
#include "editor/mFreeImage.h"

#include <QPainter>
#include <cerrno>
#include <cstring>

// FreeImage keeps 32-bit pixels as B, G, R, A bytes, as Qt's ARGB32 is laid
// out on a little-endian machine, so scan lines copy as they are.
static_assert(FREEIMAGE_COLORORDER == FREEIMAGE_COLORORDER_BGR && Q_BYTE_ORDER == Q_LITTLE_ENDIAN,
              "32-bit pixels of FreeImage and QImage::Format_ARGB32 must share one byte order");

namespace mFreeImage {

namespace {

// The text LastImageError answers; both the library callback and fail write it.
QString lastImageError;

// The system error codes of the failures that have one here.
constexpr int InvalidHandle = EINVAL;
constexpr int OutOfMemory = ENOMEM;

// Always answers false, so a check can fail and return in one statement; keep=true leaves in place
// a library message set earlier in the same operation.
bool fail(const char *operation, const QString &text)
{
    SetLastImageError(QLatin1Char('[') + QLatin1String(operation) + QStringLiteral("] ") + text, true);
    return false;
}

QString withCode(const char *text, int code)
{
    // For example, ("code ", 12) gives "code 12".
    return QLatin1String(text) + QString::number(code);
}

// A 32-bit copy of the image; 16-bit-per-channel and other non-standard
// types become a standard bitmap first. Null when the library cannot convert.
LibraryImage standard32Bits(FIBITMAP *image)
{
    LibraryImage standard;
    if (FreeImage_GetImageType(image) != FIT_BITMAP) {
        // TRUE asks the library for linear scaling of the values. The converted copy is unloaded
        // when standard goes out of scope, after the 32-bit copy has been made from it.
        standard.reset(FreeImage_ConvertToType(image, FIT_BITMAP, TRUE));
        if (!standard)
            return {};
    }
    return LibraryImage(FreeImage_ConvertTo32Bits(standard ? standard.get() : image));
}

// The pixels of a 32-bit image, top row first (the library keeps them bottom-up).
QImage pixelsOf(FIBITMAP *image32)
{
    const int width = int(FreeImage_GetWidth(image32));
    const int height = int(FreeImage_GetHeight(image32));
    QImage bitmap(width, height, QImage::Format_ARGB32);
    for (int row = 0; row < height && !bitmap.isNull(); ++row)
        std::memcpy(bitmap.scanLine(row), FreeImage_GetScanLine(image32, height - 1 - row), size_t(width) * 4);
    return bitmap;
}

// An active painter; the drawing operations check the context they are given.
bool isContext(const QPainter *dc)
{
    return dc && dc->isActive();
}

} // namespace

void InitImageLibrary()
{
    // FALSE does not restrict the library to its local plugins.
    FreeImage_Initialise(FALSE);
    FreeImage_SetOutputMessage(OnImageLibraryMessage);
}

void DLL_CALLCONV OnImageLibraryMessage(FREE_IMAGE_FORMAT, const char *message)
{
    // The library's text is read in the local 8-bit encoding; a null message clears the last-error
    // text.
    lastImageError = message ? QString::fromLocal8Bit(message) : QString();
}

void SetLastImageError(const QString &message, bool keep)
{
    // With keep, an earlier text wins. Each operation clears the text on entry, so a library
    // message reported during that operation comes before fail's text and stays.
    if (keep && !lastImageError.isEmpty())
        return;
    lastImageError = message;
}

QString LastImageError()
{
    return lastImageError;
}

bool FreeImage_BMP_From_DIB(FIBITMAP *image, DeviceBitmap &bitmap)
{
    constexpr const char *Operation = "FreeImage_BMP_From_DIB";
    // The output is freed before any check, so on failure the caller holds no bitmap rather than
    // an old one.
    bitmap.reset();
    lastImageError.clear();
    if (!image)
        return fail(Operation, QStringLiteral("No DIB specified to convert"));
    if (!FreeImage_GetInfoHeader(image))
        return fail(Operation, QStringLiteral("FreeImage_GetInfoHeader failed to get the DIB header"));
    if (!FreeImage_GetInfo(image))
        return fail(Operation, QStringLiteral("FreeImage_GetInfo failed to get the DIB info"));
    if (!FreeImage_GetBits(image))
        return fail(Operation, QStringLiteral("FreeImage_GetBits failed to get the DIB's bits"));
    const LibraryImage image32 = standard32Bits(image);
    if (!image32)
        return fail(Operation, QStringLiteral("FreeImage_ConvertTo32Bits failed to convert the DIB"));
    // A null QImage inside the holder means QImage could not allocate the pixels, which is
    // reported as out of memory.
    auto made = std::make_unique<QImage>(pixelsOf(image32.get()));
    if (made->isNull())
        return fail(Operation, withCode("CreateDIBitmap failed to create the BITMAP from the DIB reporting error code ", OutOfMemory));
    bitmap = std::move(made);
    return true;
}

bool FreeImage_DIB_From_BMP(const QImage *bitmap, LibraryImage &image)
{
    constexpr const char *Operation = "FreeImage_DIB_From_BMP";
    // As in the other direction, the old image is unloaded before any check.
    image.reset();
    lastImageError.clear();
    if (!bitmap)
        return fail(Operation, QStringLiteral("No bitmap specified to convert"));
    if (bitmap->isNull())
        return fail(Operation, withCode("GetObjectAPI failed with error code ", InvalidHandle));
    const int width = bitmap->width();
    const int height = bitmap->height();
    // A 32-bit library image with all colour masks 0; its rows are kept bottom-up.
    LibraryImage made(FreeImage_Allocate(width, height, 32, 0, 0, 0));
    if (!made)
        return fail(Operation, QStringLiteral("FreeImage_Allocate failed to create a DIB to work with"));
    if (!FreeImage_GetInfo(made.get()))
        return fail(Operation, QStringLiteral("FreeImage_GetInfo failed to get the DIB info"));
    if (!FreeImage_GetBits(made.get()))
        return fail(Operation, QStringLiteral("FreeImage_GetBits failed to get the DIB bits"));
    // Converted to ARGB32 so that each row is width*4 bytes, in the byte order the static_assert
    // above ties to FreeImage's.
    const QImage pixels = bitmap->convertToFormat(QImage::Format_ARGB32);
    if (pixels.isNull())
        return fail(Operation, withCode("GetDIBits failed to get the DIB's bits reporting error code ", OutOfMemory));
    for (int row = 0; row < height; ++row)
        std::memcpy(FreeImage_GetScanLine(made.get(), height - 1 - row), pixels.constScanLine(row), size_t(width) * 4);
    image = std::move(made);
    return true;
}

bool FreeImage_RenderDIB(FIBITMAP *image, QPainter *dc, int x, int y, int width, int height)
{
    constexpr const char *Operation = "FreeImage_RenderDIB";
    lastImageError.clear();
    if (!image)
        return fail(Operation, QStringLiteral("No DIB specified to render"));
    if (!isContext(dc))
        return fail(Operation, QStringLiteral("DC specified was invalid"));
    // A value of 0 or less means the image's own size; an image whose size reads as 0 then fails
    // the check that follows.
    if (width <= 0)
        width = int(FreeImage_GetWidth(image));
    if (width < 1)
        return fail(Operation, QStringLiteral("Could not get the bitmap's width"));
    if (height <= 0)
        height = int(FreeImage_GetHeight(image));
    if (height < 1)
        return fail(Operation, QStringLiteral("Could not get the bitmap's height"));
    if (!FreeImage_GetBits(image))
        return fail(Operation, QStringLiteral("Could not get the DIB's bits"));
    if (!FreeImage_GetInfo(image))
        return fail(Operation, QStringLiteral("Could not get the DIB's information"));
    const LibraryImage image32 = standard32Bits(image);
    const QImage pixels = image32 ? pixelsOf(image32.get()) : QImage();
    if (pixels.isNull())
        return fail(Operation,
                    withCode("SetDIBitsToDevice failed to render the DIB to the specified DC with error code ", OutOfMemory));
    // The source rectangle takes the top-left width x height pixels, which are drawn unscaled with
    // their top-left corner at x, y.
    dc->drawImage(QPoint(x, y), pixels, QRect(0, 0, width, height));
    return true;
}

bool FreeImage_RenderBitmap(const QImage *bitmap, QPainter *dc, int x, int y, int width, int height, bool invert)
{
    constexpr const char *Operation = "FreeImage_RenderBitmap";
    lastImageError.clear();
    if (!bitmap)
        return fail(Operation, QStringLiteral("No bitmap specified to render"));
    if (bitmap->isNull())
        return fail(Operation, QStringLiteral("Handle specified is not a valid BITMAP"));
    if (!isContext(dc))
        return fail(Operation, QStringLiteral("DC specified is not valid"));
    if (width <= 0)
        width = bitmap->width();
    if (height <= 0)
        height = bitmap->height();
    const QRect source(0, 0, width, height);
    if (!invert) {
        dc->drawImage(QPoint(x, y), *bitmap, source);
        return true;
    }
    // Only the part that is drawn is copied. invertPixels by default inverts red, green and blue
    // and keeps alpha.
    QImage inverted = bitmap->copy(source);
    inverted.invertPixels();
    dc->drawImage(QPoint(x, y), inverted);
    return true;
}

namespace {

// The size operations share their checks; side is the answer for a bitmap.
int bitmapSide(const QImage *bitmap, const char *operation, int (QImage::*side)() const)
{
    // Like every operation, this clears the text first. fail's false converts to the int 0 that
    // the size operations answer on failure.
    lastImageError.clear();
    if (!bitmap)
        return fail(operation, QStringLiteral("No bitmap specified to get the info for"));
    if (bitmap->isNull())
        return fail(operation, QStringLiteral("Handle specified is not a valid BITMAP"));
    // side is a pointer to a QImage member function: &QImage::width or &QImage::height, passed by
    // the two callers below.
    return (bitmap->*side)();
}

} // namespace

int FreeImage_GetBitmapWidth(const QImage *bitmap)
{
    return bitmapSide(bitmap, "FreeImage_GetBitmapWidth", &QImage::width);
}

int FreeImage_GetBitmapHeight(const QImage *bitmap)
{
    return bitmapSide(bitmap, "FreeImage_GetBitmapHeight", &QImage::height);
}

} // namespace mFreeImage
