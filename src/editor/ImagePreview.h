#pragma once

#include <QSize>
#include <QString>

class QPixmap;

// The image dialog's preview of TIFF and PNG files.
namespace ImagePreview {

// Draws the picture through FreeImage at the box's top left, one picture
// pixel per box pixel, cut at the box's edges; the library identifies the
// file by its content. The picture's own size, or 0 x 0 when the
// file cannot be identified, loaded or converted (the box then stays as it
// was). The library is initialised and released around the call.
QSize drawWithLibrary(const QString &path, QPixmap &box);

} // namespace ImagePreview
