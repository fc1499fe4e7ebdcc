#include "editor/ClipboardPaste.h"

#include "editor/EditorSelection.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditCommand.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "store/mCommon.h"

#include <QRegularExpression>

namespace {

const QStringList InlinePlaces{QStringLiteral("EM"), QStringLiteral("H1"), QStringLiteral("A"), QStringLiteral("STRONG")};
const QStringList ItemPlaces{QStringLiteral("LI"), QStringLiteral("DD"), QStringLiteral("TD")};

void renumber(HtmlNode *node, const std::function<QString()> &newAnchorId)
{
    if (node->nodeType() != HtmlNode::Element)
        return;
    node->removeAttribute(QStringLiteral("transid"));
    if (newAnchorId && node->nodeName() == QLatin1String("A")
        && node->getAttribute(QStringLiteral("className")) == QLatin1String("anchor")) {
        for (const HtmlAttribute &attribute : node->attributes())
            node->removeAttribute(attribute.name);
        node->setAttribute(QStringLiteral("class"), QStringLiteral("anchor"));
        node->setAttribute(QStringLiteral("name"), newAnchorId());
    }
    for (HtmlNode *child = node->firstChild(); child; child = child->nextSibling())
        renumber(child, newAnchorId);
}

} // namespace

ClipboardPaste::ClipboardPaste(HtmlEditControl &control, std::function<QString()> newAnchorId)
    : m_control(control)
    , m_newAnchorId(std::move(newAnchorId))
{
}

void ClipboardPaste::paste(const QString &text, const QString &copiedText, const QString &copiedHtml)
{
    const HtmlNode *element = EditorSelection(m_control).requireElement();
    const bool ownCopyOnClipboard = !copiedText.isEmpty() && text == copiedText;
    if (InlinePlaces.contains(element->nodeName()))
        pasteHtml(ownCopyOnClipboard ? mCommon::EscapeXml(text) : escapedLines(text, QStringLiteral(" ")));
    else if (ownCopyOnClipboard)
        pasteHtml(ownCopy(copiedHtml, m_newAnchorId));
    else
        pasteForeign(text);
}

void ClipboardPaste::dropDragged(const QString &text, const QString &html, bool move)
{
    const HtmlNode *element = EditorSelection(m_control).requireElement();
    if (InlinePlaces.contains(element->nodeName()))
        m_control.placeDrop(mCommon::EscapeXml(text));
    else
        m_control.placeDrop(ownCopy(html, move ? std::function<QString()>() : m_newAnchorId));
}

void ClipboardPaste::pasteForeign(const QString &text)
{
    if (m_control.queryStatus(HtmlEditCommand::Paste) != HtmlEditCommand::Disabled)
        insertForeign(text);
}

// One line stays in the block it goes into, as typed text would.
void ClipboardPaste::insertForeign(const QString &text)
{
    if (!text.contains(lineEnd()) || ItemPlaces.contains(EditorSelection(m_control).requireElement()->nodeName()))
        pasteHtml(escapedLines(text, QStringLiteral(" ")));
    else
        pasteHtml(QStringLiteral("<p>") + escapedLines(text, QStringLiteral("</p><p>")) + QStringLiteral("</p>"));
}

QString ClipboardPaste::escapedLines(const QString &text, const QString &separator)
{
    return mCommon::EscapeXml(text).replace(lineEnd(), separator);
}

const QRegularExpression &ClipboardPaste::lineEnd()
{
    static const QRegularExpression pattern(QStringLiteral("\r\n|\r|\n"));
    return pattern;
}

QString ClipboardPaste::ownCopy(const QString &html, const std::function<QString()> &newAnchorId)
{
    HtmlDocument copy(QStringLiteral("<html><head></head><body>") + html + QStringLiteral("</body></html>"));
    renumber(copy.body(), newAnchorId);
    return copy.body()->innerHTML();
}

void ClipboardPaste::pasteHtml(const QString &html)
{
    EditorSelection(m_control).pasteHtml(html);
}
