#include "editor/ImagePreview.h"

#include "editor/mFreeImage.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QScopeGuard>

namespace ImagePreview {

QSize drawWithLibrary(const QString &path, QPixmap &box)
{
    using namespace mFreeImage;
    const QSize none(0, 0);
    InitImageLibrary();
    const auto release = qScopeGuard([] { FreeImage_DeInitialise(); });
    // The library takes names in the file system's 8-bit encoding.
    const QByteArray name = QFile::encodeName(path);
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(name.constData(), 16);
    if (format == FIF_UNKNOWN)
        return none;
    const LibraryImage image(FreeImage_Load(format, name.constData(), 0));
    if (!image)
        return none;
    DeviceBitmap bitmap;
    if (!FreeImage_BMP_From_DIB(image.get(), bitmap))
        return none;
    QPainter painter(&box);
    FreeImage_RenderBitmap(bitmap.get(), &painter, 0, 0, -1, -1, false);
    return {FreeImage_GetBitmapWidth(bitmap.get()), FreeImage_GetBitmapHeight(bitmap.get())};
}

} // namespace ImagePreview
