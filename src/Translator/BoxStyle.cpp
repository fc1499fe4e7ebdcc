/*
 * Turns a unit kind into a style name, a style name into a look, and a look into settings on a
 * text box. ForUnit gives the name, Named gives the BoxStyle for it, and ApplyTo sets font weight,
 * slant, background and border on the box.
 */
#include "Translator/BoxStyle.h"

#include "Translator/TextBox.h"

#include <QHash>

namespace {

// Shades shared by several styles: header and note boxes are blue, index entries yellow.
const QColor Blue(0xAD, 0xD0, 0xFC);
const QColor Yellow(0xFF, 0xFF, 0xB7);

} // namespace

BoxStyle BoxStyle::Named(const QString &style)
{
    // Built once on the first call; each row gives bold, italic, background, left and cell in the
    // struct's field order.
    static const QHash<QString, BoxStyle> styles{
        {QStringLiteral("anchor"), {false, false, QColor(0xCC, 0xFF, 0xCC), 0, false}},
        {QStringLiteral("cell"), {false, false, QColor(), 0, true}},
        {QStringLiteral("description"), {false, true, QColor(), 0, false}},
        {QStringLiteral("header"), {true, false, Blue, 0, true}},
        {QStringLiteral("listitem"), {false, false, QColor(), 500, false}},
        {QStringLiteral("paratitle"), {true, false, QColor(), 0, false}},
        {QStringLiteral("notetitle"), {true, false, Blue, 500, false}},
        {QStringLiteral("notebody"), {false, false, Blue, 500, false}},
        {QStringLiteral("primaryindex"), {false, false, Yellow, 0, false}},
        {QStringLiteral("secondaryindex"), {false, false, Yellow, 500, false}},
    };
    // An unknown or empty name gives a default style: not bold, not italic, an invalid colour,
    // left 0 and no border.
    return styles.value(style);
}

QString BoxStyle::ForUnit(const QString &kind)
{
    // Table titles and image descriptions share the italic description style; a kind missing here,
    // such as "p", gives an empty name.
    static const QHash<QString, QString> styles{
        {QStringLiteral("anchor"), QStringLiteral("anchor")},
        {QStringLiteral("tabletitle"), QStringLiteral("description")},
        {QStringLiteral("paratitle"), QStringLiteral("paratitle")},
        {QStringLiteral("notetitle"), QStringLiteral("notetitle")},
        {QStringLiteral("notebody"), QStringLiteral("notebody")},
        {QStringLiteral("imagedescription"), QStringLiteral("description")},
        {QStringLiteral("header"), QStringLiteral("header")},
        {QStringLiteral("listitem"), QStringLiteral("listitem")},
        {QStringLiteral("primaryindex"), QStringLiteral("primaryindex")},
        {QStringLiteral("secondaryindex"), QStringLiteral("secondaryindex")},
    };
    return styles.value(kind);
}

void BoxStyle::ApplyTo(TextBox &box) const
{
    QFont font = box.font();
    font.setBold(bold);
    font.setItalic(italic);
    box.setFont(font);
    // An invalid colour, the default, keeps the box's own base colour; only the Base role of the
    // text area is changed.
    if (background.isValid()) {
        QPalette palette = box.palette();
        palette.setColor(QPalette::Base, background);
        box.setPalette(palette);
    }
    // Cells get a one-pixel box frame; a style that is not a cell leaves whatever frame the box
    // already has.
    if (cell) {
        box.setFrameShape(QFrame::Box);
        box.setLineWidth(1);
    }
}
