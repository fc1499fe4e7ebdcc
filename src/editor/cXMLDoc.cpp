/*
 * Turns a topic XML document into element codes for the editor page, and builds a topic XML
 * document from the codes the page sends back. Showing: walkTopic and WalkNode visit the topic in
 * document order. shapeOf picks each element's opening code and attributes, and send passes them
 * to cHTMLDoc, followed by the element's children and its closing code. Saving: SendElem,
 * SendAttrib and SendText grow the tree at m_current. openTopic must run before a topic title is
 * opened, because openTitle inserts the title under the m_titleParent that openTopic sets. m_whole
 * records whether the walk showed every part of the topic.
 */
#include "editor/cXMLDoc.h"

#include "editor/AttributeCode.h"
#include "editor/ConversionError.h"
#include "editor/ElementCode.h"
#include "editor/cHTMLDoc.h"
#include "platform/dialogs/Dialogs.h"
#include "store/mCommon.h"

#include <QHash>

using namespace ElementCode;

// How the walker shows one kind of topic element: its opening code (the
// closing code is the next one), the attributes it passes on, and whether its
// children follow (for an image inside a caption).
struct cXMLDoc::Shape
{
    // One attribute the walker passes on: its code on the page side and its name in the topic XML.
    // If a required attribute is missing, the whole element is left out.
    struct Attribute
    {
        int code;
        QString name;
        bool required = false;
    };
    int open;
    QList<Attribute> attributes;
    // When false, the element's children are not walked, so any text inside it never reaches the
    // page.
    bool children = true;
    // When true, the children are wrapped in ImageCaptionShowing codes, so an image's inner text
    // shows as its caption.
    bool caption = false;
};

namespace {

using Shape = cXMLDoc::Shape;

// The parent's name only matters for "title", and for "p" under a notice. Every other name is
// looked up in the table. For example, a "title" under "table" gives TableCaptionShowing, and a
// "title" under "list" gives none.
const Shape &shapeOf(const QString &name, const QString &parentName)
{
    static const Shape topicTitle{TopicTitle, {}};
    static const Shape paragraphHeader{ParagraphHeader, {}};
    static const Shape tableCaption{TableCaptionShowing, {}};
    static const Shape noticeTitle{NoticeTitle, {}};
    static const Shape noticeParagraph{NoticeParagraph, {}};
    // Opening code 0 tells walkElement to skip the element together with everything below it.
    static const Shape none{0, {}};
    // Built once, on the first call. Only "col", "link" and "anchor" keep their children from
    // being walked, and only "image" has a caption.
    static const QHash<QString, Shape> shapes{
        {QStringLiteral("p"),
         {Paragraph, {{AttributeCode::Output, QStringLiteral("output")}, {AttributeCode::TransId, QStringLiteral("transid")}}}},
        {QStringLiteral("image"),
         {Image,
          {{AttributeCode::File, QStringLiteral("file"), true},
           {AttributeCode::ImageFormat, QStringLiteral("format"), true},
           {AttributeCode::Scale, QStringLiteral("scale"), true},
           {AttributeCode::Output, QStringLiteral("output")},
           {AttributeCode::TransId, QStringLiteral("transid")}},
          true,
          true}},
        {QStringLiteral("table"),
         {Table,
          {{AttributeCode::TransId, QStringLiteral("transid")},
           {AttributeCode::Border, QStringLiteral("border"), true},
           {AttributeCode::Output, QStringLiteral("output")},
           {AttributeCode::ColNumber, QStringLiteral("colnumber")}}}},
        {QStringLiteral("col"), {TableColumn, {{AttributeCode::Width, QStringLiteral("width")}}, false}},
        {QStringLiteral("header"), {HeaderRow, {}}},
        {QStringLiteral("row"), {DataRow, {}}},
        {QStringLiteral("cell"), {Cell, {{AttributeCode::Align, QStringLiteral("align")}}}},
        {QStringLiteral("sign"), {Sign, {}}},
        {QStringLiteral("link"),
         {Link,
          {{AttributeCode::Ref, QStringLiteral("ref"), true}, {AttributeCode::WebLabel, QStringLiteral("weblabel")}},
          false}},
        {QStringLiteral("anchor"),
         {Anchor,
          {{AttributeCode::Id, QStringLiteral("id"), true}, {AttributeCode::Name, QStringLiteral("name"), true}},
          false}},
        {QStringLiteral("notice"),
         {Notice, {{AttributeCode::Output, QStringLiteral("output")}, {AttributeCode::TransId, QStringLiteral("transid")}}}},
        {QStringLiteral("list"),
         {List,
          {{AttributeCode::ListFormat, QStringLiteral("format"), true},
           {AttributeCode::TransId, QStringLiteral("transid")}}}},
        {QStringLiteral("item"), {ListItem, {}}},
    };
    if (name == QLatin1String("title")) {
        if (parentName == QLatin1String("topic"))
            return topicTitle;
        if (parentName == QLatin1String("p"))
            return paragraphHeader;
        if (parentName == QLatin1String("table"))
            return tableCaption;
        if (parentName == QLatin1String("notice"))
            return noticeTitle;
        return none;
    }
    // Checked before the table, which would otherwise give a notice's paragraph the plain
    // Paragraph shape.
    if (name == QLatin1String("p") && parentName == QLatin1String("notice"))
        return noticeParagraph;
    const auto found = shapes.constFind(name);
    return found == shapes.constEnd() ? none : *found;
}

} // namespace

// Starts with a document whose root is an empty "topic" element. That root is where SendElem adds
// nodes, until SetDOM points elsewhere.
cXMLDoc::cXMLDoc()
    : m_document(XmlDocument::ofEmptyElement(QStringLiteral("topic")))
{
    m_document.setValidateOnParse(false);
    m_topicRoot = m_document.documentElement();
    m_current = m_topicRoot;
}

QString cXMLDoc::xmlOutput() const
{
    return m_document.documentElement().xml();
}

// Looks for "topic" among the children of the document node. m_titleParent is cleared, so a
// TopicTitle code now throws through current() until a Topic code has been handled.
void cXMLDoc::SetDOM(const XmlDocument &dom)
{
    m_topicRoot = FindChild(dom.documentElement().parentNode(), QStringLiteral("topic"));
    m_current = m_topicRoot;
    m_titleParent = XmlNode();
}

// Returns the first element child with that name. If there is none, the user is told and a null
// node is returned.
XmlNode cXMLDoc::FindChild(const XmlNode &parent, const QString &name) const
{
    // Only an element: a document type declaration carries the same name.
    for (XmlNode child = parent.firstChild(); child; child = child.nextSibling()) {
        if (child.nodeType() == XmlNode::Element && child.nodeName() == name)
            return child;
    }
    dialogs().msgBox(QStringLiteral("Child <") + name + QStringLiteral("> element not found!"), Dialogs::OKOnly);
    return XmlNode();
}

// Every addition goes through here, so an unmatched closing code that climbed past the root ends
// the conversion with an exception instead of writing nowhere.
XmlNode &cXMLDoc::current()
{
    // Closing codes without an opening one may walk above the document.
    if (m_current.isNull() || m_current.nodeType() != XmlNode::Element)
        throw ConversionError(QStringLiteral("The topic has no element to add to here."));
    return m_current;
}

void cXMLDoc::SetAttribute(const QString &name, const QString &value)
{
    current().setAttribute(name, value);
}

void cXMLDoc::SendAttrib(int code, const QString &value)
{
    SetAttribute(AttributeCode::xmlAttributeName(code), value);
}

// Names with an element are appended, and the new element becomes the current one, so the
// attributes and text that follow land inside it.
void cXMLDoc::SendElem(int code)
{
    if (code == Topic)
        return openTopic();
    if (code == TopicTitle)
        return openTitle();
    // Goes back to the position saved by openTitle. Only one position is saved, so title codes
    // cannot nest.
    if (code == TopicTitleEnd) {
        m_current = m_savedNode;
        return;
    }
    const QString name = xmlElementName(code);
    if (!name.isEmpty()) {
        m_current = current().appendChild(m_document.createElement(name));
        return;
    }
    // Even codes from ParagraphEnd to TableColumnEnd, and ParagraphHeaderEnd, are treated as
    // closing codes and climb one level. Any other code without an element name is ignored.
    if ((code % 2 == 0 && code >= ParagraphEnd && code <= TableColumnEnd) || code == ParagraphHeaderEnd)
        m_current = current().parentNode();
}

void cXMLDoc::SendText(const QString &text)
{
    current().appendChild(m_document.createTextNode(text));
}

// Without topic information, a default cTopic supplies the id, state, stamp and index values.
const cTopic &cXMLDoc::topic() const
{
    static const cTopic empty;
    return m_topicInfo ? *m_topicInfo : empty;
}

// Sets the id on the topic root and appends a "onelang" element for the current language. The
// index entries go into that element, and later codes build inside it.
void cXMLDoc::openTopic()
{
    m_current = m_topicRoot;
    m_titleParent = m_topicRoot;
    SetAttribute(QStringLiteral("id"), topic().ID());
    m_current = m_titleParent.appendChild(m_document.createElement(QStringLiteral("onelang")));
    SetAttribute(QStringLiteral("lang"), mCommon::CurrentLanguage);
    appendIndexEntries();
}

// Each entry is copied deeply from the cached document into this one, in order.
void cXMLDoc::appendIndexEntries()
{
    for (XmlNode entry = indexEntries(topic().index()).documentElement().firstChild(); entry; entry = entry.nextSibling())
        m_current.appendChild(m_document.importNode(entry, true));
}

// Each save of a topic converts the same entries again: the last ones
// parsed are kept, and only other text is parsed (a parser costs more to
// set up than the entries take to read).
const XmlDocument &cXMLDoc::indexEntries(const QString &index)
{
    // The cache is kept per thread. The null check makes the first call parse even when the index
    // text matches the initial parsedText.
    thread_local QString parsedText;
    thread_local XmlDocument parsed;
    if (!parsed.documentElement().isNull() && index == parsedText)
        return parsed;
    XmlDocument entries;
    entries.setValidateOnParse(false);
    // The wrapper turns several top-level entries into one document. If parsing fails, the cache
    // keeps its earlier contents.
    if (!entries.loadXML(QStringLiteral("<indexes>") + index + QStringLiteral("</indexes>")))
        throw ConversionError(QStringLiteral("The index entries of the topic are not well-formed XML: ")
                              + entries.parseError().reason);
    parsed = std::move(entries);
    parsedText = index;
    return parsed;
}

// The title becomes the first child of the topic root, so it comes before the "onelang" element
// that openTopic already added. Codes that follow build inside the title until TopicTitleEnd.
void cXMLDoc::openTitle()
{
    const XmlNode title = m_document.createElement(QStringLiteral("title"));
    m_savedNode = m_current;
    m_current = m_titleParent;
    if (current().hasChildNodes())
        m_current.insertBefore(title, m_current.firstChild());
    else
        m_current.appendChild(title);
    m_current = title;
    // The order of the chapter file's titles.
    SetAttribute(QStringLiteral("lang"), mCommon::CurrentLanguage);
    SetAttribute(QStringLiteral("state"), topic().State());
    SetAttribute(QStringLiteral("stamp"), topic().Stamp());
}

// Walks the root set by the constructor or SetDOM, showing only the current language's parts.
bool cXMLDoc::StartParsing(cHTMLDoc &htmlDoc)
{
    m_language = mCommon::CurrentLanguage;
    return walkTopic(htmlDoc);
}

// Returns false, without walking, when the root is not a "topic" element. A true answer only means
// the root was a topic element.
bool cXMLDoc::StartParsing(const XmlDocument &document, cHTMLDoc &htmlDoc, const QString &language)
{
    const XmlNode root = document.documentElement();
    if (root.nodeType() != XmlNode::Element || root.localName() != QLatin1String("topic"))
        return false;
    m_topicRoot = root;
    m_current = root;
    m_language = language;
    walkTopic(htmlDoc);
    return true;
}

// A null root counts as incomplete. An exception stops the walk partway; hasRequired can also
// clear m_whole along the way.
bool cXMLDoc::walkTopic(cHTMLDoc &htmlDoc)
{
    m_whole = !m_topicRoot.isNull();
    try {
        WalkNode(m_topicRoot, htmlDoc);
    } catch (const std::exception &) {
        // The page keeps what was built; the caller shows it read-only.
        m_whole = false;
    }
    return m_whole;
}

// Sends the children in document order, so the page receives the text between elements where it
// stood.
void cXMLDoc::WalkNode(const XmlNode &node, cHTMLDoc &htmlDoc)
{
    for (XmlNode child = node.firstChild(); child; child = child.nextSibling()) {
        switch (child.nodeType()) {
        case XmlNode::Element:
            walkElement(child, htmlDoc);
            break;
        case XmlNode::Text:
        case XmlNode::CDATASection:
            htmlDoc.SendText(child.nodeValue());
            break;
        case XmlNode::EntityReference:
            // Its replacement text hangs below it.
            WalkNode(child, htmlDoc);
            break;
        default:
            // Comments and processing instructions are no words of the topic.
            break;
        }
    }
}

// This is the only place, besides walkTopic, that changes m_whole. Once a missing attribute clears
// it, it stays false for the rest of the walk.
bool cXMLDoc::hasRequired(const XmlNode &element, const QString &attribute)
{
    if (element.hasAttribute(attribute))
        return true;
    m_whole = false;
    return false;
}

// "chapter" and "topic" only pass their children on. A "onelang" or topic title in another
// language is skipped, and that is not counted as incomplete. For example, with m_language "de", a
// onelang whose lang is "en" is skipped. A missing lang skips the element too, and also clears
// m_whole.
void cXMLDoc::walkElement(const XmlNode &element, cHTMLDoc &htmlDoc)
{
    const QString name = element.nodeName();
    const QString parentName = element.parentNode().nodeName();
    if (name == QLatin1String("chapter") || name == QLatin1String("topic"))
        return WalkNode(element, htmlDoc);
    const bool languageBlock = name == QLatin1String("onelang");
    if (languageBlock || (name == QLatin1String("title") && parentName == QLatin1String("topic"))) {
        const QString lang = QStringLiteral("lang");
        if (!hasRequired(element, lang) || element.getAttribute(lang) != m_language)
            return;
        if (languageBlock)
            return WalkNode(element, htmlDoc);
    }
    const Shape &shape = shapeOf(name, parentName);
    if (shape.open != 0)
        send(element, shape, htmlDoc);
}

// For an image with file, format and scale but no output, the codes sent are Image, File,
// ImageFormat, Scale, TransId (only if present), ImageCaptionShowing, the children,
// ImageCaptionShowingEnd, and then Image + 1.
void cXMLDoc::send(const XmlNode &element, const Shape &shape, cHTMLDoc &htmlDoc)
{
    // An element that lacks what it needs is left out alone, never its siblings.
    for (const Shape::Attribute &attribute : shape.attributes) {
        if (attribute.required && !hasRequired(element, attribute.name))
            return;
    }
    htmlDoc.SendElem(shape.open);
    for (const Shape::Attribute &attribute : shape.attributes) {
        // Required attributes are all present by this point. Optional ones are sent only if the
        // element has them, so the page never receives an empty value in place of a missing
        // attribute.
        if (attribute.required || element.hasAttribute(attribute.name))
            htmlDoc.SendAttrib(attribute.code, element.getAttribute(attribute.name));
    }
    if (shape.caption)
        htmlDoc.SendElem(ImageCaptionShowing);
    if (shape.children)
        WalkNode(element, htmlDoc);
    if (shape.caption)
        htmlDoc.SendElem(ImageCaptionShowingEnd);
    htmlDoc.SendElem(shape.open + 1);
}
