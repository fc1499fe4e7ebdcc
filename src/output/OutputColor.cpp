#include "output/OutputColor.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>

namespace OutputColor {

namespace {

// The desktop's palette roles standing for the classic system colour
// indices (scroll bar, desktop, active caption, ... menu bar).
constexpr std::array<QPalette::ColorRole, 31> kSystemColors{{
    QPalette::Button,          // scroll bar
    QPalette::Dark,            // desktop
    QPalette::Highlight,       // active caption
    QPalette::Mid,             // inactive caption
    QPalette::Window,          // menu
    QPalette::Base,            // window
    QPalette::Shadow,          // window frame
    QPalette::WindowText,      // menu text
    QPalette::Text,            // window text
    QPalette::HighlightedText, // caption text
    QPalette::Button,          // active border
    QPalette::Button,          // inactive border
    QPalette::Mid,             // application workspace
    QPalette::Highlight,       // highlight
    QPalette::HighlightedText, // highlight text
    QPalette::Button,          // button face
    QPalette::Dark,            // button shadow
    QPalette::PlaceholderText, // grey text
    QPalette::ButtonText,      // button text
    QPalette::WindowText,      // inactive caption text
    QPalette::Light,           // button highlight
    QPalette::Shadow,          // 3D dark shadow
    QPalette::Midlight,        // 3D light
    QPalette::ToolTipText,     // tooltip text
    QPalette::ToolTipBase,     // tooltip background
    QPalette::NoRole,          // (unused index)
    QPalette::Link,            // hot-tracked item
    QPalette::Highlight,       // active caption gradient
    QPalette::Mid,             // inactive caption gradient
    QPalette::Highlight,       // menu highlight
    QPalette::Window,          // menu bar
}};

// An index the desktop does not know gives black.
QColor systemColor(int index)
{
    if (index >= int(kSystemColors.size()) || kSystemColors[index] == QPalette::NoRole)
        return Qt::black;
    return QGuiApplication::palette().color(QPalette::Active, kSystemColors[index]);
}

} // namespace

QString ColorToHex(qint32 value)
{
    const QColor color = toQColor(value);
    return QStringLiteral("%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

qint32 HexToColor(const QString &hex)
{
    const auto component = [&hex](int position) { return hex.mid(position, 2).toInt(nullptr, 16); };
    return component(0) + 256 * component(2) + 65536 * component(4);
}

QColor toQColor(qint32 value)
{
    if (value < 0)
        return systemColor(value & 255);
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

qint32 fromQColor(const QColor &color)
{
    return color.red() + 256 * color.green() + 65536 * color.blue();
}

} // namespace OutputColor
