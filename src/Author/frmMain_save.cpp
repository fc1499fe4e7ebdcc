// Saving the shown topic: the title checks, the conversion of the page, its
// validation, and the merge of the current language into the stored topic,
// whose other languages and context records stay as they are.
#include "Author/frmMain.h"

#include "editor/TopicNormaliser.h"
#include "editor/TopicProblem.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/error/VellumorError.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/htmledit/HtmlPageError.h"
#include "platform/ui/StatusPanel.h"
#include "platform/xml/XmlDocument.h"
#include "store/TopicLanguage.h"
#include "store/mCommon.h"
#include "store/mTemplates.h"

#include <QScopeGuard>
#include <utility>

namespace author {

namespace {

const QString Title = QStringLiteral("title");
const QString TopicTitleTaken = QStringLiteral("Topic with same name already exists! Topic may not be saved!");

} // namespace

bool frmMain::TakeTitle(QString &title)
{
    // However the title was emptied, the page keeps it until the writer gives one.
    HtmlNode *heading = dEdit->document().body() ? dEdit->document().body()->firstChild() : nullptr;
    if (!heading || heading->nodeName() != QLatin1String("H1") || heading->innerText().trimmed().isEmpty()) {
        dialogs().msgBox(QStringLiteral("Topic without title can not be saved!"), Dialogs::Exclamation);
        return false;
    }
    HtmlNode *first = heading->firstChild();
    while (first->nodeType() == HtmlNode::Text && first->nextSibling()
           && first->nextSibling()->nodeType() == HtmlNode::Text) {
        HtmlNode *next = first->nextSibling();
        first->setNodeValue(first->nodeValue() + next->nodeValue());
        next->removeNode(true);
    }
    // The text the converter writes, also when the heading starts with an element.
    title = heading->innerText();
    return true;
}

bool frmMain::SaveShownTopic(const QString &chapterFile)
{
    Q_UNUSED(chapterFile);
    const QString stamp = mCommon::CurrentStamp();
    QString title;
    XmlDocument editorTopic;
    HtmlEditControl::PageText page;
    // All of the page is read before anything is written: a page that does
    // not answer leaves the file as it was.
    try {
        if (!TopicToSave(stamp, title, editorTopic))
            return false;
        page = dEdit->pageText();
    } catch (const HtmlPageError &error) {
        dialogs().msgBox(QStringLiteral("Error! The topic was not saved.\r\n\r\n") + error.description(), Dialogs::Critical);
        return false;
    }
    WorkFile work = WorkFile::ofProject(CurrentProject.GetProjectFile(), m_storedTopic.chapterFile());
    TopicLanguage::Choice choice = TopicLanguage::NoConflict;
    XmlDocument merged;
    const auto merge = [&](XmlNode &element) {
        // The title check, made again as the chapter file is at the save.
        TreeNode *node = CurrentTopic.TreeNode();
        if (title != node->text())
            CheckTitleFree(node->Parent(), title, CurrentTopic.ID(), TopicTitleTaken);
        const TopicLanguage::Choice answer = MergedTopic(editorTopic, merged);
        element = merged.documentElement();
        return answer;
    };
    const WorkFile::Result result = TopicLanguage::save(m_storedTopic, work, merge, choice);
    if (choice == TopicLanguage::Cancel)
        return false;
    if (choice == TopicLanguage::TakeTheirs) {
        ShowTopic(CurrentTopic.TreeNode());
        return true;
    }
    // Nothing the writer did is to be saved: the file, stamp included, stays as it is.
    if (choice == TopicLanguage::Unchanged) {
        SaveEditorToTemp(page);
        return true;
    }
    if (!Rewritten(result, work))
        return false;
    // The next save merges into this document instead of loading the text again.
    m_storedTopic.keepMerged(std::move(merged));
    CurrentTopic.setStamp(stamp);
    sbrStatus->Panels(3)->setText(stamp);
    SaveEditorToTemp(page);
    CurrentTopic.TreeNode()->setText(title);
    return true;
}

bool frmMain::TopicToSave(const QString &stamp, QString &title, XmlDocument &validated)
{
    if (!TakeTitle(title))
        return false;
    if (!mCommon::CheckMarkupChars(title, QStringLiteral("Topic title")))
        return false;
    // The new stamp goes into the converted topic; the descriptor keeps the
    // old one until the file holds the new.
    // No copy made while editing may take an identifier's pairing or a link's target away.
    TopicNormaliser(*dEdit).uniqueIdentifiers([this] { return CurrentProject.getNewAnchorID(); });
    const auto keepOldStamp = qScopeGuard([this, oldStamp = CurrentTopic.Stamp()] { CurrentTopic.setStamp(oldStamp); });
    CurrentTopic.setStamp(stamp);
    QString editorTopic;
    if (!EditorToXml(editorTopic))
        return false;
    if (!mTemplates::ValidateTopic(editorTopic, validated)) {
        dialogs().msgBox(ValidationMessage(editorTopic, validated), Dialogs::Exclamation);
        return false;
    }
    return true;
}

TopicLanguage::Choice frmMain::MergedTopic(const XmlDocument &editorTopic, XmlDocument &stored)
{
    XmlDocument read;
    const XmlNode shown = TopicLanguage::readAgain(m_storedTopic, read, stored);
    const TopicLanguage::Choice choice =
        TopicLanguage::check(shown, stored.documentElement(), editorTopic.documentElement(),
                             mCommon::CurrentLanguage, CurrentTopic.TreeNode()->text());
    if (choice == TopicLanguage::Cancel || choice == TopicLanguage::TakeTheirs)
        return choice;
    // Told by the put itself: no copy of the whole topic to compare with.
    if (!TopicLanguage::put(stored, shown, editorTopic.documentElement(), mCommon::CurrentLanguage))
        return TopicLanguage::Unchanged;
    XmlNode root = stored.documentElement();
    // The translations are to be looked at again.
    for (XmlNode child : root.childNodes())
        if (child.nodeType() == XmlNode::Element && child.localName() == Title
            && child.getAttribute(QStringLiteral("lang")) != mCommon::CurrentLanguage)
            child.setAttribute(QStringLiteral("state"), QString());
    return choice;
}

// The part of the page to rewrite or delete, as the writer sees it; when no
// one part is to blame, what cannot go where, as the validator found it.
QString frmMain::ValidationMessage(const QString &topic, const XmlDocument &document)
{
    const QString problem = TopicProblem::describe(topic);
    if (!problem.isEmpty())
        return TopicProblem::message(problem);
    const QString reason = document.parseError().reason;
    const QString misplaced = TopicProblem::misplaced(reason);
    return QStringLiteral("Topic is not valid! Please rewrite or delete problem part.\r\n\r\n")
           + (misplaced.isEmpty() ? reason : misplaced);
}

} // namespace author
