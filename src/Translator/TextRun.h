#pragma once

#include <QString>

// One run of a translation unit's text: plain, bold (a sign of the topic),
// the label of a web link, or the text of an internal link.
struct TextRun
{
    enum Kind { Plain, Bold, Link, InternalLink };

    Kind kind = Plain;
    QString text;

    bool operator==(const TextRun &other) const = default;
};
