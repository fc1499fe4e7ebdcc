/*
 * Converts between the editor's HTML page and topic XML, in both directions. As a builder,
 * SendElem, SendAttrib and SendText take element codes, attributes and text and grow the page at a
 * cursor, m_current; an opening code moves the cursor down into a new element and a closing code
 * moves it back up. m_imageMarker, m_tableMarker and m_captionReturn let a caption land on its
 * image or table paragraph while the cursor is elsewhere. As a walker, StartParsing, after SetDoc,
 * walks the body depth first and sends the same kind of codes to a cXMLDoc, with counters for link
 * text, cells and columns that are written once their element is done. Failures throw
 * ConversionError or another std::exception, which StartParsing turns into a message and a false
 * result.
 */
#include "editor/cHTMLDoc.h"

#include "editor/AttributeCode.h"
#include "editor/ConversionError.h"
#include "editor/EditorSelection.h"
#include "editor/ElementCode.h"
#include "editor/TopicProblem.h"
#include "editor/cXMLDoc.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/htmledit/HtmlDocument.h"
#include "store/mCommon.h"

#include <cmath>

using namespace ElementCode;

namespace {

// Halves go to the even neighbour (the default rounding mode).
qint32 roundHalfEven(double value)
{
    // Example: 2.5 gives 2, 3.5 gives 4, 2.4 gives 2.
    return static_cast<qint32>(std::nearbyint(value));
}

// An "a" without a target or a name (pasted from elsewhere) only wraps its
// text; one with a target is a link also when its reference is empty.
bool isLinkOrAnchor(const HtmlNode *node)
{
    // An "a" counts only when at least one of href, name and target is set.
    return node->tagName() == QLatin1String("A")
           && !(node->getAttribute(QStringLiteral("href")).isEmpty() && node->getAttribute(QStringLiteral("name")).isEmpty()
                && node->getAttribute(QStringLiteral("target")).isEmpty());
}

bool hasCell(const HtmlNode *row)
{
    // Only TD and TH children count; text or other elements in the row do not make it a row to
    // keep.
    for (int i = 0; i < row->childCount(); ++i) {
        const QString tag = row->childAt(i)->tagName();
        if (tag == QLatin1String("TD") || tag == QLatin1String("TH"))
            return true;
    }
    return false;
}

// Any number of pixels draws a border; nothing else the page may hold does.
QString borderValue(const QString &border)
{
    // Example: "2" and " 1 " give all; "0", "-1", "" and "thin" give none.
    bool number = false;
    const int width = border.trimmed().toInt(&number);
    return number && width > 0 ? QStringLiteral("all") : QStringLiteral("none");
}

// Sorts a column's average text length against the table's mean. With mean 10 and half 5: up to 4
// gives 1*, 5 to 10 gives 2*, 11 to 20 gives 5*, and 21 or more gives 10*.
QString columnWidth(qint32 value, qint32 half, qint32 mean)
{
    if (value < half)
        return QStringLiteral("1*");
    if (value <= mean)
        return QStringLiteral("2*");
    if (value <= 2 * mean)
        return QStringLiteral("5*");
    return QStringLiteral("10*");
}

// Whether the node shows anything on the page: text, an image or a table.
bool shows(const HtmlNode *node)
{
    // Blanks alone show nothing; comments and other nodes that are neither text nor element never
    // count.
    if (node->nodeType() == HtmlNode::Text)
        return !node->nodeValue().trimmed().isEmpty();
    if (node->nodeType() != HtmlNode::Element)
        return false;
    if (node->tagName() == QLatin1String("IMG") || node->tagName() == QLatin1String("TABLE"))
        return true;
    // Any other element shows when one of its descendants does.
    for (const HtmlNode *child = node->firstChild(); child; child = child->nextSibling()) {
        if (shows(child))
            return true;
    }
    return false;
}

// What the page shows and the topic has no place for is never dropped
// without a word: the save is refused, naming it.
void refuseUnplaced(const HtmlNode *node, const QString &kind)
{
    // The message names the kind of part and its first words, so the writer can find it on the
    // page.
    if (shows(node))
        throw ConversionError(TopicProblem::message(kind + QLatin1Char(' ') + TopicProblem::quoted(node->innerText())));
}

// An image or table paragraph holds its object, a line break and its
// caption; anything else it shows has no place in the topic.
void refuseBesideObject(const HtmlNode *paragraph, const HtmlNode *object, const HtmlNode *caption, const QString &kind)
{
    // A missing object or caption matches no child, so then every child is tested.
    for (const HtmlNode *child = paragraph->firstChild(); child; child = child->nextSibling()) {
        if (child != object && child != caption)
            refuseUnplaced(child, QStringLiteral("text beside the ") + kind);
    }
}

} // namespace

// Page attribute names on a table that was read: its column count and its space-separated widths,
// compared and written back by walkTable.
const QString cHTMLDoc::ReadColumns = QStringLiteral("colnumber");
const QString cHTMLDoc::ReadWidths = QStringLiteral("colwidths");

void cHTMLDoc::SetDoc(HtmlDocument *document)
{
    // The cursor starts at the body, so the builder's first element goes there. StartParsing does
    // nothing and returns false until SetDoc has run.
    m_document = document;
    m_root = document->body();
    m_current = m_root;
    m_documentSet = true;
}

bool cHTMLDoc::StartParsing(cXMLDoc &xmlDoc)
{
    if (!m_documentSet)
        return false;
    // Convert's exceptions are shown here and never passed on; when false comes back, part of the
    // topic has already been sent to xmlDoc.
    try {
        Convert(xmlDoc);
        return true;
    } catch (const std::exception &failure) {
        // A topic missing what came after the failure must never be saved.
        dialogs().msgBox(VellumorError::describe(failure), Dialogs::Critical);
        return false;
    }
}

void cHTMLDoc::Convert(cXMLDoc &xmlDoc)
{
    if (!m_root)
        throw ConversionError(QStringLiteral("The page has no body."));
    // The whole walk sits between the topic's opening and closing codes.
    xmlDoc.SendElem(Topic);
    WalkNode(m_root, xmlDoc);
    xmlDoc.SendElem(TopicEnd);
}

// ---- builder ------------------------------------------------------------

HtmlNode *cHTMLDoc::current() const
{
    // Every builder step goes through here, so a cursor left null or on a non-element, as after
    // climbing above the page, fails with this message.
    if (!m_current || m_current->nodeType() != HtmlNode::Element)
        throw ConversionError(QStringLiteral("The page has no element to add to here."));
    return m_current;
}

void cHTMLDoc::append(const QString &name)
{
    // The new element becomes the cursor, so what follows goes inside it until a closing code
    // climbs out.
    m_current = current()->appendChild(m_document->createElement(name));
}

void cHTMLDoc::SetAttribute(const QString &name, const QString &value)
{
    setAttributeOn(current(), name, value);
}

void cHTMLDoc::setAttributeOn(HtmlNode *node, const QString &name, const QString &value)
{
    if (!node)
        throw ConversionError(QStringLiteral("The page has no element for the attribute %1.").arg(name));
    HtmlAttribute attribute = m_document->createAttribute(name);
    attribute.value = value;
    node->setAttributeNode(attribute);
}

// Each level goes through current(), so climbing from a node that is not an element throws.
void cHTMLDoc::up(int levels)
{
    for (int i = 0; i < levels; ++i)
        m_current = current()->parentNode();
}

void cHTMLDoc::endLink()
{
    HtmlNode *link = current();
    // A link without a target is made a local one, and its visible text is built from its
    // reference, as "link to intro".
    if (link->getAttribute(QStringLiteral("target")).isEmpty()) {
        SetAttribute(QStringLiteral("target"), QStringLiteral("local"));
        SendText(QStringLiteral("link to ") + link->getAttribute(QStringLiteral("href")));
    }
    up(1);
}

void cHTMLDoc::SendElem(int code)
{
    // Each opening code appends as many levels as its closing code climbs. Table adds p, table and
    // tbody, and TableEnd climbs three. NoticeTitle adds dd and strong, and NoticeTitleEnd climbs
    // two.
    switch (code) {
    case TopicTitle:
        return append(QStringLiteral("h1"));
    case Paragraph:
        return append(QStringLiteral("p"));
    case Image:
        append(QStringLiteral("p"));
        SetAttribute(QStringLiteral("title"), QStringLiteral("image"));
        // Kept so that a caption arriving later lands in this paragraph, after the image.
        m_imageMarker = m_current;
        return append(QStringLiteral("img"));
    case Link:
        return append(QStringLiteral("a"));
    case LinkEnd:
        return endLink();
    case Anchor:
        append(QStringLiteral("a"));
        // The class is what tells this anchor from a link.
        return SetAttribute(QStringLiteral("class"), QStringLiteral("anchor"));
    case Notice:
        return append(QStringLiteral("dl"));
    case NoticeTitle:
        append(QStringLiteral("dd"));
        return append(QStringLiteral("strong"));
    case NoticeTitleEnd:
        return up(2);
    case Sign:
        return append(QStringLiteral("strong"));
    case ListItem:
        return append(QStringLiteral("li"));
    case Table:
        append(QStringLiteral("p"));
        SetAttribute(QStringLiteral("title"), QStringLiteral("table"));
        // A caption is added to this paragraph, beside the table, not inside its body.
        m_tableMarker = m_current;
        append(QStringLiteral("table"));
        SetAttribute(QStringLiteral("cellspacing"), QStringLiteral("0"));
        SetAttribute(QStringLiteral("cellpadding"), QStringLiteral("5"));
        return append(QStringLiteral("tbody"));
    case TableEnd:
        return up(3);
    case HeaderRow:
        append(QStringLiteral("tr"));
        return SetAttribute(QStringLiteral("class"), QStringLiteral("header"));
    case DataRow:
        return append(QStringLiteral("tr"));
    case Cell: {
        append(QStringLiteral("td"));
        // The cell's row, body and table are found upward; only a table whose border attribute
        // reads 0 at this point marks its cells.
        const HtmlNode *row = m_current->parentNode();
        const HtmlNode *body = row ? row->parentNode() : nullptr;
        const HtmlNode *table = body ? body->parentNode() : nullptr;
        if (table && table->getAttribute(QStringLiteral("border")) == QLatin1String("0"))
            SetAttribute(QStringLiteral("class"), QStringLiteral("dottedBorder"));
        return;
    }
    case NoticeParagraph:
        return append(QStringLiteral("dd"));
    case ImageCaptionShowing: {
        if (!m_imageMarker)
            throw ConversionError(QStringLiteral("An image caption without an image."));
        // The line break puts the caption below the image; the caption becomes the cursor.
        m_imageMarker->appendChild(m_document->createElement(QStringLiteral("br")));
        m_current = m_imageMarker->appendChild(m_document->createElement(QStringLiteral("em")));
        return SetAttribute(QStringLiteral("title"), QStringLiteral("image"));
    }
    case TableCaptionShowing:
        if (!m_tableMarker)
            throw ConversionError(QStringLiteral("A table caption without a table."));
        // The cursor is saved, not climbed back to, because the caption sits on the table
        // paragraph, outside the rows the cursor was in.
        m_captionReturn = m_current;
        m_current = m_tableMarker->appendChild(m_document->createElement(QStringLiteral("em")));
        return SetAttribute(QStringLiteral("title"), QStringLiteral("table"));
    case TableCaptionShowingEnd:
        m_current = m_captionReturn;
        return;
    case ParagraphHeader:
        return append(QStringLiteral("u"));
    case TopicTitleEnd:
        // Checked while the title is still the cursor, before climbing out.
        holdEmptyTitle();
        return up(1);
    case ParagraphEnd:
    case ImageEnd:
    case AnchorEnd:
    case NoticeEnd:
    case SignEnd:
    case ListEnd:
    case ListItemEnd:
    case HeaderRowEnd:
    case DataRowEnd:
    case CellEnd:
    case NoticeParagraphEnd:
    case ImageCaptionShowingEnd:
    case ParagraphHeaderEnd:
        // Each of these ends undoes a single append. Codes with no case here, List among them,
        // change nothing.
        return up(1);
    default:
        return;
    }
}

// A title without text (none, or blanks the browser shows as nothing) holds
// its line with a break: a click or Ctrl+Home puts the caret there, and what
// is typed lands in the title, not at the start of the next paragraph.
void cHTMLDoc::holdEmptyTitle()
{
    HtmlNode *title = current();
    // Text made only of blanks counts as empty; everything in the title is removed before the
    // break goes in.
    if (!title->innerText().trimmed().isEmpty())
        return;
    while (HtmlNode *child = title->firstChild())
        child->removeNode(true);
    title->appendChild(m_document->createElement(QStringLiteral("br")));
}

void cHTMLDoc::SendAttrib(int code, const QString &value)
{
    switch (code) {
    case AttributeCode::Id:
        // An identifier becomes the anchor's name.
        return SetAttribute(QStringLiteral("name"), value);
    case AttributeCode::ImageFormat:
        return SetAttribute(QStringLiteral("alt"), value);
    case AttributeCode::Scale:
        return SetAttribute(QStringLiteral("scale"), value);
    case AttributeCode::Ref:
        return SetAttribute(QStringLiteral("href"), value);
    case AttributeCode::Align:
        return SetAttribute(QStringLiteral("align"), value);
    case AttributeCode::Lang:
        return SetAttribute(QStringLiteral("lang"), value);
    case AttributeCode::File:
        return SetAttribute(QStringLiteral("src"), value);
    case AttributeCode::Output: {
        // An image's class goes on its paragraph, and a table's (sent while its body is the
        // cursor) on the paragraph two levels up; any other element takes the class itself.
        const QString name = current()->nodeName();
        HtmlNode *target = name == QLatin1String("IMG")     ? m_current->parentNode()
                           : name == QLatin1String("TBODY") ? m_current->parentNode()->parentNode()
                                                            : m_current;
        return setAttributeOn(target, QStringLiteral("class"), value);
    }
    case AttributeCode::WebLabel:
        SetAttribute(QStringLiteral("target"), QStringLiteral("web"));
        // A web link's label becomes its visible text.
        return SendText(value);
    case AttributeCode::Name:
        return SendText(value);
    case AttributeCode::ListFormat:
        // The list element is made here, from its format, since the List code adds nothing; any
        // other format adds no list.
        if (value == QLatin1String("number"))
            append(QStringLiteral("ol"));
        else if (value == QLatin1String("bullet"))
            append(QStringLiteral("ul"));
        return;
    case AttributeCode::Border: {
        // none gives 0 and all gives 1; any other value sets an empty border. The border goes on
        // the cursor's parent, the table around its body.
        const QString border = value == QLatin1String("none")  ? QStringLiteral("0")
                               : value == QLatin1String("all") ? QStringLiteral("1")
                                                               : QString();
        return setAttributeOn(current()->parentNode(), QStringLiteral("border"), border);
    }
    case AttributeCode::TransId:
        return setAttributeOn(tableOrCurrent(), QStringLiteral("transid"), value);
    // The page keeps the table's columns as read, for the save to write them
    // back while the table keeps its number of columns.
    case AttributeCode::ColNumber:
        return setAttributeOn(tableOrCurrent(), ReadColumns, value);
    case AttributeCode::Width: {
        HtmlNode *table = tableOrCurrent();
        // Widths build up in arrival order: "1*" then "2*" gives "1* 2*".
        const QString widths = table->getAttribute(ReadWidths);
        return setAttributeOn(table, ReadWidths, widths.isEmpty() ? value : widths + QLatin1Char(' ') + value);
    }
    default:
        // An attribute with no case of its own is kept under the name
        // AttributeCode::UnknownAttribute.
        return SetAttribute(AttributeCode::UnknownAttribute, value);
    }
}

// Attributes of a table arrive while its body is the current node.
HtmlNode *cHTMLDoc::tableOrCurrent()
{
    HtmlNode *node = current();
    // The name is lowercased before the test, whatever case the page reports.
    return node->nodeName().toLower() == QLatin1String("tbody") ? node->parentNode() : node;
}

void cHTMLDoc::SendText(const QString &text)
{
    // Text always goes at the cursor, and a link or anchor there takes it too.
    current()->appendChild(m_document->createTextNode(text));
}

// ---- walker -------------------------------------------------------------

HtmlNode *cHTMLDoc::FindChildByTag(HtmlNode *parent, const QString &tagName)
{
    // Only direct element children are searched, and the first match wins; the callers give the
    // tag in upper case.
    for (int i = 0; i < parent->childCount(); ++i) {
        HtmlNode *child = parent->childAt(i);
        if (child->nodeType() == HtmlNode::Element && child->tagName() == tagName)
            return child;
    }
    return nullptr;
}

void cHTMLDoc::WalkNode(HtmlNode *node, cXMLDoc &xmlDoc, HtmlNode *textOwner)
{
    // textOwner is the element the text belongs to. Elements passed through as wrappers hand their
    // owner down, so text in a span inside a link still belongs to the link.
    if (!textOwner)
        textOwner = node;
    for (int i = 0; i < node->childCount(); ++i) {
        HtmlNode *child = node->childAt(i);
        // Comments and other node types are skipped.
        if (child->nodeType() == HtmlNode::Element)
            walkElement(child, textOwner, xmlDoc);
        else if (child->nodeType() == HtmlNode::Text)
            walkText(textOwner, XmlCharacters(child->nodeValue()), xmlDoc);
    }
}

// Control characters typed or pasted into the page have no place in XML: a
// topic holding one could not be saved.
QString cHTMLDoc::XmlCharacters(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            kept.append(c).append(text.at(++i));
            continue;
        }
        const char16_t u = c.unicode();
        if (u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD))
            kept.append(c);
    }
    return kept;
}

void cHTMLDoc::walkText(HtmlNode *owner, const QString &text, cXMLDoc &xmlDoc)
{
    // Outside links and anchors, text is sent as it is and counted toward the current cell's
    // length.
    if (!isLinkOrAnchor(owner)) {
        m_cellTextLength += text.size();
        return xmlDoc.SendText(text);
    }
    // A label split by wrappers or comments is still one label.
    m_linkText += text;
    const QString target = owner->getAttribute(QStringLiteral("target"));
    // For a web link, the label so far is sent again with each piece, so the last send carries the
    // whole label.
    if (target == QLatin1String("web")) {
        xmlDoc.SendAttrib(AttributeCode::WebLabel, m_linkText);
    } else if (target.isEmpty() && !owner->getAttribute(QStringLiteral("href")).isEmpty()) {
        m_cellTextLength += text.size();
        xmlDoc.SendText(text);
    }
    // The text gathered for a named element is sent as its description.
    if (!owner->getAttribute(QStringLiteral("name")).isEmpty())
        xmlDoc.SendAttrib(AttributeCode::Name, m_linkText);
}

void cHTMLDoc::walkElement(HtmlNode *element, HtmlNode *textOwner, cXMLDoc &xmlDoc)
{
    // The order matters: the title and header tests come before the bold test, and any element
    // that tests bold becomes a sign before the tag tests below it.
    const QString tag = element->tagName();
    if (tag == QLatin1String("H1"))
        return walkContainer(element, TopicTitle, xmlDoc);
    // A header left without text (a copy that began at its end) heads nothing.
    if (tag == QLatin1String("U"))
        return element->innerText().isEmpty() ? void() : walkContainer(element, ParagraphHeader, xmlDoc);
    if (EditorSelection::isBold(element))
        return walkContainer(element, Sign, xmlDoc);
    if (tag == QLatin1String("LI"))
        return walkContainer(element, ListItem, xmlDoc);
    if (tag == QLatin1String("P"))
        return walkParagraph(element, xmlDoc);
    if (tag == QLatin1String("A"))
        return walkLink(element, xmlDoc);
    // A note's class becomes its Output attribute.
    if (tag == QLatin1String("DL"))
        return walkBlock(element, Notice, AttributeCode::Output, element->getAttribute(QStringLiteral("className")), xmlDoc);
    if (tag == QLatin1String("DD"))
        return walkNoticeItem(element, xmlDoc);
    if (tag == QLatin1String("UL"))
        return walkBlock(element, List, AttributeCode::ListFormat, QStringLiteral("bullet"), xmlDoc);
    if (tag == QLatin1String("OL"))
        return walkBlock(element, List, AttributeCode::ListFormat, QStringLiteral("number"), xmlDoc);
    if (tag == QLatin1String("TR"))
        return walkRow(element, xmlDoc);
    if (tag == QLatin1String("TD") || tag == QLatin1String("TH"))
        return walkCell(element, xmlDoc);
    // A table outside its paragraph has no place in a topic; scripts and
    // styles hold no text of the writer.
    if (tag == QLatin1String("TABLE"))
        return refuseUnplaced(element, QStringLiteral("table outside its paragraph"));
    if (tag == QLatin1String("SCRIPT") || tag == QLatin1String("STYLE"))
        return;
    // div, em, tbody, and wrappers the browser puts around text (span, font,
    // i ...): their content passes through as if they were absent.
    WalkNode(element, xmlDoc, textOwner);
}

void cHTMLDoc::walkContainer(HtmlNode *element, int open, cXMLDoc &xmlDoc)
{
    xmlDoc.SendElem(open);
    // textOwner restarts at the element, so text inside a container is never counted as the text
    // of a link around it.
    WalkNode(element, xmlDoc);
    // The closing code is taken as the opening code plus one, so any code passed here must be
    // numbered that way.
    xmlDoc.SendElem(open + 1);
}

void cHTMLDoc::walkParagraph(HtmlNode *paragraph, cXMLDoc &xmlDoc)
{
    const QString title = paragraph->getAttribute(QStringLiteral("title"));
    // An untitled paragraph without children is dropped. A title other than image or table is
    // refused when the paragraph shows anything.
    if (title.isEmpty()) {
        if (paragraph->hasChildNodes())
            walkBlock(paragraph, Paragraph, AttributeCode::Output, paragraph->getAttribute(QStringLiteral("className")), xmlDoc);
    } else if (title == QLatin1String("image")) {
        walkImage(paragraph, xmlDoc);
    } else if (title == QLatin1String("table")) {
        walkTable(paragraph, xmlDoc);
    } else {
        refuseUnplaced(paragraph, QStringLiteral("paragraph"));
    }
}

void cHTMLDoc::walkBlock(HtmlNode *block, int open, int attribute, const QString &value, cXMLDoc &xmlDoc)
{
    xmlDoc.SendElem(open);
    // An empty value sends no attribute, as for a paragraph without a class.
    if (!value.isEmpty())
        xmlDoc.SendAttrib(attribute, value);
    sendTransId(block, xmlDoc);
    WalkNode(block, xmlDoc);
    xmlDoc.SendElem(open + 1);
}

void cHTMLDoc::walkLink(HtmlNode *link, cXMLDoc &xmlDoc)
{
    if (!isLinkOrAnchor(link))
        return WalkNode(link, xmlDoc);
    const QString href = link->getAttribute(QStringLiteral("href"));
    const QString target = link->getAttribute(QStringLiteral("target"));
    // An "a" with only a name skips this part and becomes an anchor alone. One with both a target
    // and a name is written as a link and then as an anchor, so its content is walked twice.
    if (!href.isEmpty() || !target.isEmpty()) {
        if (target.isEmpty()) {
            // With a reference but no target, only the content goes out, its text through
            // walkText.
            WalkNode(link, xmlDoc);
        } else {
            xmlDoc.SendElem(Link);
            // The reference goes through mCommon::StripFileUrl with the page's base URL.
            xmlDoc.SendAttrib(AttributeCode::Ref, mCommon::StripFileUrl(href, m_baseDocURL));
            // A web link without text stays a web link (shown again, it would be a local one).
            if (target == QLatin1String("web"))
                xmlDoc.SendAttrib(AttributeCode::WebLabel, QString());
            // Cleared so that the label walkText gathers belongs to this link alone.
            m_linkText.clear();
            WalkNode(link, xmlDoc);
            xmlDoc.SendElem(LinkEnd);
        }
    }
    const QString name = link->getAttribute(QStringLiteral("name"));
    if (!name.isEmpty()) {
        xmlDoc.SendElem(Anchor);
        xmlDoc.SendAttrib(AttributeCode::Id, name);
        // The topic needs a description even when the anchor shows none.
        xmlDoc.SendAttrib(AttributeCode::Name, QString());
        m_linkText.clear();
        WalkNode(link, xmlDoc);
        xmlDoc.SendElem(AnchorEnd);
    }
}

void cHTMLDoc::sendTransId(HtmlNode *element, cXMLDoc &xmlDoc)
{
    // An identifier found on several elements stays only on the first.
    const QString id = element->getAttribute(QStringLiteral("transid"));
    // Each id seen is kept between hashes: after 7 and 12, m_seenIds is "#7##12#", and "#1#" does
    // not match inside it.
    const QString mark = QLatin1Char('#') + id + QLatin1Char('#');
    if (id.isEmpty() || m_seenIds.contains(mark))
        return;
    m_seenIds += mark;
    xmlDoc.SendAttrib(AttributeCode::TransId, id);
}

void cHTMLDoc::sendClass(HtmlNode *element, cXMLDoc &xmlDoc)
{
    const QString className = element->getAttribute(QStringLiteral("className"));
    if (!className.isEmpty())
        xmlDoc.SendAttrib(AttributeCode::Output, className);
}

void cHTMLDoc::walkImage(HtmlNode *paragraph, cXMLDoc &xmlDoc)
{
    // These are the first IMG and the first EM child. A second one of either counts as text beside
    // the image and refuses the save if it shows anything.
    HtmlNode *image = FindChildByTag(paragraph, QStringLiteral("IMG"));
    HtmlNode *caption = FindChildByTag(paragraph, QStringLiteral("EM"));
    refuseBesideObject(paragraph, image, caption, QStringLiteral("image"));
    if (!image)
        return walkOrphanCaption(caption, xmlDoc);
    xmlDoc.SendElem(Image);
    xmlDoc.SendAttrib(AttributeCode::File, mCommon::StripFileUrl(image->getAttribute(QStringLiteral("src")), m_baseDocURL));
    xmlDoc.SendAttrib(AttributeCode::ImageFormat, image->getAttribute(QStringLiteral("alt")));
    xmlDoc.SendAttrib(AttributeCode::Scale, image->getAttribute(QStringLiteral("scale")));
    sendTransId(image, xmlDoc);
    sendClass(paragraph, xmlDoc);
    // The caption's text goes inside the image element.
    if (caption)
        WalkNode(caption, xmlDoc);
    xmlDoc.SendElem(ImageEnd);
}

// A caption whose image or table went is kept as a plain paragraph, as the
// editor makes of it once the caret is there.
void cHTMLDoc::walkOrphanCaption(HtmlNode *caption, cXMLDoc &xmlDoc)
{
    // A caption that shows nothing is dropped.
    if (caption && shows(caption))
        walkContainer(caption, Paragraph, xmlDoc);
}

void cHTMLDoc::walkTable(HtmlNode *paragraph, cXMLDoc &xmlDoc)
{
    HtmlNode *table = FindChildByTag(paragraph, QStringLiteral("TABLE"));
    HtmlNode *caption = FindChildByTag(paragraph, QStringLiteral("EM"));
    refuseBesideObject(paragraph, table, caption, QStringLiteral("table"));
    if (!table)
        return walkOrphanCaption(caption, xmlDoc);
    // The counters start afresh for each table, and the walk of its rows fills them.
    m_dataRows = 0;
    m_columnIndex = 0;
    xmlDoc.SendElem(Table);
    xmlDoc.SendAttrib(AttributeCode::Border, borderValue(table->getAttribute(QStringLiteral("border"))));
    sendTransId(table, xmlDoc);
    sendClass(paragraph, xmlDoc);
    WalkNode(table, xmlDoc);
    // m_columnIndex now holds the cell count of the last row that had cells.
    xmlDoc.SendAttrib(AttributeCode::ColNumber, QString::number(m_columnIndex));
    // When the count is the same as when the table was read, the read widths go back unchanged;
    // otherwise widths are worked out from text lengths. Example: a table read with 3 columns that
    // still has 3 writes "1* 2* 5*" back as read.
    if (table->getAttribute(ReadColumns) == QString::number(m_columnIndex))
        sendReadColumns(table, xmlDoc);
    else
        sendColumns(xmlDoc);
    // Emptied so the next table starts without this table's accumulators.
    m_columns.clear();
    if (caption) {
        // The caption comes after the columns, under the saving codes rather than the codes the
        // builder reads.
        xmlDoc.SendElem(TableCaptionSaving);
        WalkNode(caption, xmlDoc);
        xmlDoc.SendElem(TableCaptionSavingEnd);
    }
    xmlDoc.SendElem(TableEnd);
}

void cHTMLDoc::walkRow(HtmlNode *row, cXMLDoc &xmlDoc)
{
    // A row without cells would make the topic invalid; it holds nothing to keep.
    if (!hasCell(row))
        return;
    // The column count restarts for each row.
    m_columnIndex = 0;
    // A header row is written but not counted among the data rows, so its cells add to no width.
    if (row->getAttribute(QStringLiteral("className")) == QLatin1String("header"))
        return walkContainer(row, HeaderRow, xmlDoc);
    ++m_dataRows;
    walkContainer(row, DataRow, xmlDoc);
}

void cHTMLDoc::walkCell(HtmlNode *cell, cXMLDoc &xmlDoc)
{
    ++m_columnIndex;
    // One accumulator per cell of the first data row; cells beyond them
    // (in longer rows) are written but not counted.
    if (m_dataRows == 1 && m_columnIndex > m_columns.size())
        m_columns.append(0);
    // Reset before the walk, then raised by walkText for each piece of plain text, or text of a
    // link without a target, inside the cell.
    m_cellTextLength = 0;
    xmlDoc.SendElem(Cell);
    const QString align = cell->getAttribute(QStringLiteral("align"));
    if (!align.isEmpty())
        xmlDoc.SendAttrib(AttributeCode::Align, align);
    WalkNode(cell, xmlDoc);
    xmlDoc.SendElem(CellEnd);
    // Example: a first data row with 2 cells creates 2 accumulators; a third cell in a later row
    // is written but adds to none.
    if (m_dataRows >= 1 && m_columnIndex <= m_columns.size())
        m_columns[m_columnIndex - 1] += m_cellTextLength;
}

void cHTMLDoc::sendColumns(cXMLDoc &xmlDoc)
{
    // A table paragraph pasted into a cell restarts the counts of the outer table.
    if (m_columns.isEmpty() || m_dataRows == 0 || m_columnIndex == 0)
        return;
    // Example: two data rows whose columns hold 10 and 30 characters in all give averages of 5 and
    // 15, for a total of 20. With 2 cells in the last row, the mean is 10 and half is 5, so the
    // widths are 2* and 5*.
    qint32 total = 0;
    for (qint32 &column : m_columns) {
        // Each accumulator is replaced in place by its average per data row.
        column = roundHalfEven(double(column) / m_dataRows);
        total += column;
    }
    const qint32 mean = roundHalfEven(double(total) / m_columnIndex);
    const qint32 half = roundHalfEven(mean / 2.0);
    for (qint32 column : m_columns) {
        xmlDoc.SendElem(TableColumn);
        xmlDoc.SendAttrib(AttributeCode::Width, columnWidth(column, half, mean));
        xmlDoc.SendElem(TableColumnEnd);
    }
}

// The widths the table was read with: nobody can change them on the page.
void cHTMLDoc::sendReadColumns(const HtmlNode *table, cXMLDoc &xmlDoc)
{
    // The stored widths go back in order, split at spaces.
    for (const QString &width : table->getAttribute(ReadWidths).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        xmlDoc.SendElem(TableColumn);
        xmlDoc.SendAttrib(AttributeCode::Width, width);
        xmlDoc.SendElem(TableColumnEnd);
    }
}

void cHTMLDoc::walkNoticeItem(HtmlNode *item, cXMLDoc &xmlDoc)
{
    // A note paragraph that is not a title becomes a notice paragraph holding its content.
    if (!EditorSelection::isNoteTitle(item))
        return walkContainer(item, NoticeParagraph, xmlDoc);
    xmlDoc.SendElem(NoticeTitle);
    // Only the content of the title's first child is walked, so that bold wrapper is not sent as a
    // sign; any later children of the item are not walked.
    WalkNode(item->firstChild(), xmlDoc);
    xmlDoc.SendElem(NoticeTitleEnd);
}
