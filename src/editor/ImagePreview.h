#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QPixmap;

// Pictures of TIFF and PNG files through FreeImage: the image dialog's
// preview and Translator's picture boxes.
namespace ImagePreview {

// The picture's size in pixels from the file's header, nothing decoded;
// invalid when the file is no picture that Qt or the library knows.
QSize pixelSize(const QString &path);

// The picture as the library reads it, identified by its content; null when
// the file cannot be identified, loaded or converted. The library is
// initialised and released around the call.
QImage readWithLibrary(const QString &path);

// Draws the picture through FreeImage at the box's top left, one picture
// pixel per box pixel, cut at the box's edges; the library identifies the
// file by its content. The picture's own size, or 0 x 0 when the
// file cannot be identified, loaded or converted (the box then stays as it
// was). The library is initialised and released around the call.
QSize drawWithLibrary(const QString &path, QPixmap &box);

} // namespace ImagePreview
