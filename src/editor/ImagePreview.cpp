#include "editor/ImagePreview.h"

#include "editor/mFreeImage.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QScopeGuard>

namespace ImagePreview {

QImage readWithLibrary(const QString &path)
{
    using namespace mFreeImage;
    InitImageLibrary();
    const auto release = qScopeGuard([] { FreeImage_DeInitialise(); });
    // The library takes names in the file system's 8-bit encoding.
    const QByteArray name = QFile::encodeName(path);
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(name.constData(), 16);
    if (format == FIF_UNKNOWN)
        return {};
    const LibraryImage image(FreeImage_Load(format, name.constData(), 0));
    if (!image)
        return {};
    DeviceBitmap bitmap;
    if (!FreeImage_BMP_From_DIB(image.get(), bitmap))
        return {};
    return *bitmap;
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
