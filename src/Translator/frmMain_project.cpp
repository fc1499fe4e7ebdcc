// Opening and closing projects in Translator's main window under the
// project file's in-use marker (its write bits), the language boxes, the
// save question and the two pane switches.
#include "Translator/frmMain.h"

#include "Translator/BilingualView.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/sys/ProgramProfile.h"
#include "store/mCommon.h"


namespace translator {

namespace {

// OpenProject sets the window title to this plus " - " and the path; CloseProject sets it back to
// this alone.
const QString Caption = QStringLiteral("Vellumor Translator");

} // namespace

void frmMain::OpenProjectDialog(const QString &initialFolder)
{
    QString language;
    bool cancel = false;
    // A cancelled save question stops the open before the file dialog appears, so unsaved edits
    // are kept.
    ConfirmSaveTopic(language, cancel);
    if (cancel)
        return;
    Dialogs::FileRequest request;
    // The entries alternate between a description and its pattern, separated by "|".
    request.filter = QStringLiteral("Vellumor project files (*.vlp)|*.vlp|All files (*.*)|*.*");
    request.folder = initialFolder;
    const QString path = dialogs().openFile(request);
    // An empty path means the file dialog was closed without a choice, and the current project
    // stays open.
    if (!path.isEmpty())
        OpenProject(path);
}

void frmMain::mnuOpen_Click()
{
    OpenProjectDialog({});
}

void frmMain::OpenProject(const QString &path)
{
    if (path.isEmpty())
        return;
    // This check comes before CloseProject, so a refused path leaves the current project open.
    if (!mCommon::MayOpenProject(path))
        return;
    CloseProject();
    m_watch.follow(path);
    m_watch.seeProject();
    // A failure here leaves a fresh empty project with the watch stopped and every command off.
    if (!CurrentProject->Load(path) || !mCommon::TakeProject(path, ProgramProfile::translator().title)) {
        // No project is open now, nor one to release: its commands go off with it.
        m_watch.stop();
        CurrentProject = std::make_unique<cProject>(ProgramProfile::translator());
        DisableAll();
        return;
    }
    // The main language is set before the trees and the language boxes are built, because
    // OpeningTargetLanguage and ListLanguages compare against it.
    mCommon::CurrentLanguage = CurrentProject->GetMainLangAbbrev();
    m_watch.seeBook(ProjectWatch::bookFiles(*CurrentProject));
    // A book that cannot be read whole leaves no half-shown project behind.
    const QStringList languages = CurrentProject->languageList();
    if (!BuildBookTrees(OpeningTargetLanguage(languages))) {
        AbandonOpen();
        return;
    }
    FillLanguages(languages);
    const QString mainName = CurrentProject->getLanguageName(mCommon::CurrentLanguage);
    tabBook->setTabText(0, mainName);
    tabBook->setTabText(1, mainName);
    tabEnglish->setTabText(0, mainName);
    Form_Resize();
    EnableProject();
    SetPreviewBase();
    View->ProjectFolder = CurrentProject->GetProjectFolder();
    setWindowTitle(Caption + QStringLiteral(" - ") + path);
    PopupNode = nullptr;
    SetStatus(QStringLiteral("Ready"), QStringLiteral("State"), QStringLiteral("Last Change"));
}

// Releases what OpenProject had taken and switches every command off.
void frmMain::AbandonOpen()
{
    CloseProject();
    DisableAll();
}

void frmMain::CloseProject()
{
    m_watch.stop();
    m_deletedTopic.clear();
    // The project file is released only when the current project has a file path.
    if (!CurrentProject->GetProjectFile().isEmpty())
        mCommon::ReleaseProject(CurrentProject->GetProjectFile());
    TextNodeMap.clear();
    TopicDocument = XmlDocument();
    CurrentProject = std::make_unique<cProject>(ProgramProfile::translator());
    TargetLanguage.clear();
    mCommon::CurrentLanguage.clear();
    TitleBeforeChange.clear();
    PopupNode = nullptr;
    // The caption names no project that is not open.
    setWindowTitle(Caption);
    ClearBoxes();
    for (HtmlEditControl *preview : {htmlEnglish, htmlOther, htmlThird})
        ShowMessagePage({}, preview);
    trvEnglish->Clear();
    trvOther->Clear();
    tabBook->setCurrentIndex(0);
    ForgetDeletedItems();
    scbPicture->hide();
    scbMain->setMaximum(0);
}

QString frmMain::LanguageItem(const QString &abbreviation) const
{
    // For example, the abbreviation "de" with the name "Deutsch" gives "Deutsch (de)".
    return CurrentProject->getLanguageName(abbreviation) + QStringLiteral(" (") + abbreviation + QStringLiteral(")");
}

QString frmMain::OpeningTargetLanguage(const QStringList &languages)
{
    // Returns the first language that is not the main one: ["en","de","fr"] with main "en" gives
    // "de". When only the main language is listed, the main language is returned.
    for (const QString &language : languages)
        if (language != mCommon::CurrentLanguage)
            return language;
    return mCommon::CurrentLanguage;
}

// Both boxes get the same items in list order. main becomes the main language's index, or -1 when
// it is not in the list: ["de","en"] with main "en" gives 1.
void frmMain::ListLanguages(const QStringList &languages, int &main)
{
    cmbLangs->clear();
    cmbPrevLangs->clear();
    main = -1;
    for (const QString &abbreviation : languages) {
        const QString item = LanguageItem(abbreviation);
        cmbLangs->addItem(item);
        cmbPrevLangs->addItem(item);
        if (abbreviation == mCommon::CurrentLanguage)
            main = cmbLangs->count() - 1;
    }
}

void frmMain::FillLanguages(const QStringList &languages)
{
    int main = -1;
    ListLanguages(languages, main);
    TargetLanguage.clear();
    // With no main language in the list, nothing is selected and neither box's handler runs.
    if (main < 0)
        return;
    // A project is opened to be translated (OpeningTargetLanguage). The
    // reference preview shows the main language.
    cmbLangs->setCurrentIndex(int(languages.indexOf(OpeningTargetLanguage(languages))));
    cmbPrevLangs->setCurrentIndex(main);
    // The selection counts as a choice in both boxes.
    cmbLangs_Click();
    cmbPrevLangs_Click();
}

void frmMain::SetPreviewBase()
{
    htmlEnglish->setBaseUrl(CurrentProject->GetProjectFolder());
    htmlOther->setBaseUrl(CurrentProject->GetProjectFolder());
}

XmlNode frmMain::TopicTitle(const QString &language) const
{
    const XmlNode root = TopicDocument.documentElement();
    // Returns a null node when no topic is loaded or the root element is not a topic.
    if (root.isNull() || root.localName() != QLatin1String("topic"))
        return {};
    return TopicLanguage::title(root, language);
}

void frmMain::ConfirmSaveTopic(QString &language, bool &cancel, TopicAfterQuestion after)
{
    // There is no question when no topic is loaded or nothing has changed. An empty language means
    // the target language.
    cancel = false;
    if (TopicDocument.documentElement().isNull() || !(TopicChanged || StateChanged))
        return;
    if (language.isEmpty())
        language = GetTargetLang();
    const XmlNode title = TopicTitle(language);
    const int answer =
        dialogs().msgBox(QStringLiteral("Topic \"") + (title.isNull() ? QString() : title.text()) + QStringLiteral("\" (")
                             + language + QStringLiteral(") has been changed. Save?"),
                         Dialogs::YesNoCancel | Dialogs::Exclamation);
    if (answer == Dialogs::Cancel) {
        cancel = true;
    } else if (answer == Dialogs::Yes) {
        // A save that did not happen counts as Cancel, so the caller does not drop the edits.
        cancel = !SaveTopic(language);
    } else {
        TreeNode *node = NodeByKey(*trvOther, GetTopicID());
        if (StateChanged && node)
            SetTopicPictures(node, node->Image() != ProgramProfile::translator().treePictures.topicComplete);
        // A non-empty TitleBeforeChange marks an unsaved retitle. The target node gets back its
        // old text and its untranslated flag, and the source node gets the old text only when the
        // main language was edited.
        if (!TitleBeforeChange.isEmpty()) {
            if (node) {
                node->setText(TitleBeforeChange);
                node->setUntranslated(UntitledBeforeChange);
            }
            TreeNode *source = NodeByKey(*trvEnglish, GetTopicID());
            if (language == mCommon::CurrentLanguage && source)
                source->setText(TitleBeforeChange);
        }
        // The declined title and Lock state are still in the topic's
        // document: a topic that stays on view is read again from its file.
        if (after == TopicAfterQuestion::StaysOpen)
            ReloadTopic();
    }
}

void frmMain::FlipPane(bool &shown, const QString &key, const QString &hideTip, const QString &showTip)
{
    // The tooltip names the next action: with the pane shown, it offers to hide it. Form_Resize
    // then lays out the panes again.
    shown = !shown;
    QAction *button = Button(key);
    button->setChecked(shown);
    button->setToolTip(shown ? hideTip : showTip);
    Form_Resize();
}

void frmMain::ToggleToC()
{
    FlipPane(ShowToC, QStringLiteral("ShowToC"), QStringLiteral("Hide ToC"), QStringLiteral("Show ToC"));
}

void frmMain::ToggleOriginal()
{
    FlipPane(ShowOriginal, QStringLiteral("ShowEnglish"), QStringLiteral("Hide Original"), QStringLiteral("Show Original"));
}

void frmMain::ShowHelp()
{
    // The window's id is passed so that help opens for this window.
    mCommon::ShowHelp(winId());
}

} // namespace translator
