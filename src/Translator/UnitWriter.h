#pragma once

#include "Translator/TextRun.h"
#include "platform/xml/XmlNode.h"

#include <QList>
#include <QString>

class XmlDocument;

// The edited text of one target box written back into its unit's element:
// plain runs become text nodes, bold runs "sign" elements; the old text
// nodes and bold runs give way to them, while links stay where they are (a
// web link takes its label from the matching label run, an internal link
// keeps its target) and so do the other elements among the text (an anchor,
// a cell's paragraph or image). A label run without a matching link is
// dropped; a link whose label was deleted from the box stays.
//
// The new nodes are built first and nothing of the unit changes until
// Place, so a unit that cannot be stored is left as it was.
class UnitWriter
{
public:
    // firstNode: the node the box's key leads to (a text node or a link).
    // Raises VellumorError when it has no element to hold the text.
    UnitWriter(XmlDocument &document, const XmlNode &firstNode, const QList<TextRun> &runs);

    void Place();

private:
    struct Item
    {
        TextRun::Kind kind;
        XmlNode node; // a text node or "sign", for plain and bold runs
        QString label;
    };

    // True for the old nodes the new ones replace: texts and bold runs.
    static bool isReplaced(const XmlNode &node);
    static bool isLink(const XmlNode &node);
    static bool isWebLink(const XmlNode &node);
    // Takes a label run at the link (or the end) reached; false when the
    // label waits for a later link.
    static bool matchLabel(const Item &label, XmlNode reached);

    XmlNode m_parent;
    XmlNode m_first;
    QList<Item> m_items;
};
