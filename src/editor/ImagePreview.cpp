#include "editor/ImagePreview.h"

#include "editor/mFreeImage.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QScopeGuard>

namespace ImagePreview {

namespace {

// Runs use on the file as the library loads it with the flags, identified by
// its content; a default value when it cannot be identified or loaded. The
// library is initialised and released around the call.
template <typename Use>
auto withLibraryImage(const QString &path, int flags, Use use) -> decltype(use(nullptr))
{
    using namespace mFreeImage;
    InitImageLibrary();
    const auto release = qScopeGuard([] { FreeImage_DeInitialise(); });
    // The library takes names in the file system's 8-bit encoding.
    const QByteArray name = QFile::encodeName(path);
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(name.constData(), 16);
    if (format == FIF_UNKNOWN)
        return {};
    const LibraryImage image(FreeImage_Load(format, name.constData(), flags));
    if (!image)
        return {};
    return use(image.get());
}

} // namespace

QSize pixelSize(const QString &path)
{
    const QSize size = QImageReader(path).size();
    if (size.isValid())
        return size;
    return withLibraryImage(path, FIF_LOAD_NOPIXELS, [](FIBITMAP *header) {
        return QSize(int(FreeImage_GetWidth(header)), int(FreeImage_GetHeight(header)));
    });
}

QImage readWithLibrary(const QString &path)
{
    return withLibraryImage(path, 0, [](FIBITMAP *image) -> QImage {
        mFreeImage::DeviceBitmap bitmap;
        if (!mFreeImage::FreeImage_BMP_From_DIB(image, bitmap))
            return {};
        return *bitmap;
    });
}

QSize drawWithLibrary(const QString &path, QPixmap &box)
{
    const QImage bitmap = readWithLibrary(path);
    if (bitmap.isNull())
        return {0, 0};
    QPainter painter(&box);
    mFreeImage::FreeImage_RenderBitmap(&bitmap, &painter, 0, 0, -1, -1, false);
    return bitmap.size();
}

} // namespace ImagePreview
