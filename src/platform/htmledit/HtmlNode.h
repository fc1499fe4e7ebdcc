#pragma once

#include "platform/htmledit/HtmlAttribute.h"

#include <QList>
#include <QString>

class HtmlDocument;

// A node of an HtmlDocument, with the object model the editing control's page
// offers its scripts. Nodes are owned by their document and live as long as it
// does: a removed node is only detached and may be inserted again, so a
// pointer to a node stays valid (and keeps its id) through every change and
// every snapshot reload. Absent relatives and attributes read as nullptr and
// empty text; operations the browser would refuse throw HtmlDomError.
class HtmlNode
{
public:
    enum Type { Element = 1, Text = 3, Comment = 8, Document = 9, DocumentType = 10 };

    HtmlNode(const HtmlNode &) = delete;
    HtmlNode &operator=(const HtmlNode &) = delete;

    // Stable id, shared with the page when the document mirrors one.
    int id() const { return m_id; }
    HtmlDocument *ownerDocument() const { return m_document; }

    Type nodeType() const;
    // "P", "#text", "#comment", "#document", or the doctype's name.
    QString nodeName() const;
    // Upper case ("P"); empty for anything but an element.
    QString tagName() const;
    // The element's name as created, lower case ("p"); empty for other nodes.
    QString localName() const;
    // Text of a text or comment node; a null string for other nodes.
    QString nodeValue() const;
    // Sets the text of a text or comment node; does nothing on other nodes.
    void setNodeValue(const QString &text);

    HtmlNode *parentNode() const;
    // The parent when it is an element (nullptr above the html element).
    HtmlNode *parentElement() const;
    bool hasChildNodes() const;
    int childCount() const;
    // The child at index from 0; nullptr outside the range.
    HtmlNode *childAt(int index) const;
    HtmlNode *firstChild() const;
    HtmlNode *lastChild() const;
    HtmlNode *previousSibling() const;
    HtmlNode *nextSibling() const;
    // True when node is this node or below it.
    bool contains(const HtmlNode *node) const;

    // Attributes by name, case-insensitive; "className" addresses "class".
    // An absent attribute reads as empty.
    QString getAttribute(const QString &name) const;
    bool hasAttribute(const QString &name) const;
    void setAttribute(const QString &name, const QString &value);
    void setAttributeNode(const HtmlAttribute &attribute);
    void removeAttribute(const QString &name);
    // In document order.
    QList<HtmlAttribute> attributes() const;

    // The text of every text node below, in document order.
    QString innerText() const;
    // Only "afterBegin": replaces the text run just inside the start (the
    // first child when it is a text node) by text; an empty text removes that
    // run, a missing run is created. Returns the text replaced.
    QString replaceAdjacentText(const QString &where, const QString &text);

    // Tree changes; a node already in a tree is moved. Return the node moved.
    HtmlNode *appendChild(HtmlNode *child);
    // A null reference appends.
    HtmlNode *insertBefore(HtmlNode *child, HtmlNode *reference);
    // Puts replacement where this node stands and detaches this node.
    // Returns this node.
    HtmlNode *replaceNode(HtmlNode *replacement);
    // Detaches this node: deep true with its content, false leaving its
    // children in its place. Returns this node.
    HtmlNode *removeNode(bool deep);

    // HTML serialisation as the browser gives it.
    QString outerHTML() const;
    QString innerHTML() const;

private:
    friend class HtmlDocument;
    friend class HtmlParser;
    friend class HtmlSnapshot;
    friend class HtmlSerializer;

    HtmlNode(HtmlDocument *document, int id, Type type);
    bool isContainer() const { return m_type == Element || m_type == Document; }
    void checkInsertion(const HtmlNode *child) const;
    void requireElement() const;
    qsizetype attributeIndex(const QString &name) const;
    void collectText(QString &text) const;
    // Tree links only: no journal, no checks.
    void link(HtmlNode *child, qsizetype index);
    void unlink();

    HtmlDocument *m_document;
    int m_id;
    Type m_type;
    QString m_name;                     // element: lower-case tag; doctype: name
    QString m_text;                     // text, comment
    QList<HtmlAttribute> m_attributes;
    HtmlNode *m_parent = nullptr;
    QList<HtmlNode *> m_children;
};
