#pragma once

#include <QSize>
#include <QString>
#include <optional>

// What the image dialog decides from strings and numbers alone: the format
// of a file, the name a topic stores, the scale arithmetic.
namespace ImageProperties {

// How a picture of a format is previewed.
enum class Preview {
    None,    // no format known: no preview
    Toolkit, // Qt's image reader, fitted to the preview box
    Library, // FreeImage, unscaled from the top left
};

struct Format
{
    QString name; // "BMP", "GIF", "JPG", "PNG", "TIFF"; "" for none
    Preview preview = Preview::None;
};

// By the extension of the file name (the part after its last dot), in any case.
Format formatOf(const QString &fileName);
// The image as topics store it: "img\<language>\<name>".
QString storedFileName(const QString &language, const QString &name);
// The last component of a stored name or of a URL, split at "\" or "/".
QString lastComponent(const QString &fileName);
// The number the text begins with, blanks ignored; 0 when it begins with none.
double leadingNumber(const QString &text);
// To the nearest whole number, halves to the even neighbour.
double roundHalfEven(double value);

// The scale and size an image is inserted with.
struct Scaled
{
    QString scale;
    int width = 0;
    int height = 0;
};

// The largest scale the topic's sizes take, in percent.
constexpr int MaxScale = 32767;

// From the scale text as typed and the picture's own size: a negative scale
// counts as "100"; sizes are scaled and rounded halves to even. No value when
// the scale is above MaxScale.
std::optional<Scaled> scale(const QString &scaleText, int width, int height);
// The most pixels a picture may have: the editor's page decodes every
// picture it shows whole, and a larger one stalls it for a long time.
constexpr qint64 MaxPixels = 25'000'000;
// Whether a picture of the size is refused.
bool tooLarge(const QSize &picture);
// The refusal of such a picture, naming its size.
QString tooLargeMessage(const QSize &picture);

// The size a picture is shown at in a square box: its longer side fills the
// box, small pictures are enlarged. An empty size for an empty picture.
QSize fitInBox(const QSize &picture, int box);

} // namespace ImageProperties
