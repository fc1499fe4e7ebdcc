/*
 * Turns HTML text into the document's own node tree. Gumbo parses the UTF-8 bytes, then an
 * explicit stack walks gumbo's tree in document order, and parse() links one converted node per
 * source node under its already built parent. convert() makes one node from one gumbo node, and
 * adjacent runs of text merge into a single text node. Walking with a stack instead of recursion,
 * and capping the depth, keeps very deep input from exhausting the call stack.
 */
#include "platform/htmledit/HtmlParser.h"

#include "platform/htmledit/HtmlDocument.h"

#include <gumbo.h>

#include <memory>
#include <vector>

namespace {

// As in the browser's parser, elements nested deeper than this become
// siblings at this depth; so no page is too deep to walk.
constexpr int maximumDepth = 512;

// A gumbo node still to be converted, the built node it goes under, and the depth it will have
// there.
struct Pending
{
    const GumboNode *source;
    HtmlNode *parent;
    int depth;
};

const GumboVector &childrenOf(const GumboNode &node)
{
    // Document nodes keep their children in v.document; element and template nodes keep theirs in
    // v.element.
    return node.type == GUMBO_NODE_DOCUMENT ? node.v.document.children : node.v.element.children;
}

bool isText(const GumboNode &node)
{
    // Whitespace and CDATA nodes count as text, so they merge with neighbouring text.
    return node.type == GUMBO_NODE_TEXT || node.type == GUMBO_NODE_WHITESPACE || node.type == GUMBO_NODE_CDATA;
}

bool isContainer(const GumboNode &node)
{
    return node.type == GUMBO_NODE_DOCUMENT || node.type == GUMBO_NODE_ELEMENT || node.type == GUMBO_NODE_TEMPLATE;
}

// Children go on the stack last first, so they come off in document order.
void push(std::vector<Pending> &stack, const GumboNode &source, HtmlNode *parent, int depth)
{
    const GumboVector &children = childrenOf(source);
    for (unsigned int i = children.length; i-- > 0;)
        stack.push_back({static_cast<const GumboNode *>(children.data[i]), parent, depth});
}

QString elementName(const GumboElement &element)
{
    // Known tags take gumbo's normalised name. For an unknown tag, gumbo trims the original tag
    // text down to the bare name, which is then lowercased.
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
    // The unique_ptr frees gumbo's output on every way out, including an exception thrown while
    // building nodes.
    const std::unique_ptr<GumboOutput, decltype(destroy)> output(
        gumbo_parse_with_options(&kGumboDefaultOptions, text.constData(), size_t(text.size())), destroy);
    HtmlNode *root = document.newNode(HtmlNode::Document);
    const GumboDocument &source = output->document->v.document;
    if (source.has_doctype) {
        HtmlNode *doctype = document.newNode(HtmlNode::DocumentType);
        doctype->m_name = QString::fromUtf8(source.name);
        // The doctype goes in as the root's first child, before any parsed children.
        root->link(doctype, 0);
    }
    std::vector<Pending> stack;
    push(stack, *output->document, root, 1);
    while (!stack.empty()) {
        const Pending pending = stack.back();
        stack.pop_back();
        const GumboNode &node = *pending.source;
        HtmlNode *parent = pending.parent;
        // Only the parent's last child can take merged text, since children are linked in document
        // order.
        HtmlNode *last = parent->m_children.isEmpty() ? nullptr : parent->m_children.last();
        // The browser keeps one text node per run of text.
        if (isText(node) && last && last->m_type == HtmlNode::Text) {
            last->m_text += QString::fromUtf8(node.v.text.text);
            continue;
        }
        HtmlNode *converted = convert(document, node);
        parent->link(converted, parent->m_children.size());
        // Text and comment nodes have no children to walk.
        if (!isContainer(node))
            continue;
        // Children of a node at depth 512 are pushed with its own parent and depth, so they are
        // linked after it as its siblings. For example, with 600 nested divs, every div past the
        // 512th ends up a child of the 511th.
        if (pending.depth < maximumDepth)
            push(stack, node, converted, pending.depth + 1);
        else
            push(stack, node, parent, pending.depth);
    }
    return root;
}

HtmlNode *HtmlParser::convert(HtmlDocument &document, const GumboInternalNode &source)
{
    // Template nodes also come here and become ordinary elements; the document node never does, as
    // parse() converts only its children.
    if (isContainer(source)) {
        const GumboElement &element = source.v.element;
        HtmlNode *node = document.newNode(HtmlNode::Element);
        node->m_name = elementName(element);
        for (unsigned int i = 0; i < element.attributes.length; ++i) {
            const auto *attribute = static_cast<const GumboAttribute *>(element.attributes.data[i]);
            node->m_attributes.append({QString::fromUtf8(attribute->name), QString::fromUtf8(attribute->value)});
        }
        return node;
    }
    // Any non-container that is not a comment (text, whitespace or CDATA) becomes a text node.
    HtmlNode *node = document.newNode(source.type == GUMBO_NODE_COMMENT ? HtmlNode::Comment : HtmlNode::Text);
    node->m_text = QString::fromUtf8(source.v.text.text);
    return node;
}
