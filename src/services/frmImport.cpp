#include "services/frmImport.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/zip/ZipArchive.h"
#include "store/cProject.h"
#include "store/cString.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void tell(const QString &text, int icon = Dialogs::Exclamation)
{
    dialogs().msgBox(text, Dialogs::OKOnly | icon);
}

} // namespace

frmImport::frmImport(QWidget *owner)
    : ArchiveRunDialog(owner)
{
    setupUi(this);
}

void frmImport::SetProject(const cProject &project)
{
    m_project = &project;
}

void frmImport::DestinationFolder(cString &folder)
{
    m_folder = &folder;
}

void frmImport::Form_Activate()
{
    if (m_folder)
        m_folder->setValue(QString());
    Dialogs::FileRequest request;
    request.filter = QStringLiteral("ZIP file (*.zip)|*.zip|All files (*.*)|*.*");
    const QString package = dialogs().openFile(request);
    if (package.isEmpty()) {
        reject();
        return;
    }
    if (!QFile::exists(package)) {
        tell(QStringLiteral("File does not exist!"));
        reject();
        return;
    }
    const QString folder = dialogs().browseFolder(QStringLiteral("Select destination folder for extracted project"));
    if (folder.isEmpty()) {
        tell(QStringLiteral("No folder for extracting was selected!"));
        reject();
        return;
    }
    repaint();
    if (!ExtractPackage(package, folder)) {
        reject();
        return;
    }
    if (m_folder)
        m_folder->setValue(folder);
    accept();
}

bool frmImport::ExtractPackage(const QString &package, const QString &folder)
{
    ZipArchive archive(package);
    QList<ZipEntry> entries;
    QStringList existing;
    // The whole package is checked before anything is written; a refusal names the entry.
    if (!archive.list(entries) || !archive.check(folder, &existing)) {
        tell(archive.errorString(), Dialogs::Critical);
        return false;
    }
    if (HoldsOpenProjectFile(existing)) {
        tell(QStringLiteral("The package holds files of the project that is open! Nothing was extracted."));
        return false;
    }
    if (!existing.isEmpty()
        && dialogs().msgBox(QStringLiteral("%1 files in the selected folder will be overwritten. Continue?").arg(existing.size()),
                            Dialogs::YesNo | Dialogs::Exclamation)
               != Dialogs::Yes)
        return false;
    InitProgressBar(int(entries.size()));
    const bool extracted = archive.extract(folder, ZipArchive::Overwrite::Replace, Stepping());
    if (!extracted)
        tell(archive.errorString(), Dialogs::Critical);
    return extracted;
}

bool frmImport::HoldsOpenProjectFile(const QStringList &files) const
{
    if (!m_project || m_project->GetProjectFile().isEmpty())
        return false;
    const QString projectFile = QFileInfo(m_project->GetProjectFile()).canonicalFilePath();
    const QString projectFolder = QFileInfo(m_project->GetProjectFolder()).canonicalFilePath() + QLatin1Char('/');
    for (const QString &file : files) {
        const QString path = QFileInfo(file).canonicalFilePath();
        if (path == projectFile || path.startsWith(projectFolder))
            return true;
    }
    return false;
}
