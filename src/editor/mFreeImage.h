#pragma once

#include <FreeImage.h>
#include <QImage>
#include <QString>
#include <memory>

class QPainter;

// The glue between FreeImage and Qt's drawing, for pictures Qt's own reader
// is not asked to show. A device bitmap is a QImage, a device context a
// QPainter on the picture box's pixmap; a null pointer stands for none.
//
// A bitmap made by FreeImage_BMP_From_DIB and an image made by
// FreeImage_DIB_From_BMP belong to the caller; both first free what their
// output argument held. The drawing and size operations only borrow.
// Failures answer false or 0 and leave a text in LastImageError(); no
// operation throws or shows a message.
namespace mFreeImage {

struct LibraryImageUnload
{
    void operator()(FIBITMAP *image) const { FreeImage_Unload(image); }
};
using LibraryImage = std::unique_ptr<FIBITMAP, LibraryImageUnload>;
using DeviceBitmap = std::unique_ptr<QImage>;

// FreeImage_Initialise (all plugins) with OnImageLibraryMessage as the
// library's message callback. Each call is paired with FreeImage_DeInitialise.
void InitImageLibrary();
// The library's message becomes the last-error text.
void DLL_CALLCONV OnImageLibraryMessage(FREE_IMAGE_FORMAT format, const char *message);

// A 32-bit bitmap with the image's pixels, top row first.
bool FreeImage_BMP_From_DIB(FIBITMAP *image, DeviceBitmap &bitmap);
// A 32-bit library image with the bitmap's pixels.
bool FreeImage_DIB_From_BMP(const QImage *bitmap, LibraryImage &image);
// Draws the image's top-left width x height pixels at x, y, unscaled; a
// width or height of 0 or less means the image's own.
bool FreeImage_RenderDIB(FIBITMAP *image, QPainter *dc, int x, int y, int width, int height);
// The same for a bitmap; invert draws the colours inverted.
bool FreeImage_RenderBitmap(const QImage *bitmap, QPainter *dc, int x, int y, int width, int height, bool invert);
// 0 on failure.
int FreeImage_GetBitmapWidth(const QImage *bitmap);
int FreeImage_GetBitmapHeight(const QImage *bitmap);

// The last-error text becomes message, unless keep is set and it holds one
// already: within one operation the first failure reported stays.
void SetLastImageError(const QString &message, bool keep);
// Cleared by every conversion, drawing and size operation.
QString LastImageError();

} // namespace mFreeImage
