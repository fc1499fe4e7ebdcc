#pragma once

class XmlDocument;
class XmlNode;

// A translator may empty a box and save: the unit's element is then left
// without text, so the target text tree has no piece to bind a box to.
namespace EmptyUnits {

// Puts an empty text node into every element of the target block that has
// no content where its main counterpart has text, so that the unit gets an
// empty piece (and an empty box) bound to that element. The two blocks are
// aligned (their elements, bold runs aside, stand in step).
void OpenForText(XmlDocument &document, const XmlNode &mainList, const XmlNode &targetList);

} // namespace EmptyUnits
