#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>
#include <QtGlobal>

// Whether a file is a picture the outputs can show, read as the outputs'
// readers read it: a raster picture (PNG, JPEG, GIF, BMP, TIFF) is decoded
// whole by FreeImage, header, size and pixels, since FOP stops the whole
// PDF at a picture it cannot read; an SVG picture is a whole XML document
// whose root is "svg". Every other type, an empty file and a damaged
// picture are refused, with why; a TIFF picture is shown in the PDF alone,
// since browsers and help viewers do not show it.
namespace PictureImage {

struct Examined
{
    // "" when the picture can be shown; else why not ("the file is empty").
    QString refusal;
    // Why pages (HTML, compiled help) cannot show it though the PDF can;
    // "" when they can.
    QString pageRefusal;
    // A raster picture's size in pixels; empty for SVG.
    QSize pixels;
    // The same at the picture's own resolution (72 dpi when it names
    // none, as FOP takes it), in points.
    QSizeF points;
    // What its pixels take decoded: a reader holds this much for it.
    qint64 decodedBytes = 0;
};

Examined examine(const QString &path);

} // namespace PictureImage
