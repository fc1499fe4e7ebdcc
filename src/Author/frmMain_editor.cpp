// The editor half of Author's main window: loading a topic into the editing
// control and turning the page back into topic XML.
#include "Author/frmMain.h"

#include "editor/cHTMLDoc.h"
#include "editor/cXMLDoc.h"
#include "editor/mTopicPage.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlPageError.h"
#include "store/mCommon.h"

namespace author {

namespace {

const QString PartlyShownMessage = QStringLiteral(
    "Some elements of this topic are damaged and can not be shown! The topic is shown read-only.");
const QString NotSavedMessage = QStringLiteral(
    "Some elements of this topic could not be shown! Saving it would lose them, so it is not saved.");

} // namespace

QString frmMain::EmptyEditorPage(const QString &anchorColor, const QString &onlineColor, const QString &printColor,
                                 const QString &body)
{
    return mTopicPage::Page(anchorColor, onlineColor, printColor, body);
}

void frmMain::ClearEditor()
{
    TopicShownPartly = false;
    ShowEditorPage(EmptyEditorPage(AnchorColor, OnlineColor, PrintColor), dEdit->browseMode());
    dEdit->waitWhileBusy();
}

// The page is built apart from the editor, which then takes it in one call.
QString frmMain::TopicPage(const XmlDocument &topicDocument)
{
    HtmlDocument page(EmptyEditorPage(AnchorColor, OnlineColor, PrintColor));
    cXMLDoc xmlDoc;
    xmlDoc.SetDOM(topicDocument);
    cHTMLDoc htmlDoc;
    htmlDoc.SetDoc(&page);
    TopicShownPartly = !xmlDoc.StartParsing(htmlDoc);
    // A carriage return in text or a value stays one only as a reference: the
    // page's parser makes a line feed of it. Markup itself holds none.
    return page.html().replace(QLatin1Char('\r'), QLatin1String("&#13;"));
}

void frmMain::XmlToEditor(const XmlDocument &topicDocument)
{
    XmlToEditor(topicDocument, dEdit->browseMode());
}

void frmMain::XmlToEditor(const XmlDocument &topicDocument, bool browse)
{
    SetEditorBaseFolder();
    const QString page = TopicPage(topicDocument);
    // What was left out must not be lost by a later save.
    ShowEditorPage(page, browse || TopicShownPartly);
    dEdit->waitWhileBusy();
    if (TopicShownPartly)
        dialogs().msgBox(PartlyShownMessage, Dialogs::Exclamation);
}

bool frmMain::EditorToXml(QString &result)
{
    result.clear();
    if (TopicShownPartly) {
        dialogs().msgBox(NotSavedMessage, Dialogs::Exclamation);
        return false;
    }
    cXMLDoc xmlDoc;
    // A topic missing what came after a failure must never be saved.
    const QString failure = ConvertPage(xmlDoc);
    if (!failure.isEmpty()) {
        dialogs().msgBox(failure, Dialogs::Critical);
        return false;
    }
    result = xmlDoc.xmlOutput();
    return true;
}

QString frmMain::EditorTempFile()
{
    const QString folder = mCommon::GetTempDir();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("vellumor_temp.html");
}

// The topic is saved by now: a page that does not answer here keeps counting
// as changed, and the save question comes again.
void frmMain::SaveEditorToTemp(const HtmlEditControl::PageText &Page)
{
    const QString file = EditorTempFile();
    m_pageMarkedSaved = false;
    try {
        if (!file.isEmpty())
            m_pageMarkedSaved = dEdit->saveDocument(file, Page);
    } catch (const HtmlPageError &error) {
        qWarning("The editing page was not marked saved: %s", qPrintable(error.description()));
    }
    TopicChanged = false;
    StateChanged = false;
}

void frmMain::ShowEditorPage(const QString &page, bool browse)
{
    dEdit->showPage(page, browse, EditorTempFile());
    TopicChanged = false;
    StateChanged = false;
}

void frmMain::SetEditorBaseFolder()
{
    dEdit->setBaseUrl(CurrentProject.GetProjectFolder());
}

} // namespace author
