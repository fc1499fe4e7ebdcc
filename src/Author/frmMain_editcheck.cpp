// The rule at the editor's command boundary: after every editing command,
// drop and paste, the page goes through the conversion and validation of
// Save; a change that would leave a topic Save refuses is undone at once and
// the user is told why. So every topic made with the program's own commands
// can be saved.
#include "Author/frmMain.h"

#include "Author/PageCommand.h"
#include "editor/TopicNormaliser.h"
#include "editor/cHTMLDoc.h"
#include "editor/cXMLDoc.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlPageError.h"
#include "platform/xml/XmlDocument.h"
#include "store/mTemplates.h"

namespace author {

namespace {

const QString ChangeUndone = QStringLiteral("The change was undone: the topic could not have been saved after it.\r\n\r\n");

} // namespace

QString frmMain::ConvertPage(cXMLDoc &xmlDoc)
{
    xmlDoc.setTopicInfo(&CurrentTopic);
    cHTMLDoc htmlDoc;
    htmlDoc.SetDoc(&dEdit->document());
    htmlDoc.setBaseDocURL(dEdit->baseUrl());
    try {
        htmlDoc.Convert(xmlDoc);
    } catch (const HtmlPageError &) {
        throw;
    } catch (const std::exception &failure) {
        return VellumorError::describe(failure);
    }
    return {};
}

QString frmMain::SaveRefusal()
{
    cXMLDoc xmlDoc;
    const QString failure = ConvertPage(xmlDoc);
    if (!failure.isEmpty())
        return failure;
    const QString topic = xmlDoc.xmlOutput();
    XmlDocument validated;
    return mTemplates::ValidateTopic(topic, validated) ? QString() : ValidationMessage(topic, validated);
}

// A topic Save refuses already is the writer's to repair: the commands that
// may do it are not held back. A command that fails half way is checked as
// well before its failure goes on. Each command is one gesture: one undo step
// with its repairs.
void frmMain::EditChecked(const std::function<void()> &Edit)
{
    const HtmlEditControl::Gesture gesture(*dEdit);
    if (TopicReadOnly() || TopicShownPartly || !SaveRefusal().isEmpty()) {
        Edit();
        return;
    }
    const int state = dEdit->keepState();
    try {
        Edit();
    } catch (const HtmlPageError &) {
        throw;
    } catch (...) {
        KeepSaveable(state);
        throw;
    }
    KeepSaveable(state);
}

// Keys that change the page's blocks are checked in the display-changed pass
// after them, their repairs made: what Save would refuse goes back to the page
// before the first of them. A page that Save refused before them as well is
// left as the keys made it: the writer is repairing it.
void frmMain::CheckKeys()
{
    const int state = dEdit->keysToCheck();
    if (!state)
        return;
    const QString refusal = TopicShownPartly ? QString() : SaveRefusal();
    if (refusal.isEmpty()) {
        dEdit->keysChecked(state);
        return;
    }
    const int after = dEdit->returnToState(state);
    if (!SaveRefusal().isEmpty()) {
        dEdit->returnToState(after);
        return;
    }
    dialogs().msgBox(ChangeUndone + refusal, Dialogs::Exclamation);
}

// The repairs of the next display-changed pass count as the command's own.
void frmMain::KeepSaveable(int State)
{
    onPage([this] {
        const HtmlEditControl::Repairs repairs(*dEdit);
        bool afterUndo = false;
        TopicNormaliser(*dEdit).run(afterUndo);
    });
    const QString refusal = SaveRefusal();
    if (refusal.isEmpty())
        return;
    dEdit->returnToState(State);
    dialogs().msgBox(ChangeUndone + refusal, Dialogs::Exclamation);
}

} // namespace author
