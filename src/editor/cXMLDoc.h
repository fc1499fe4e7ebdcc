#pragma once

#include "platform/xml/XmlDocument.h"
#include "store/cTopic.h"

#include <QString>

class cHTMLDoc;

// The topic-XML half of the topic converter.
// Saving, it builds a one-language topic from the codes the editor HTML walker
// sends; showing, it walks a topic document and drives an HTML builder.
// One object serves one conversion.
class cXMLDoc
{
public:
    cXMLDoc();

    // The descriptor whose identifier, index entries, stamp and state the
    // builder writes (not owned); an empty descriptor stands in while none is set.
    void setTopicInfo(const cTopic *topic) { m_topicInfo = topic; }
    const cTopic *TopicInfo() const { return m_topicInfo; }
    // The XML text of the built topic.
    QString xmlOutput() const;
    // The document to walk: its top element must be a "topic".
    void SetDOM(const XmlDocument &dom);

    void SendAttrib(int code, const QString &value);
    void SendElem(int code);
    void SendText(const QString &text);

    // Builds the title and block of the current language into htmlDoc.
    // An element that lacks an attribute it needs is left out with its
    // content, the rest is still shown; the answer is false when anything
    // was left out (or there was no topic to walk).
    bool StartParsing(cHTMLDoc &htmlDoc);
    // Builds the title and block of language in document into htmlDoc, for a
    // read-only preview: elements are left out as above, and the answer is
    // true whenever the document's root is a topic (what could be shown is).
    bool StartParsing(const XmlDocument &document, cHTMLDoc &htmlDoc, const QString &language);

    // How the walker shows one kind of topic element (defined with the walker).
    struct Shape;

private:
    XmlNode FindChild(const XmlNode &parent, const QString &name) const;
    void SetAttribute(const QString &name, const QString &value);
    XmlNode &current();
    bool walkTopic(cHTMLDoc &htmlDoc);
    const cTopic &topic() const;
    void openTopic();
    void openTitle();
    void appendIndexEntries();
    // The index entries as the children of one element; a text that is not
    // well-formed raises ConversionError.
    static const XmlDocument &indexEntries(const QString &index);

    void WalkNode(const XmlNode &node, cHTMLDoc &htmlDoc);
    void walkElement(const XmlNode &element, cHTMLDoc &htmlDoc);
    void send(const XmlNode &element, const Shape &shape, cHTMLDoc &htmlDoc);
    bool hasRequired(const XmlNode &element, const QString &attribute);

    XmlDocument m_document;
    XmlNode m_topicRoot;
    XmlNode m_current;
    XmlNode m_titleParent;
    XmlNode m_savedNode;
    const cTopic *m_topicInfo = nullptr;
    // The language whose title and block are shown.
    QString m_language;
    bool m_whole = true;
};
