// The target language of Translator's main window, the open topic's
// identity and state, and the status bar.
#include "Translator/frmMain.h"

#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusPanel.h"
#include "store/mCommon.h"
#include "store/tree/BookTreePictures.h"

namespace translator {

namespace {

// Reads the target and preview languages out of their combo items, the open topic's id from its
// root element and its state from its target-language title, and carries out a change of target
// language. A pick in cmbLangs only starts a timer, and ChangeTargetLanguage runs when it fires:
// it offers to save the topic, puts the old item back on cancel, then renames tabs, rebuilds the
// target tree if shown and prepares the topic again. SetStatus and UpdateStatus fill status panels
// 1 to 3, where the state "complete" shows as locked.
const QString Complete = QStringLiteral("complete");

// The abbreviation of a language item "Name (abbreviation)": from after
// its last "(" to before its last character.
QString abbreviationOf(const QString &item)
{
    // "German (de)": open is 7 and size 11, so mid(8, 2) gives "de"; with no "(" open is -1 and
    // the whole item but its last character comes back.
    const qsizetype open = item.lastIndexOf(QLatin1Char('('));
    return item.mid(open + 1, item.size() - open - 2);
}

// The padlock beside "locked": the picture after the seven keyed ones.
QIcon lockedPicture()
{
    return BookTreePictures::translatorTree().value(7);
}

} // namespace

QString frmMain::GetTargetLang() const
{
    return abbreviationOf(cmbLangs->currentText());
}

QString frmMain::GetTargetLangName() const
{
    const QString item = cmbLangs->currentText();
    // "German (de)" gives left(6), "German", which drops the space before the parenthesis; an
    // empty item gives an empty name.
    return item.left(item.lastIndexOf(QLatin1Char('(')) - 1);
}

QString frmMain::GetTopicID() const
{
    const XmlNode root = TopicDocument.documentElement();
    // An empty id stands for "no topic open", and callers test for it.
    return !root.isNull() && root.localName() == QLatin1String("topic") ? root.getAttribute(QStringLiteral("id"))
                                                                         : QString();
}

QString frmMain::GetTopicState() const
{
    const XmlNode title = TopicTitle(GetTargetLang());
    // Empty when the topic has no title in the target language, so such a topic is not treated as
    // complete.
    return title.isNull() ? QString() : title.getAttribute(QStringLiteral("state"));
}

void frmMain::cmbLangs_Click()
{
    timChangeLang.start();
}

void frmMain::timChangeLang_Timer()
{
    ChangeTargetLanguage();
}

QString frmMain::PreviewLanguage() const
{
    return abbreviationOf(cmbPrevLangs->currentText());
}

void frmMain::cmbPrevLangs_Click()
{
    ShowPreview(PreviewLanguage(), htmlThird);
}

void frmMain::ChangeTargetLanguage()
{
    const QString language = GetTargetLang();
    // This early return also ends the round started by the cancel branch below: the restored item
    // equals TargetLanguage.
    if (language == TargetLanguage)
        return;
    // The question names the language the topic was edited in.
    QString edited = TargetLanguage;
    bool cancel = false;
    ConfirmSaveTopic(edited, cancel, TopicAfterQuestion::StaysOpen);
    if (cancel) {
        cmbLangs->setCurrentIndex(cmbLangs->findText(LanguageItem(TargetLanguage)));
        // Starts the timer again for the restored item; when it fires, the check above returns at
        // once.
        cmbLangs_Click();
        return;
    }
    TargetLanguage = language;
    // Cleared so that the next retitle in the new language records its own title before the
    // change.
    TitleBeforeChange.clear();
    const QString name = GetTargetLangName();
    if (!name.isEmpty()) {
        tabBook->setTabText(1, name);
        tabOther->setTabText(0, name);
        // The table of contents widens for a longer caption.
        Form_Resize();
    }
    // The target tree is rebuilt only while its tab is shown and it was built for another
    // language; the SyncExpanded calls bracket the rebuild.
    if (tabBook->currentIndex() == 1 && TargetTreeLanguage != language) {
        SyncExpanded(false);
        BuildBookTree(language, true);
        SyncExpanded(true);
        trvOther->setFocus();
    }
    if (!GetTopicID().isEmpty()) {
        PrepareTopic();
        // Any other state, including the empty one of an untitled topic, leaves the topic
        // editable.
        if (GetTopicState() != Complete) {
            EnableEditing();
        } else {
            DisableEditing();
            EnableBrowsing();
        }
    }
    if (tabOther->currentIndex() == 1) {
        // The boxes are written into the topic first, so the preview shows what was typed.
        StoreBoxes();
        ShowPreview(GetTargetLang(), htmlOther);
    }
}

void frmMain::SetStatus(const QString &text1, const QString &state, const QString &text3)
{
    sbrStatus->Panels(1)->setText(text1);
    // Panel 2 is cleared first so that a locked mark from the previous topic does not stay.
    sbrStatus->Panels(2)->setText(QString());
    sbrStatus->Panels(2)->setPicture(QIcon());
    if (state == Complete) {
        sbrStatus->Panels(2)->setText(QStringLiteral("locked"));
        sbrStatus->Panels(2)->setPicture(lockedPicture());
    }
    sbrStatus->Panels(3)->setText(text3);
}

void frmMain::UpdateStatus()
{
    const QString id = GetTopicID();
    if (id.isEmpty()) {
        SetStatus(QStringLiteral("Ready"), {}, QStringLiteral("Last Change"));
        // Set after SetStatus, which would otherwise clear this heading.
        sbrStatus->Panels(2)->setText(QStringLiteral("State"));
        return;
    }
    // The node comes from the tree whose tab is shown; with no node the first panel shows only "
    // (de)" for language "de".
    const TreeNode *node = NodeByKey(tabBook->currentIndex() == 1 ? *trvOther : *trvEnglish, id);
    const XmlNode title = TopicTitle(GetTargetLang());
    SetStatus((node ? node->FullPath() : QString()) + QStringLiteral(" (") + GetTargetLang() + QStringLiteral(")"),
              title.isNull() ? QString() : title.getAttribute(QStringLiteral("state")),
              title.isNull() ? QString() : title.getAttribute(QStringLiteral("stamp")));
}

} // namespace translator
