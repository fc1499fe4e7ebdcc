#pragma once

#include <QString>

class cDesignTable;
class cImage;
class cLink;

// The editor HTML that the element toolbar pastes for a new element, in the
// shapes the converter reads back. Typed texts and values (captions, link
// texts, addresses, file names) are escaped, so they arrive as typed and
// cannot break the tags around them.
namespace ElementHtml {

// An anchor with the identifier and the text "anchor description".
QString Anchor(const QString &id);
// A local link's text is "link to " and its target; a web link's its label.
QString Link(const cLink &link);
// The image paragraph with its caption; "" for an output form other than
// "", "online" and "print". Width and height only when both are above 0.
QString Image(const cImage &image);
// The table paragraph with its caption, and an empty paragraph after it;
// borderless tables get dotted cells.
QString Table(const cDesignTable &table);

} // namespace ElementHtml
