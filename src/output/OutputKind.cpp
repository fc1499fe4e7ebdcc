/*
 * Maps each output kind index to its three names through one table indexed by the kind. The three
 * name lookups use std::array::at, so an index outside 0 to Count-1 throws std::out_of_range,
 * while fromPropertiesKey returns -1 for unknown text.
 */
#include "output/OutputKind.h"

#include <array>

namespace OutputKind {

namespace {

struct Names
{
    const char16_t *propertiesKey;
    const char16_t *runKind;
    const char16_t *caption;
};

// Rows must stay in the order of the Kind values, since every lookup takes the row at the kind's
// index.
constexpr std::array<Names, Count> kNames{{
    {u"HH", u"htmlhelp", u"HTML Help"},
    {u"PDF", u"pdf", u"PDF"},
    {u"HTML", u"html", u"HTML"},
    {u"HTMLFrames", u"htmlchunk", u"HTML (frames)"},
}};

} // namespace

QString propertiesKey(int kind)
{
    return QString::fromUtf16(kNames.at(kind).propertiesKey);
}

QString runKind(int kind)
{
    return QString::fromUtf16(kNames.at(kind).runKind);
}

QString caption(int kind)
{
    return QString::fromUtf16(kNames.at(kind).caption);
}

int fromPropertiesKey(const QString &key)
{
    for (int kind = 0; kind < Count; ++kind) {
        if (key == propertiesKey(kind))
            return kind;
    }
    return -1;
}

} // namespace OutputKind
