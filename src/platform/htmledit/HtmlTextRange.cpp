/*
 * Implements a text range over the control's mirror of the page. Each of its two boundaries is a
 * node and an offset: a character index inside a text node, a child index otherwise. Reading and
 * moving work on the mirror by turning boundaries into character counts over the body's text nodes
 * and back. Editing and selecting call page functions through the control, then adopt the
 * boundaries the page reports. Every method first checks through body() that both boundaries are
 * still under the body.
 */
#include "platform/htmledit/HtmlTextRange.h"

#include "platform/htmledit/HtmlDomError.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"

#include <QJsonObject>
#include <QSet>

namespace {

// Entering one of these elements inside the range adds a line break to text(); br is listed so
// that a line break element also breaks the line.
const QSet<QString> blockTags = {QStringLiteral("p"), QStringLiteral("div"), QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3"), QStringLiteral("h4"), QStringLiteral("h5"), QStringLiteral("h6"), QStringLiteral("li"), QStringLiteral("dd"), QStringLiteral("dt"), QStringLiteral("pre"),
                                 QStringLiteral("address"), QStringLiteral("blockquote"), QStringLiteral("ul"), QStringLiteral("ol"), QStringLiteral("dl"), QStringLiteral("table"), QStringLiteral("tr"), QStringLiteral("br")};

int length(const HtmlNode *node)
{
    return node->nodeType() == HtmlNode::Text ? int(node->nodeValue().size()) : node->childCount();
}

// The position of the boundary among the characters of the text nodes below
// root; found is set once the boundary has been met.
void countTo(const HtmlNode *node, const HtmlTextRange::Point &point, int &count, bool &found)
{
    if (node->nodeType() == HtmlNode::Text) {
        if (node == point.node) {
            count += point.offset;
            found = true;
        } else {
            count += node->nodeValue().size();
        }
        return;
    }
    for (int index = 0; index < node->childCount() && !found; ++index) {
        // A boundary on a container stops before its child at the offset. In a body of two p
        // elements holding ab and cd, (body, 1) counts 2.
        if (node == point.node && index == point.offset) {
            found = true;
            return;
        }
        countTo(node->childAt(index), point, count, found);
    }
    // An offset equal to the child count counts everything below the node.
    if (node == point.node)
        found = true;
}

void collectTextNodes(HtmlNode *node, QList<HtmlNode *> &texts)
{
    if (node->nodeType() == HtmlNode::Text)
        texts.append(node);
    for (int index = 0; index < node->childCount(); ++index)
        collectTextNodes(node->childAt(index), texts);
}

// Appends the text of node between the characters from and to of root's text.
void collectText(const HtmlNode *node, int from, int to, int &count, QString &text)
{
    if (node->nodeType() == HtmlNode::Text) {
        const QString value = node->nodeValue();
        const int start = std::max(from - count, 0);
        const int end = std::min(to - count, int(value.size()));
        if (start < end)
            text += value.mid(start, end - start);
        count += value.size();
        return;
    }
    // For example, taking characters 1 to 3 over two p elements holding ab and cd gives b. The
    // second p (count 2) then adds CRLF, then c follows, giving b, CRLF, c. No break is added at
    // the range's edges, at its start, or twice in a row.
    if (blockTags.contains(node->localName()) && count > from && count < to && !text.isEmpty()
        && !text.endsWith(QLatin1String("\r\n")))
        text += QLatin1String("\r\n");
    for (int index = 0; index < node->childCount() && count <= to; ++index)
        collectText(node->childAt(index), from, to, count, text);
}

const HtmlNode *commonAncestor(const HtmlNode *a, const HtmlNode *b)
{
    for (const HtmlNode *node = a; node; node = node->parentNode()) {
        if (node->contains(b))
            return node;
    }
    return nullptr;
}

} // namespace

HtmlTextRange::HtmlTextRange(HtmlEditControl *control, Point start, Point end)
    : m_control(control)
    , m_start(start)
    , m_end(end)
{
}

void HtmlTextRange::requireControl() const
{
    // A default-made range, or one whose boundaries the page reported unknown nodes for (adopt()),
    // has no control or nodes.
    if (!m_control || !m_start.node || !m_end.node)
        throw HtmlDomError(QStringLiteral("The text range is empty."));
}

HtmlNode *HtmlTextRange::body() const
{
    requireControl();
    HtmlNode *body = m_control->document().body();
    if (!body || !body->contains(m_start.node) || !body->contains(m_end.node))
        throw HtmlDomError(QStringLiteral("The text range is no longer in the page."));
    return body;
}

int HtmlTextRange::characterIndex(const Point &point) const
{
    int count = 0;
    bool found = false;
    countTo(body(), point, count, found);
    return count;
}

// The boundary after index characters, at the end of a text node rather than
// at the start of the next one.
HtmlTextRange::Point HtmlTextRange::pointAt(int index) const
{
    QList<HtmlNode *> texts;
    collectTextNodes(body(), texts);
    int count = 0;
    for (HtmlNode *text : std::as_const(texts)) {
        const int size = text->nodeValue().size();
        // The <= test prefers the end of a node: with ab and cd, index 2 gives (ab, 2), not (cd,
        // 0).
        if (index <= count + size)
            return {text, index - count};
        count += size;
    }
    // Past the end, the boundary is the end of the last text node; with no text at all, it is the
    // body's start.
    return texts.isEmpty() ? Point{body(), 0} : Point{texts.last(), length(texts.last())};
}

QString HtmlTextRange::text() const
{
    const int from = characterIndex(m_start);
    const int to = characterIndex(m_end);
    QString text;
    int count = 0;
    collectText(body(), from, to, count, text);
    return text;
}

void HtmlTextRange::collapse(bool toStart)
{
    if (toStart)
        m_end = m_start;
    else
        m_start = m_end;
}

int HtmlTextRange::moveStart(int count)
{
    return moveBoundary(m_start, count);
}

int HtmlTextRange::moveEnd(int count)
{
    return moveBoundary(m_end, count);
}

// Moves one boundary by count characters; the other follows when passed.
int HtmlTextRange::moveBoundary(Point &boundary, int count)
{
    HtmlNode *root = body();
    const int from = characterIndex(boundary);
    // The target is clamped to the body's whole text, counted as the boundary after its last
    // child. The return is the distance actually moved: at 3 of 4 characters, moving 5 returns 1.
    const int to = std::clamp(from + count, 0, characterIndex({root, root->childCount()}));
    boundary = pointAt(to);
    if (characterIndex(m_start) > characterIndex(m_end))
        (&boundary == &m_start ? m_end : m_start) = boundary;
    return to - from;
}

void HtmlTextRange::moveToElementText(HtmlNode *element)
{
    requireControl();
    if (!element || element->nodeType() != HtmlNode::Element)
        throw HtmlDomError(QStringLiteral("moveToElementText needs an element."));
    // The range spans the element's content, from child 0 to its child count; whether the element
    // is under the body is checked only when the range is used.
    m_start = {element, 0};
    m_end = {element, element->childCount()};
}

HtmlNode *HtmlTextRange::parentElement() const
{
    body();
    const HtmlNode *common = commonAncestor(m_start.node, m_end.node);
    HtmlNode *node = const_cast<HtmlNode *>(common);
    while (node && node->nodeType() != HtmlNode::Element)
        node = node->parentNode();
    return node;
}

QString HtmlTextRange::htmlText() const
{
    body();
    // The page computes the range's HTML from the boundaries pointJson() sends.
    return m_control->call(QStringLiteral("rangeHtml"), m_control->pointJson(m_start, m_end)).value(QStringLiteral("html")).toString();
}

void HtmlTextRange::setText(const QString &text)
{
    body();
    QJsonArray arguments = m_control->pointJson(m_start, m_end);
    arguments.append(text);
    // The page changes its content, and the range then takes the boundaries the page reports.
    adopt(m_control->call(QStringLiteral("rangeSetText"), arguments));
}

void HtmlTextRange::pasteHTML(const QString &html)
{
    body();
    QJsonArray arguments = m_control->pointJson(m_start, m_end);
    arguments.append(html);
    adopt(m_control->call(QStringLiteral("rangePaste"), arguments));
}

void HtmlTextRange::select()
{
    body();
    m_control->call(QStringLiteral("select"), m_control->pointJson(m_start, m_end));
}

// Takes the boundaries the page reports after changing the range.
void HtmlTextRange::adopt(const QJsonObject &boundaries)
{
    const QJsonArray start = boundaries.value(QStringLiteral("start")).toArray();
    const QJsonArray end = boundaries.value(QStringLiteral("end")).toArray();
    HtmlDocument &document = m_control->document();
    // Each boundary comes as [node id, offset]. If either id gives no node in the mirror, the
    // range drops its control, and every later use throws.
    m_start = {document.nodeById(start.at(0).toInt()), start.at(1).toInt()};
    m_end = {document.nodeById(end.at(0).toInt()), end.at(1).toInt()};
    if (!m_start.node || !m_end.node)
        m_control = nullptr;
}
