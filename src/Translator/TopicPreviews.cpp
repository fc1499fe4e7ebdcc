/*
 * Renders topic previews into HTML edit controls and routes the Find command to one of them.
 * ShowPreview clears the control to an empty message page, sets its base URL to the project
 * folder, has the XML parser write the chosen language's nodes into the control's document, then
 * strips image sources that ImagePath::resolve cannot place in the project. The panes kept at
 * construction are only read by FindTarget, which maps the focused widget or a tab bar to a
 * control.
 */
#include "Translator/TopicPreviews.h"

#include "editor/cHTMLDoc.h"
#include "editor/cXMLDoc.h"
#include "editor/mTopicPage.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "store/ImagePath.h"

#include <QTabBar>
#include <QTabWidget>

namespace translator {

namespace {

// Images are shown only from the project's image folder.
void dropOutsideImages(HtmlNode *node, const QString &projectFolder)
{
    // Walks every element depth first; text and other non-element children are skipped without
    // descending.
    for (int index = 0; index < node->childCount(); ++index) {
        HtmlNode *child = node->childAt(index);
        if (child->nodeType() != HtmlNode::Element)
            continue;
        const QString source = child->getAttribute(QStringLiteral("src"));
        // Only the src attribute goes; the IMG element itself stays in the page.
        if (child->tagName() == QLatin1String("IMG") && ImagePath::resolve(projectFolder, source).isEmpty())
            child->removeAttribute(QStringLiteral("src"));
        dropOutsideImages(child, projectFolder);
    }
}

bool holds(const QWidget *widget, const QWidget *focus)
{
    // True for the widget itself or any descendant; a null on either side answers false.
    return widget && focus && (widget == focus || widget->isAncestorOf(focus));
}

bool isTabBarOf(const QTabWidget *tabs, const QWidget *focus)
{
    return tabs && focus && (focus == tabs || focus == tabs->tabBar());
}

} // namespace

TopicPreviews::TopicPreviews(const Panes &panes)
    : m_panes(panes)
{
    // Null panes are skipped.
    for (HtmlEditControl *control : {panes.htmlEnglish, panes.htmlThird, panes.htmlOther}) {
        if (control)
            control->setBrowseMode(true);
    }
}

void TopicPreviews::ShowMessagePage(HtmlEditControl &control, const QString &message)
{
    // An empty message gives an empty body rather than an empty paragraph.
    const QString body = message.isEmpty() ? QString() : QStringLiteral("<p>") + message + QStringLiteral("</p>");
    control.setDocumentHtml(mTopicPage::Page(QStringLiteral("#CCFFCC"), QStringLiteral("#FFFFB0"), QStringLiteral("#FEDFA5"), body));
    control.waitWhileBusy();
}

void TopicPreviews::ShowPreview(HtmlEditControl &control, const XmlDocument &topic, const QString &language,
                                const QString &projectFolder)
{
    try {
        // Clears any earlier topic before the base URL changes and parsing starts.
        ShowMessagePage(control, QString());
        // Relative image paths in the topic resolve against the project folder.
        control.setBaseUrl(projectFolder);
        control.waitWhileBusy();
        cHTMLDoc htmlDoc;
        htmlDoc.SetDoc(&control.document());
        if (!cXMLDoc().StartParsing(topic, htmlDoc, language)) {
            ShowMessagePage(control, QStringLiteral("Preview is not available!"));
            return;
        }
        // Images are filtered after parsing, once every node exists; a document without a body
        // skips this.
        if (HtmlNode *body = control.document().body())
            dropOutsideImages(body, projectFolder);
    } catch (const std::exception &) {
        // Only std::exception is caught; the control then keeps whatever was built before the
        // throw.
        dialogs().msgBox(QStringLiteral("Error! Creating of preview failed!"), Dialogs::Critical);
    }
}

HtmlEditControl *TopicPreviews::FindTarget(const QWidget *focus) const
{
    // A control holding focus wins over any tab bar, checked in this order.
    for (HtmlEditControl *control : {m_panes.htmlEnglish, m_panes.htmlThird, m_panes.htmlOther}) {
        if (holds(control, focus))
            return control;
    }
    if (isTabBarOf(m_panes.tabEnglish, focus)) {
        const int tab = m_panes.tabEnglish->currentIndex();
        // Tab 0 of the source pane, or any index other than 1 or 2, has no preview and answers
        // null.
        return tab == 1 ? m_panes.htmlEnglish : tab == 2 ? m_panes.htmlThird : nullptr;
    }
    // In the target pane only tab 1 holds a preview.
    if (isTabBarOf(m_panes.tabOther, focus) && m_panes.tabOther->currentIndex() == 1)
        return m_panes.htmlOther;
    return nullptr;
}

bool TopicPreviews::FindText(const QWidget *focus) const
{
    HtmlEditControl *control = FindTarget(focus);
    if (control)
        control->execCommand(HtmlEditCommand::Find);
    return control != nullptr;
}

} // namespace translator
