#pragma once

#include <QString>

// An attribute as created by the document and set with setAttributeNode:
// a plain name/value pair (names lower case).
struct HtmlAttribute
{
    QString name;
    QString value;

    bool operator==(const HtmlAttribute &) const = default;
};
