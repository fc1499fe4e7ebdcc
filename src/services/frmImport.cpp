/*
 * Runs the import dialog when it is first activated, in one of two modes chosen by the profile.
 * Without language import, it asks for a package and a folder, extracts the package and hands the
 * folder back through the string given to DestinationFolder. With language import, ChooseProject
 * loads into SelectedProject a copy whose lock matches the open project, and both books' trees are
 * built. cmdImport_Click then stages the chosen language's checked units, and the title if the
 * root is checked, in one StagedRewrite finished by the importer's Commit. The inherited progress
 * bar and the wait panel track extraction and import.
 */
#include "services/frmImport.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/MessageText.h"
#include "platform/error/VellumorError.h"
#include "platform/fs/FileAttributes.h"
#include "platform/sys/ProgramProfile.h"
#include "platform/ui/UserState.h"
#include "platform/zip/ZipArchive.h"
#include "services/cSAXLanguageImporter.h"
#include "store/StagedRewrite.h"
#include "store/StoreError.h"
#include "store/cBook.h"
#include "store/cBookFile.h"
#include "store/cStack.h"
#include "store/cString.h"
#include "store/mCommon.h"
#include "store/tree/BookTreePictures.h"
#include "store/tree/cSAXTreeBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>

namespace {

// Every message is OK-only; the icon is a warning unless the caller passes another.
void tell(const QString &text, int icon = Dialogs::Exclamation)
{
    dialogs().msgBox(text, Dialogs::OKOnly | icon);
}

const QString NoFolder = QStringLiteral("No folder for extracting was selected!");
const QString FolderTitle = QStringLiteral("Select destination folder for extracted project");
// Both modes share this key, so choosing a package or a project starts in the folder last picked.
const QString ImportFolderKey = QStringLiteral("import");
const QString NotExported = QStringLiteral("Selected project was not exported from current project! It is not possible to import "
                                           "language from selected project!");
const QString NoSuchLanguage = QStringLiteral("Selected language does not exist in current project!");

} // namespace

frmImport::frmImport(const ProgramProfile &profile, QWidget *owner)
    : ArchiveRunDialog(owner)
    , m_profile(profile)
{
    setupUi(this);
    setWindowTitle(profile.importCaption);
    if (!profile.importsLanguages) {
        // Only the wait panel: the package is extracted, nothing imported.
        for (QWidget *part : std::initializer_list<QWidget *>{Label1, Label2, Label3, trvOld, trvNew, cmbLangs, cmdImport, cmdCancel})
            part->hide();
        picWait->show();
        resize(360, 90);
    }
    // Both trees use the same pictures; only the copy's tree takes check boxes, and the open
    // project's tree is for viewing.
    trvOld->setImageList(BookTreePictures::mainTree());
    trvNew->setImageList(BookTreePictures::mainTree());
    trvNew->setCheckBoxes(true);
    connect(cmdImport, &QPushButton::clicked, this, &frmImport::cmdImport_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmImport::cmdCancel_Click);
    // itemChanged fires on any change to an item; the handler reapplies that item's check state to
    // its whole subtree.
    connect(trvNew, &QTreeWidget::itemChanged, this, &frmImport::trvNew_NodeCheck);
}

void frmImport::SetProject(cProject &project)
{
    m_project = &project;
}

void frmImport::DestinationFolder(cString &folder)
{
    m_folder = &folder;
}

void frmImport::Form_Activate()
{
    if (!m_profile.importsLanguages) {
        ExtractProject();
        return;
    }
    // A book that cannot be read has been reported by the reader.
    if (!ChooseProject() || !BuildBookTree(*trvOld, m_project->getBookFile())
        || !BuildBookTree(*trvNew, SelectedProject.getBookFile())) {
        reject();
        return;
    }
    // The copy starts fully checked, so by default everything is imported.
    if (QTreeWidgetItem *book = trvNew->topLevelItem(0))
        CheckChildren(book, true);
    FillLanguages();
}

void frmImport::ExtractProject()
{
    // Cleared first, so every early return leaves "" in the caller's string.
    if (m_folder)
        m_folder->setValue(QString());
    Dialogs::FileRequest request;
    request.filter = QStringLiteral("ZIP file (*.zip)|*.zip|All files (*.*)|*.*");
    request.folder = UserState::startFolder(ImportFolderKey, QString());
    const QString package = dialogs().openFile(request);
    if (package.isEmpty()) {
        reject();
        return;
    }
    // Remembered before the existence check, so even a path that turns out missing sets the next
    // start folder.
    UserState::rememberFolder(ImportFolderKey, package);
    if (!QFile::exists(package)) {
        tell(MessageText::fileDoesNotExist(package));
        reject();
        return;
    }
    const QString folder = dialogs().browseFolder(FolderTitle);
    if (folder.isEmpty()) {
        tell(NoFolder);
        reject();
        return;
    }
    // Repaints before the blocking extraction so the dialog is drawn meanwhile.
    repaint();
    if (!ExtractPackage(package, folder)) {
        reject();
        return;
    }
    if (m_folder)
        m_folder->setValue(folder);
    accept();
}

bool frmImport::ChooseProject()
{
    Dialogs::FileRequest request;
    request.title = QStringLiteral("Open project to import from");
    request.filter = QStringLiteral("Vellumor and ZIP files (*.vlp, *.zip)|*.vlp;*.zip|All files (*.*)|*.*");
    // Beside the open project, where an export usually went, unless the user last looked elsewhere.
    request.folder = UserState::startFolder(ImportFolderKey, m_project ? QFileInfo(m_project->GetProjectFile()).absolutePath() : QString());
    // The loop repeats only when a package holds zero or several project files. The file dialog
    // then reopens in the extraction folder with the first project file preselected, or with no
    // name when there is none.
    for (;;) {
        const QString file = dialogs().openFile(request);
        if (file.isEmpty())
            return false;
        UserState::rememberFolder(ImportFolderKey, file);
        // Any suffix other than zip, in any case, is taken as a project file.
        if (QFileInfo(file).suffix().toLower() != QLatin1String("zip"))
            return AcceptProject(file);
        if (!QFile::exists(file)) {
            tell(MessageText::fileDoesNotExist(file));
            return false;
        }
        const QString folder = dialogs().browseFolder(FolderTitle);
        if (folder.isEmpty()) {
            tell(NoFolder);
            return false;
        }
        ShowWait(QStringLiteral("Extracting files. Please wait."));
        QStringList projectFiles;
        const bool extracted = ExtractPackage(file, folder, &projectFiles);
        HideWait();
        if (!extracted)
            return false;
        // The package's one project file is the one to import from; of
        // several, the user picks one with the first offered.
        if (projectFiles.size() == 1)
            return AcceptProject(projectFiles.constFirst());
        request.folder = folder;
        request.fileName = projectFiles.value(0);
    }
}

bool frmImport::AcceptProject(const QString &file)
{
    if (!QFile::exists(file)) {
        tell(MessageText::fileDoesNotExist(file));
        return false;
    }
    if (FileAttributes::isReadOnly(file)) {
        tell(QStringLiteral("File is already opened by another application!"));
        return false;
    }
    // The paths are compared as typed and then canonically, so another spelling or a symbolic link
    // to the open project is still refused.
    if (file == m_project->GetProjectFile()
        || QFileInfo(file).canonicalFilePath() == QFileInfo(m_project->GetProjectFile()).canonicalFilePath()) {
        tell(QStringLiteral("Current project was selected!"));
        return false;
    }
    if (!SelectedProject.Load(file))
        return false;
    // Matching lock IDs tie the copy to this project's export.
    if (SelectedProject.GetLockID() != m_project->GetLockID()) {
        tell(NotExported);
        return false;
    }
    return true;
}

bool frmImport::ExtractPackage(const QString &package, const QString &folder, QStringList *projectFiles)
{
    ZipArchive archive(package);
    QList<ZipEntry> entries;
    QStringList existing;
    // The whole package is checked before anything is written; a refusal names the entry.
    if (!archive.list(entries) || !archive.check(folder, &existing)) {
        tell(archive.errorString(), Dialogs::Critical);
        return false;
    }
    if (entries.isEmpty()) {
        tell(QStringLiteral("The package \"%1\" holds no files! Nothing was extracted.").arg(package));
        return false;
    }
    // This refusal comes before the overwrite question, so the open project's files stay protected
    // whatever the user would answer.
    if (HoldsOpenProjectFile(existing)) {
        tell(QStringLiteral("The package holds files of the project that is open! Nothing was extracted."));
        return false;
    }
    // DefaultButton2 makes No the default answer.
    if (!existing.isEmpty()
        && dialogs().msgBox(QStringLiteral("%1 files in the selected folder will be overwritten. Continue?").arg(existing.size()),
                            Dialogs::YesNo | Dialogs::Exclamation | Dialogs::DefaultButton2)
               != Dialogs::Yes)
        return false;
    // One progress step per entry, folder entries included.
    InitProgressBar(int(entries.size()));
    const bool extracted = archive.extract(folder, ZipArchive::Overwrite::Replace, Stepping());
    if (!extracted)
        tell(archive.errorString(), Dialogs::Critical);
    // Paths are collected only after a successful extraction; folder entries are skipped, and the
    // suffix test ignores case, so "BOOK.VLP" counts.
    if (extracted && projectFiles)
        for (const ZipEntry &entry : std::as_const(entries))
            if (!entry.folder && entry.name.endsWith(QStringLiteral(".vlp"), Qt::CaseInsensitive))
                *projectFiles << QDir(folder).filePath(entry.name);
    return extracted;
}

bool frmImport::HoldsOpenProjectFile(const QStringList &files) const
{
    // With no open project file there is nothing to protect.
    if (!m_project || m_project->GetProjectFile().isEmpty())
        return false;
    const QString projectFile = QFileInfo(m_project->GetProjectFile()).canonicalFilePath();
    // The trailing slash keeps a sibling such as "/proj2" from counting as inside "/proj".
    const QString projectFolder = QFileInfo(m_project->GetProjectFolder()).canonicalFilePath() + QLatin1Char('/');
    for (const QString &file : files) {
        const QString path = QFileInfo(file).canonicalFilePath();
        if (path == projectFile || path.startsWith(projectFolder))
            return true;
    }
    return false;
}

bool frmImport::BuildBookTree(TreeView &tree, const QString &bookFile)
{
    // A missing book file is not an error: the tree stays empty and the result is true. Only a
    // failed parse of an existing file returns false.
    if (QFileInfo::exists(bookFile) && !cSAXTreeBuilder::BuildMainTree(tree, bookFile))
        return false;
    tree.expandAll();
    return true;
}

void frmImport::trvNew_NodeCheck(QTreeWidgetItem *node)
{
    CheckChildren(node, node->checkState(0) == Qt::Checked);
}

// The node and its whole subtree; the tree reports none of these changes.
void frmImport::CheckChildren(QTreeWidgetItem *node, bool checked)
{
    // Blocks itemChanged, so each setChecked does not call back into trvNew_NodeCheck. Nested
    // blockers from the recursion each restore the previous state on exit.
    const QSignalBlocker blocker(trvNew);
    static_cast<TreeNode *>(node)->setChecked(checked);
    for (int i = 0; i < node->childCount(); ++i)
        CheckChildren(node->child(i), checked);
}

void frmImport::FillLanguages()
{
    cStack languages;
    SelectedProject.getLanguages(languages);
    while (languages.Count() > 0) {
        const QString abbreviation = languages.Pop();
        // The "Name (abbreviation)" form is parsed back by LanguageToImport. The name comes from
        // the open project, so a language it lacks shows as " (xx)".
        cmbLangs->addItem(m_project->getLanguageName(abbreviation) + QStringLiteral(" (") + abbreviation + QLatin1Char(')'));
    }
    // The user names the language: Import never takes one by default.
    cmbLangs->setCurrentIndex(-1);
}

void frmImport::cmdCancel_Click()
{
    reject();
}

void frmImport::cmdImport_Click()
{
    const QString abbreviation = LanguageToImport();
    if (abbreviation.isEmpty())
        return;
    try {
        ImportLanguage(abbreviation);
    } catch (const VellumorError &error) {
        HideWait();
        // Refused errors carry a finished message; any other error is wrapped with a general
        // failure line.
        if (error.number() == StoreError::Refused)
            tell(MessageText::unchanged(error.description(), QString()));
        else // The reason names the file that could not be read or written.
            tell(MessageText::unchanged(QStringLiteral("Error! Import was not successful!"), error.description()), Dialogs::Critical);
        return;
    }
    tell(QStringLiteral("Import was successfull!"));
    accept();
}

QString frmImport::LanguageToImport()
{
    const QString language = cmbLangs->currentText();
    if (language.isEmpty()) {
        tell(QStringLiteral("No language was selected!"));
        return {};
    }
    int checked = 0;
    // Each checked node adds one, the book root included, so the count also covers the title step.
    for (QTreeWidgetItemIterator it(trvNew); *it; ++it)
        checked += static_cast<TreeNode *>(*it)->Checked();
    if (checked == 0) {
        tell(QStringLiteral("Nothing to import was selected!"));
        return {};
    }
    if (!mCommon::HasFreeSpace(m_project->GetProjectFile())) {
        tell(mCommon::FreeSpaceMessage(m_project->GetProjectFile()));
        return {};
    }
    // The range is one step per checked node; the importer and ImportBookTitle each advance it.
    InitProgressBar(checked);
    // For example, "German (de)": lastIndexOf gives 7, mid(8) gives "de)" and chopped(1) gives
    // "de". Using the last '(' keeps names such as "Chinese (Simplified) (zh)" working.
    const QString abbreviation = language.mid(language.lastIndexOf(QLatin1Char('(')) + 1).chopped(1);
    // The combo lists the selected project's languages, so a language unknown to the open project
    // is refused here.
    if (m_project->getLanguageName(abbreviation).isEmpty()) {
        tell(NoSuchLanguage);
        return {};
    }
    return abbreviation;
}

// Every chapter file, the book title and the project file's chapter list
// are staged first, and change together in one commit. The lock and the
// language are those of the project file now, under the change's lock.
void frmImport::ImportLanguage(const QString &abbreviation)
{
    ShowWait(QStringLiteral("Importing. Please wait."));
    StagedRewrite change(m_project->GetProjectFile(),
                         QStringLiteral("Import of the language \"%1\"").arg(m_project->getLanguageName(abbreviation)));
    // The lock the window knew is taken before JoinChange, which reads the project file again
    // under the change's lock.
    const QString lockShown = m_project->GetLockID();
    m_project->JoinChange(change);
    if (SelectedProject.GetLockID() != m_project->GetLockID())
        throw StoreError(StoreError::Refused, LockRefusal(lockShown));
    if (m_project->getLanguageName(abbreviation).isEmpty())
        throw StoreError(StoreError::Refused, NoSuchLanguage);
    // The book file joins the change, so the title written by ImportBookTitle commits with the
    // chapters.
    change.capture(m_project->getBookFile());
    cSAXLanguageImporter importer;
    importer.Change(change);
    importer.Language(abbreviation);
    importer.NewTree(*trvNew);
    importer.OldTree(*trvOld);
    importer.OldProject(*m_project);
    importer.Progress([this] { IncrProgressBar(); });
    if (!importer.Prepare(SelectedProject.getBookFile()))
        throw VellumorError(VellumorError::FileError, QStringLiteral("The translated book cannot be read!"));
    // The root node stands for the book itself; checking it imports the title.
    if (static_cast<TreeNode *>(trvNew->topLevelItem(0))->Checked())
        ImportBookTitle(abbreviation);
    importer.Commit();
    HideWait();
}

QString frmImport::LockRefusal(const QString &lockShown) const
{
    // A lock different from the one shown means the copy never came from this export. An equal one
    // means the project changed since.
    if (lockShown != SelectedProject.GetLockID())
        return NotExported;
    // The lock the window showed was the package's: the package was
    // exported from this project, and another program took the lock away.
    const QString done = m_project->GetLockID().isEmpty() ? QStringLiteral("unlocked") : QStringLiteral("exported again");
    return QStringLiteral("The project has been %1 by another program meanwhile! It is not possible to import language "
                          "from selected project!")
        .arg(done);
}

void frmImport::ImportBookTitle(const QString &abbreviation)
{
    cBookFile open;
    cBookFile selected;
    // Only the title in the chosen language is copied; every other property of the open book is
    // written back as it was read.
    if (!open.Load(m_project->getBookFile(), m_project->GetProjectFile()) || !selected.Load(SelectedProject.getBookFile()))
        throw VellumorError(VellumorError::FileError, QStringLiteral("A book file cannot be read!"));
    cBook openBook;
    cBook selectedBook;
    open.getProperties(openBook, abbreviation);
    selected.getProperties(selectedBook, abbreviation);
    openBook.setTitle(selectedBook.Title());
    open.setProperties(openBook, abbreviation);
    IncrProgressBar();
}

void frmImport::ShowWait(const QString &text)
{
    Label4->setText(text);
    picWait->show();
    // Repaints so the panel appears before the blocking work that follows.
    picWait->repaint();
}

void frmImport::HideWait()
{
    // Also called when the import fails, so the panel never stays up over the error message.
    picWait->hide();
}
