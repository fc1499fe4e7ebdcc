#pragma once

#include "Translator/TextRun.h"
#include "platform/xml/XmlNode.h"

#include <QList>
#include <QString>

class XmlDocument;

// The edited text of one target box written back into its unit's element:
// plain runs become text nodes, bold runs "sign" elements; the old text
// and bold pieces give way to them, while links stay where they are (a web
// link takes its label from the matching label run, an internal link keeps
// its target) and so do the other elements among the pieces (an anchor, a
// cell's paragraph or image). A label run without a matching link is
// dropped; a link whose label was deleted from the box stays.
//
// The new pieces are built first and nothing of the unit changes until
// Place, so a unit that cannot be stored is left as it was.
class UnitPieces
{
public:
    // firstPiece: the node the box's key leads to (a text node or a link).
    // Raises VellumorError when it has no element to hold the pieces.
    UnitPieces(XmlDocument &document, const XmlNode &firstPiece, const QList<TextRun> &runs);

    void Place();

private:
    struct Piece
    {
        TextRun::Kind kind;
        XmlNode node; // a text node or "sign", for plain and bold runs
        QString label;
    };

    // True for the old pieces the new ones replace: texts and bold runs.
    static bool isOldPiece(const XmlNode &node);
    static bool isLink(const XmlNode &node);
    static bool isWebLink(const XmlNode &node);
    // Takes a label piece at the link (or the end) reached; false when the
    // label waits for a later link.
    static bool matchLabel(const Piece &label, XmlNode reached);

    XmlNode m_parent;
    XmlNode m_first;
    QList<Piece> m_pieces;
};
