#pragma once

#include <QString>
#include <QStringList>

class XmlNode;

// Translation identifiers: the "transid" attribute ("12trans") that ties a
// block of a language to the block of the main language it translates.
// Both programs number the same way, so one rule serves the export and
// the topic preparation of Translator.
namespace TransIds {

struct Numbering
{
    // The identifiers the language carried before, in the order met: each
    // block's, and after a table's its row cells' images.
    QStringList before;
    // How many identifiers were given.
    int added = 0;
};

// The numeric value: the leading decimal digits, 0 when there are none.
// Raises StoreError::Overflow for a number too long to count on from.
qint64 valueOf(const QString &transid);

// Numbers the blocks ("p", "index", "notice", "list", "table", "image") of
// a "onelang" element that carry no identifier, in document order, on from
// the highest number present; a table's number comes before those of the
// images directly in the cells of its rows. Numbers present are never
// changed or reused, gaps are not filled. Images in header cells or deeper
// in a cell, and other elements, get none. The new attribute follows the
// element's others.
Numbering assign(XmlNode onelang);

} // namespace TransIds
