/*
 * Walks a topic document depth first and cuts the block of one language into units under the tree
 * root, with keyed pieces for text, bold runs, links and anchors. The recursive read methods share
 * state in fields. Holder is the unit now taking pieces. BoldPending is set by a sign element for
 * the next text child. m_table, m_row and CellCount track tables. StartParsing resets all of
 * these, so one object can serve several builds. Each piece gets the key "id" plus a running count
 * and, when a map is given, a map entry leading back to its source node.
 */
#include "Translator/cXMLToTextTree.h"

#include "platform/error/VellumorError.h"

namespace {

const QString Text = QStringLiteral("text");

bool named(const XmlNode &node, const char *name)
{
    return node.localName() == QLatin1String(name);
}

QString parentName(const XmlNode &node)
{
    return node.parentNode().localName();
}

} // namespace

bool cXMLToTextTree::StartParsing(const XmlDocument &document, const QString &language, TextTree &tree, TextNodeMap *map)
{
    m_language = language;
    m_tree = &tree;
    m_root = tree.AddRoot();
    m_map = map;
    if (m_map)
        m_map->clear();
    // Every counter and holder is reset, so the keys of a new build start again at id1 and no unit
    // of an earlier tree takes pieces.
    KeyCounter = 0;
    Holder = nullptr;
    SavedHolder = nullptr;
    BoldPending = false;
    CellCount = 0;
    m_table = nullptr;
    m_row = nullptr;
    const XmlNode root = document.documentElement();
    // The root node has already been added to tree, so even a refused document leaves it there.
    if (root.nodeType() != XmlNode::Element || !named(root, "topic"))
        return false;
    try {
        BuildTextTree(root);
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

void cXMLToTextTree::BuildTextTree(const XmlNode &node)
{
    for (XmlNode child = node.firstChild(); child; child = child.nextSibling()) {
        switch (child.nodeType()) {
        case XmlNode::Element:
            // Any element child clears the bold flag, so the flag set by a sign marks at most its
            // first text child as bold.
            BoldPending = false;
            readElement(child);
            break;
        case XmlNode::Text:
        case XmlNode::CDATASection:
            // Example: a newline and indent between two paragraphs directly under topic is
            // skipped, while a lone space inside a p becomes a piece, since p is no container.
            if (!isLayoutSpace(child))
                addPiece(child.nodeValue(), BoldPending ? QStringLiteral("boldtext") : Text, child);
            BoldPending = false;
            break;
        default:
            // Comments and processing instructions are no words of the topic.
            break;
        }
    }
}

bool cXMLToTextTree::isLayoutSpace(const XmlNode &text)
{
    static const QStringList containers{QStringLiteral("topic"),  QStringLiteral("onelang"), QStringLiteral("notice"),
                                        QStringLiteral("list"),   QStringLiteral("index"),   QStringLiteral("table"),
                                        QStringLiteral("header"), QStringLiteral("row")};
    return text.nodeValue().trimmed().isEmpty() && containers.contains(parentName(text));
}

void cXMLToTextTree::readElement(const XmlNode &element)
{
    const QString name = element.localName();
    const QString parent = parentName(element);
    // These containers add no unit of their own; their children are read at the same level.
    if (name == QLatin1String("topic") || name == QLatin1String("notice") || name == QLatin1String("list")
        || name == QLatin1String("index")) {
        BuildTextTree(element);
    } else if (name == QLatin1String("onelang")) {
        // A onelang of another language is passed over with all its content.
        if (element.getAttribute(QStringLiteral("lang")) == m_language)
            BuildTextTree(element);
    } else if (name == QLatin1String("title")) {
        // A title under any other parent adds nothing. A paragraph's title is read by
        // readParagraph, and the walk through the paragraph meets it again but passes it over
        // here.
        if (parent == QLatin1String("table"))
            readUnit(QStringLiteral("tabletitle"), element);
        else if (parent == QLatin1String("notice"))
            readUnit(QStringLiteral("notetitle"), element);
    } else if (name == QLatin1String("p")) {
        readParagraph(element);
    } else if (name == QLatin1String("image")) {
        readImage(element);
    } else if (name == QLatin1String("table")) {
        // The table node has no key and no map entry; the rows read after it attach to it through
        // m_table.
        m_table = m_tree->Add(m_root, QStringLiteral("table"));
        BuildTextTree(element);
    } else if (name == QLatin1String("header") || name == QLatin1String("row")) {
        readRow(element);
    } else if (name == QLatin1String("cell")) {
        if (!m_row)
            throw VellumorError(VellumorError::ObjectNotSet, QStringLiteral("A cell outside a row."));
        // CellCount counts the cells of the current row; readRow stores the count in the row's Tag
        // once the row is read.
        ++CellCount;
        // The cell becomes the Holder, and addPiece moves loose text into a "p" beneath it.
        Holder = m_tree->Add(m_row, QStringLiteral("cell"));
        BuildTextTree(element);
    } else if (name == QLatin1String("sign")) {
        BoldPending = true;
        BuildTextTree(element);
    } else if (name == QLatin1String("anchor")) {
        // The anchor's unit holds a single piece whose text is its name attribute and whose key
        // leads to the anchor element; Holder is left unchanged.
        TextTreeNode *unit = m_tree->Add(m_root, QStringLiteral("anchor"));
        addKeyed(unit, element.getAttribute(QStringLiteral("name")), Text, element);
    } else if (name == QLatin1String("link")) {
        // A web link becomes a piece carrying its label; an internal link becomes a piece carrying
        // the fixed text "internal link".
        if (element.hasAttribute(QStringLiteral("weblabel")))
            addPiece(element.getAttribute(QStringLiteral("weblabel")), QStringLiteral("linktext"), element);
        else
            addPiece(QStringLiteral("internal link"), QStringLiteral("internallink"), element);
    } else if (name == QLatin1String("item")) {
        readUnit(QStringLiteral("listitem"), element);
    } else if (name == QLatin1String("primary")) {
        readUnit(QStringLiteral("primaryindex"), element);
    } else if (name == QLatin1String("secondary")) {
        readUnit(QStringLiteral("secondaryindex"), element);
    }
    // Anything else (another language's block, col, context, a paragraph's
    // title ...) is passed over with its content.
}

void cXMLToTextTree::readUnit(const QString &kind, const XmlNode &element)
{
    // Holder stays on this unit after the element is read, until another unit replaces it.
    Holder = m_tree->Add(m_root, kind);
    BuildTextTree(element);
}

void cXMLToTextTree::readParagraph(const XmlNode &paragraph)
{
    const QString parent = parentName(paragraph);
    if (parent == QLatin1String("notice"))
        return readUnit(QStringLiteral("notebody"), paragraph);
    if (parent == QLatin1String("cell")) {
        if (!Holder)
            throw VellumorError(VellumorError::ObjectNotSet, QStringLiteral("A paragraph outside its cell."));
        // The cell is saved and restored around the nested paragraph, so text after the paragraph
        // in the same cell goes back to the cell.
        SavedHolder = Holder;
        Holder = m_tree->Add(Holder, QStringLiteral("p"));
        BuildTextTree(paragraph);
        Holder = SavedHolder;
        return;
    }
    const XmlNode first = paragraph.firstChild();
    // Example: <p><title>T</title>x</p> gives a paratitle unit with T, followed by a p unit with
    // x.
    if (first.nodeType() == XmlNode::Element && named(first, "title"))
        readUnit(QStringLiteral("paratitle"), first);
    readUnit(QStringLiteral("p"), paragraph);
}

void cXMLToTextTree::readImage(const XmlNode &image)
{
    TextTreeNode *const before = Holder;
    TextTreeNode *unit = m_tree->Add(m_root, QStringLiteral("image"));
    // The src node carries the file name with an empty key, so it gets no map entry and uses no
    // key number.
    m_tree->Add(unit, image.getAttribute(QStringLiteral("file")), QString(), QStringLiteral("src"));
    readUnit(QStringLiteral("imagedescription"), image);
    // Inside a cell, Holder returns to what it was before the image, so the cell's later text does
    // not land in the image description.
    if (parentName(image) == QLatin1String("cell"))
        Holder = before;
}

void cXMLToTextTree::readRow(const XmlNode &row)
{
    if (!m_table)
        throw VellumorError(VellumorError::ObjectNotSet, QStringLiteral("A row outside a table."));
    CellCount = 0;
    m_row = m_tree->Add(m_table, row.localName());
    // The row is kept locally because a row read among its children would replace m_row before Tag
    // is set.
    TextTreeNode *const node = m_row;
    BuildTextTree(row);
    node->Tag = CellCount;
}

void cXMLToTextTree::addPiece(const QString &text, const QVariant &tag, const XmlNode &source)
{
    if (!Holder)
        throw VellumorError(VellumorError::ObjectNotSet, QStringLiteral("Text outside a translation unit."));
    // The loose text of a cell gathers in a paragraph unit of its own.
    if (Holder->Text == QLatin1String("cell"))
        Holder = m_tree->Add(Holder, QStringLiteral("p"));
    addKeyed(Holder, text, tag, source);
}

TextTreeNode *cXMLToTextTree::addKeyed(TextTreeNode *parent, const QString &text, const QVariant &tag, const XmlNode &source)
{
    // The counter is raised before use, so the first key of a build is id1.
    ++KeyCounter;
    const QString key = QStringLiteral("id") + QString::number(KeyCounter);
    TextTreeNode *node = m_tree->Add(parent, text, key, tag);
    if (m_map)
        m_map->insert(key, source);
    return node;
}
