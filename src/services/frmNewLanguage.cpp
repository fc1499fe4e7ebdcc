#include "services/frmNewLanguage.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/MessageText.h"
#include "platform/error/VellumorError.h"
#include "platform/fs/FileReplace.h"
#include "platform/ui/FormPlacement.h"
#include "store/StagedRewrite.h"
#include "store/StoreError.h"
#include "store/cBookFile.h"
#include "store/cProject.h"
#include "store/cSAXAddLanguage.h"
#include "store/cStack.h"
#include "store/mCommon.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>

namespace {

const QString NotAddedMessage = QStringLiteral("Error! Language was not added!");

void tell(const QString &text, int icon = Dialogs::Exclamation)
{
    dialogs().msgBox(text, Dialogs::OKOnly | icon);
}

// Whether folder is there, made where it is missing as the project folder
// is, so the project's group may fill it too; errno says why not.
bool folderThere(const QString &folder, const QString &projectFolder)
{
    return QFileInfo::exists(folder) || FileReplace::makeFolder(folder, projectFolder);
}

} // namespace

frmNewLanguage::frmNewLanguage(QWidget *owner)
    : FirstShowDialog(owner)
{
    setupUi(this);
    // Shown, not edited: in the colour of the buttons.
    QPalette palette = txtAbrev->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    txtAbrev->setPalette(palette);
    connect(cmbLangs, &QComboBox::activated, this, &frmNewLanguage::cmbLangs_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmNewLanguage::cmdAdd_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmNewLanguage::cmdCancel_Click);
}

void frmNewLanguage::SetProject(cProject &project)
{
    m_project = &project;
}

void frmNewLanguage::firstShown()
{
    Form_Load();
    Form_Activate();
}

void frmNewLanguage::Form_Load()
{
    FormPlacement::placeOver(*this, parentWidget(), 1.0 / 3, 1.0 / 3);
}

void frmNewLanguage::Form_Activate()
{
    cStack languages;
    m_project->getLanguages(languages);
    while (languages.Count() > 0) {
        const QString abbreviation = languages.Pop();
        lstExisting->addItem(m_project->getLanguageName(abbreviation) + QStringLiteral(" (") + abbreviation
                             + QLatin1Char(')'));
    }
    const QString path = LanguageList::path();
    if (!QFileInfo::exists(path)) {
        tell(LanguageList::MissingMessage);
        return;
    }
    LoadLanguageList(path, cmbLangs);
}

// The names in the order of a sorted list box: letter case aside, and the
// file's order among equal names.
void frmNewLanguage::LoadLanguageList(const QString &path, QComboBox *combo)
{
    if (!m_list.Load(path)) {
        tell(LanguageList::DamagedMessage);
        return;
    }
    QStringList names = m_list.names();
    std::stable_sort(names.begin(), names.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    combo->addItems(names);
    combo->setCurrentIndex(-1);
}

// A name whose entry has no abbreviation empties the box, so that Add
// refuses it rather than adding it under the code chosen before.
void frmNewLanguage::cmbLangs_Click(int index)
{
    txtAbrev->setText(m_list.abbreviation(cmbLangs->itemText(index)));
}

void frmNewLanguage::cmdAdd_Click()
{
    const QString name = cmbLangs->currentText();
    const QString abbreviation = txtAbrev->text();
    if (name.isEmpty() || abbreviation.isEmpty()) {
        tell(QStringLiteral("Language is not specified!"));
        return;
    }
    const QString duplicate = Duplicate(name, abbreviation);
    if (!duplicate.isEmpty()) {
        tell(duplicate);
        return;
    }
    if (dialogs().msgBox(QStringLiteral("You are going to add ") + name
                             + QStringLiteral(" language to the book. Are you sure?"),
                         Dialogs::YesNo | Dialogs::Exclamation)
        != Dialogs::Yes)
        return;
    AddLanguage(name, abbreviation);
    accept();
}

void frmNewLanguage::cmdCancel_Click()
{
    reject();
}

// Names from the last language back to the main one, abbreviations from the
// main language on, compared in pairs.
QString frmNewLanguage::Duplicate(const QString &name, const QString &abbreviation) const
{
    cStack names;
    cStack abbreviations;
    m_project->getAllLanguageNames(names);
    m_project->getLanguages(abbreviations);
    while (names.Count() > 0 || abbreviations.Count() > 0) {
        if (names.Pop() == name)
            return QStringLiteral("Language name already exists!");
        if (abbreviations.Pop() == abbreviation)
            return QStringLiteral("Language abbreviation already exists!");
    }
    return {};
}

// Everything that can fail without harm comes first: room for the language,
// its folder name, the book file and every chapter file rewritten beside
// itself. Only then does the project change. What went wrong is told once
// the project's locks are let go.
void frmNewLanguage::AddLanguage(const QString &name, const QString &abbreviation)
{
    const QString projectFile = m_project->GetProjectFile();
    if (!mCommon::HasFreeSpace(projectFile)) {
        tell(mCommon::FreeSpaceMessage(projectFile));
        return;
    }
    try {
        m_project->CheckLanguageRoom();
        cProject::CheckName(abbreviation);
    } catch (const VellumorError &refusal) {
        tell(refusal.description());
        return;
    }
    const QString images = m_project->GetProjectFolder() + QStringLiteral("img");
    // A failure changes nothing: the "img" folder made for this language goes
    // again, after the change has removed its staged folder, when still empty.
    auto takeBackImages = qScopeGuard([images, made = !QFileInfo::exists(images)] {
        if (made)
            QDir().rmdir(images);
    });
    try {
        AddToFiles(name, abbreviation, images);
        takeBackImages.dismiss();
    } catch (const VellumorError &error) {
        if (error.number() == StoreError::Refused)
            tell(error.description());
        else
            tell(MessageText::unchanged(NotAddedMessage, error.description()), Dialogs::Critical);
    }
}

void frmNewLanguage::AddToFiles(const QString &name, const QString &abbreviation, const QString &images)
{
    // The chapter files, the project file and the book file change together,
    // as they are now: the languages and chapters are read under the change's locks.
    StagedRewrite change(m_project->GetProjectFile(), QStringLiteral("Adding the language \"%1\"").arg(name));
    m_project->JoinChange(change);
    change.capture(m_project->getBookFile());
    if (const QString duplicate = Duplicate(name, abbreviation); !duplicate.isEmpty())
        throw StoreError(StoreError::Refused, duplicate);
    // A new image folder is the change's first step: a change finished
    // after a crash has it, one undone or cut short leaves none.
    const QString imageFolder = images + QLatin1Char('/') + abbreviation;
    if (!QFileInfo::exists(imageFolder)
        && (!folderThere(images, m_project->GetProjectFolder()) || change.stageFolder(imageFolder).isEmpty())) {
        // Read before anything else can set it.
        const QString why = qt_error_string(errno);
        throw StoreError(StoreError::FileError, QStringLiteral("Can not create the image folder \"%1\": %2").arg(imageFolder, why));
    }
    cBookFile book;
    if (!book.Load(m_project->getBookFile(), m_project->GetProjectFile()))
        throw StoreError(StoreError::ParseErrorShown, QString());
    QString reason;
    if (!StageChapterFiles(change, abbreviation, &reason))
        throw StoreError(StoreError::FileError, reason);
    m_project->InsertLanguage(name, abbreviation);
    book.addLangTitle(abbreviation);
    if (!change.commit())
        throw StoreError(StoreError::FileError, change.errorString());
}

bool frmNewLanguage::StageChapterFiles(StagedRewrite &staged, const QString &abbreviation, QString *error)
{
    cSAXAddLanguage filter;
    filter.Lang(abbreviation);
    cStack files;
    m_project->getChapterFiles(files);
    while (files.Count() > 0) {
        if (staged.stage(files.Pop(), filter) != WorkFile::Staged) {
            *error = staged.errorString();
            return false;
        }
    }
    return true;
}
