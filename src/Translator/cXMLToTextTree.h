#pragma once

#include "Translator/TextTree.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <QHash>
#include <QString>

// The pieces of the target text tree by key, each leading to the node of
// the topic document it stands for: a text node, a link or an anchor element.
using TextNodeMap = QHash<QString, XmlNode>;

// Cuts one language block of a topic into translation units and their
// pieces (a text tree), keying every piece "id1", "id2" ... One object may
// serve several builds; each starts afresh.
class cXMLToTextTree
{
public:
    // Builds the text tree of the block of language in document into tree,
    // and fills map (emptied first) when one is given. False when the
    // document's root is no topic or the topic could not be read whole; the
    // nodes added until then stay.
    bool StartParsing(const XmlDocument &document, const QString &language, TextTree &tree, TextNodeMap *map);

private:
    void BuildTextTree(const XmlNode &node);
    void readElement(const XmlNode &element);
    void readParagraph(const XmlNode &paragraph);
    void readImage(const XmlNode &image);
    void readRow(const XmlNode &row);
    // A unit under the root that takes the pieces of the element's children.
    void readUnit(const QString &kind, const XmlNode &element);
    void addPiece(const QString &text, const QVariant &tag, const XmlNode &source);
    TextTreeNode *addKeyed(TextTreeNode *parent, const QString &text, const QVariant &tag, const XmlNode &source);
    // Text that is only white space between the blocks of a hand-edited file.
    static bool isLayoutSpace(const XmlNode &text);

    QString m_language;
    TextTree *m_tree = nullptr;
    TextNodeMap *m_map = nullptr;
    TextTreeNode *m_root = nullptr;
    int KeyCounter = 0;
    TextTreeNode *Holder = nullptr;
    TextTreeNode *SavedHolder = nullptr;
    bool BoldPending = false;
    int CellCount = 0;
    TextTreeNode *m_table = nullptr;
    TextTreeNode *m_row = nullptr;
};
