/*
 * Writes nodes back to HTML text by recursion. writeNode() switches on the node type; elements
 * write their tag, quoted attributes and children; text is escaped unless its parent element holds
 * raw text. outer() includes the node itself, inner() only its children.
 */
#include "platform/htmledit/HtmlSerializer.h"

#include "platform/htmledit/HtmlNode.h"

#include <QSet>

namespace {

// Void elements get no children and no end tag.
bool isVoid(const QString &name)
{
    static const QSet<QString> names = {QStringLiteral("area"), QStringLiteral("base"), QStringLiteral("basefont"), QStringLiteral("bgsound"), QStringLiteral("br"), QStringLiteral("col"), QStringLiteral("embed"), QStringLiteral("frame"), QStringLiteral("hr"),
                                        QStringLiteral("img"), QStringLiteral("input"), QStringLiteral("keygen"), QStringLiteral("link"), QStringLiteral("meta"), QStringLiteral("param"), QStringLiteral("source"), QStringLiteral("track"), QStringLiteral("wbr")};
    return names.contains(name);
}

// Children of these are written as they stand, unescaped.
bool holdsRawText(const QString &name)
{
    static const QSet<QString> names = {QStringLiteral("style"), QStringLiteral("script"), QStringLiteral("xmp"), QStringLiteral("iframe"), QStringLiteral("noembed"), QStringLiteral("noframes"), QStringLiteral("plaintext"),
                                        QStringLiteral("noscript")};
    return names.contains(name);
}

// Attribute values escape the ampersand, the no-break space and the double quote; text escapes the
// ampersand, the no-break space, < and >. For example, text a<b followed by a no-break space
// becomes a&lt;b&nbsp;.
void writeEscaped(const QString &text, bool inAttribute, QString &out)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else if (c == QChar(0xA0))
            out += QLatin1String("&nbsp;");
        else if (inAttribute && c == QLatin1Char('"'))
            out += QLatin1String("&quot;");
        else if (!inAttribute && c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (!inAttribute && c == QLatin1Char('>'))
            out += QLatin1String("&gt;");
        else
            out += c;
    }
}

} // namespace

QString HtmlSerializer::outer(const HtmlNode &node)
{
    QString out;
    // The node's real parent is passed, so a text node serialised on its own still goes unescaped
    // inside a raw-text element.
    writeNode(node, node.m_parent, out);
    return out;
}

QString HtmlSerializer::inner(const HtmlNode &node)
{
    QString out;
    writeChildren(node, out);
    return out;
}

void HtmlSerializer::writeNode(const HtmlNode &node, const HtmlNode *parent, QString &out)
{
    switch (node.m_type) {
    case HtmlNode::Element:
        writeElement(node, out);
        break;
    case HtmlNode::Text:
        // A text node with no parent, or directly under the document, is escaped.
        if (parent && parent->m_type == HtmlNode::Element && holdsRawText(parent->m_name))
            out += node.m_text;
        else
            writeEscaped(node.m_text, false, out);
        break;
    case HtmlNode::Comment:
        // Comment text is written as it stands.
        out += QLatin1String("<!--") + node.m_text + QLatin1String("-->");
        break;
    case HtmlNode::Document:
        writeChildren(node, out);
        break;
    case HtmlNode::DocumentType:
        // Only the doctype's name is written, with no public or system identifier.
        out += QLatin1String("<!DOCTYPE ") + node.m_name + QLatin1Char('>');
        break;
    }
}

void HtmlSerializer::writeChildren(const HtmlNode &node, QString &out)
{
    for (const HtmlNode *child : node.m_children)
        writeNode(*child, &node, out);
}

void HtmlSerializer::writeElement(const HtmlNode &node, QString &out)
{
    out += QLatin1Char('<') + node.m_name;
    for (const HtmlAttribute &attribute : node.m_attributes) {
        out += QLatin1Char(' ') + attribute.name + QLatin1String("=\"");
        writeEscaped(attribute.value, true, out);
        out += QLatin1Char('"');
    }
    out += QLatin1Char('>');
    // Any children a void element holds are left out of the output.
    if (isVoid(node.m_name))
        return;
    writeChildren(node, out);
    out += QLatin1String("</") + node.m_name + QLatin1Char('>');
}
