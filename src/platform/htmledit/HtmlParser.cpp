#include "platform/htmledit/HtmlParser.h"

#include "platform/htmledit/HtmlDocument.h"

#include <gumbo.h>

#include <memory>

namespace {

QString elementName(const GumboElement &element)
{
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return QString::fromUtf8(gumbo_normalized_tagname(element.tag));
    GumboStringPiece name = element.original_tag;
    gumbo_tag_from_original_text(&name);
    return QString::fromUtf8(name.data, qsizetype(name.length)).toLower();
}

} // namespace

HtmlNode *HtmlParser::parse(HtmlDocument &document, const QString &html)
{
    const QByteArray text = html.toUtf8();
    const auto destroy = [](GumboOutput *output) { gumbo_destroy_output(&kGumboDefaultOptions, output); };
    const std::unique_ptr<GumboOutput, decltype(destroy)> output(
        gumbo_parse_with_options(&kGumboDefaultOptions, text.constData(), size_t(text.size())), destroy);
    HtmlNode *root = document.newNode(HtmlNode::Document);
    const GumboDocument &source = output->document->v.document;
    if (source.has_doctype) {
        HtmlNode *doctype = document.newNode(HtmlNode::DocumentType);
        doctype->m_name = QString::fromUtf8(source.name);
        root->link(doctype, 0);
    }
    addChildren(document, *root, *output->document);
    return root;
}

void HtmlParser::addChildren(HtmlDocument &document, HtmlNode &parent, const GumboInternalNode &source)
{
    const GumboVector &children = source.type == GUMBO_NODE_DOCUMENT ? source.v.document.children
                                                                     : source.v.element.children;
    for (unsigned int i = 0; i < children.length; ++i) {
        const auto &child = *static_cast<const GumboNode *>(children.data[i]);
        HtmlNode *last = parent.m_children.isEmpty() ? nullptr : parent.m_children.last();
        const bool isText = child.type == GUMBO_NODE_TEXT || child.type == GUMBO_NODE_WHITESPACE
                            || child.type == GUMBO_NODE_CDATA;
        // The browser keeps one text node per run of text.
        if (isText && last && last->m_type == HtmlNode::Text)
            last->m_text += QString::fromUtf8(child.v.text.text);
        else
            parent.link(convert(document, child), parent.m_children.size());
    }
}

HtmlNode *HtmlParser::convert(HtmlDocument &document, const GumboInternalNode &source)
{
    if (source.type == GUMBO_NODE_ELEMENT || source.type == GUMBO_NODE_TEMPLATE) {
        const GumboElement &element = source.v.element;
        HtmlNode *node = document.newNode(HtmlNode::Element);
        node->m_name = elementName(element);
        for (unsigned int i = 0; i < element.attributes.length; ++i) {
            const auto *attribute = static_cast<const GumboAttribute *>(element.attributes.data[i]);
            node->m_attributes.append({QString::fromUtf8(attribute->name), QString::fromUtf8(attribute->value)});
        }
        addChildren(document, *node, source);
        return node;
    }
    HtmlNode *node = document.newNode(source.type == GUMBO_NODE_COMMENT ? HtmlNode::Comment : HtmlNode::Text);
    node->m_text = QString::fromUtf8(source.v.text.text);
    return node;
}
