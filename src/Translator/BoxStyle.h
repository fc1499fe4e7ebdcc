#pragma once

#include <QColor>
#include <QString>

class TextBox;

// How the two boxes of a pair look by the kind of their unit: font, shade,
// left edge (twips; 0 leaves it to the layout), and whether they are table
// cells (which get a border).
struct BoxStyle
{
    bool bold = false;
    bool italic = false;
    QColor background;
    int left = 0;
    bool cell = false;

    // The row of a style name ("anchor", "cell", "description", "header",
    // "listitem", "paratitle", "notetitle", "notebody", "primaryindex",
    // "secondaryindex"); any other name, or none, leaves the box as made.
    static BoxStyle Named(const QString &style);
    // The style of a unit kind of the text tree ("p" and the kinds without
    // a style of their own give none).
    static QString ForUnit(const QString &kind);

    void ApplyTo(TextBox &box) const;
};
