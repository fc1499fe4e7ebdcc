#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

// Colour values as the output properties hold them: red + 256 × green +
// 65536 × blue for a colour, or a system colour (the most significant bit
// set, the system colour index in the low byte).
namespace OutputColor {

// Six upper-case hexadecimal digits RRGGBB; a system colour gives the
// desktop's current colour for its index.
QString ColorToHex(qint32 value);
// The colour value of six hexadecimal digits RRGGBB.
qint32 HexToColor(const QString &hex);
// The colour a value stands for, as a box shows it.
QColor toQColor(qint32 value);
// The colour value of a colour (its red, green and blue).
qint32 fromQColor(const QColor &color);

} // namespace OutputColor
