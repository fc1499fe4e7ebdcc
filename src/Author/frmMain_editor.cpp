// The editor half of Author's main window: loading a topic into the editing
// control and turning the page back into topic XML.
#include "Author/frmMain.h"

#include "editor/cHTMLDoc.h"
#include "editor/cXMLDoc.h"
#include "editor/mTopicPage.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "store/mCommon.h"

namespace author {

namespace {

const QString PartlyShownMessage = QStringLiteral(
    "Some elements of this topic are damaged and can not be shown! The topic is shown read-only.");
const QString NotSavedMessage = QStringLiteral(
    "Some elements of this topic could not be shown! Saving it would lose them, so it is not saved.");

} // namespace

QString frmMain::EmptyEditorPage(const QString &anchorColor, const QString &onlineColor, const QString &printColor)
{
    return mTopicPage::Page(anchorColor, onlineColor, printColor);
}

void frmMain::ClearEditor()
{
    dEdit->setDocumentHtml(EmptyEditorPage(AnchorColor, OnlineColor, PrintColor));
    dEdit->waitWhileBusy();
    TopicShownPartly = false;
    SaveEditorToTemp();
}

void frmMain::XmlToEditor(const XmlDocument &topicDocument)
{
    ClearEditor();
    SetEditorBaseFolder();
    cXMLDoc xmlDoc;
    xmlDoc.SetDOM(topicDocument);
    dEdit->waitWhileBusy();
    cHTMLDoc htmlDoc;
    htmlDoc.SetDoc(&dEdit->document());
    TopicShownPartly = !xmlDoc.StartParsing(htmlDoc);
    if (TopicShownPartly) {
        // What was left out must not be lost by a later save.
        dEdit->setBrowseMode(true);
        dialogs().msgBox(PartlyShownMessage, Dialogs::Exclamation);
    }
    SaveEditorToTemp();
}

bool frmMain::EditorToXml(QString &result)
{
    result.clear();
    if (TopicShownPartly) {
        dialogs().msgBox(NotSavedMessage, Dialogs::Exclamation);
        return false;
    }
    cXMLDoc xmlDoc;
    xmlDoc.setTopicInfo(&CurrentTopic);
    cHTMLDoc htmlDoc;
    htmlDoc.SetDoc(&dEdit->document());
    htmlDoc.setBaseDocURL(dEdit->baseUrl());
    if (!htmlDoc.StartParsing(xmlDoc))
        return false;
    result = xmlDoc.xmlOutput();
    return true;
}

void frmMain::SaveEditorToTemp()
{
    const QString folder = mCommon::GetTempDir();
    if (!folder.isEmpty())
        dEdit->saveDocument(folder + QStringLiteral("vellumor_temp.html"));
    TopicChanged = false;
    StateChanged = false;
}

void frmMain::SetEditorBaseFolder()
{
    dEdit->setBaseUrl(CurrentProject.GetProjectFolder());
}

} // namespace author
