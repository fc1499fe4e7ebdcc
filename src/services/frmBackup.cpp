#include "services/frmBackup.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/MessageText.h"
#include "platform/error/VellumorError.h"
#include "platform/fs/FileMessage.h"
#include "platform/sys/ProgramProfile.h"
#include "platform/ui/UserState.h"
#include "platform/zip/ZipArchive.h"
#include "services/ArchiveList.h"
#include "store/ProjectLock.h"
#include "store/StagedRewrite.h"
#include "store/cProject.h"

#include <QFile>
#include <QFileInfo>

frmBackup::frmBackup(const ProgramProfile &profile, QWidget *owner)
    : ArchiveRunDialog(owner)
    , m_profile(profile)
{
    setupUi(this);
    setWindowTitle(profile.backupTexts.caption);
    Label4->setText(profile.backupTexts.waitText);
}

void frmBackup::Files(const QString &list)
{
    m_files = list;
}

void frmBackup::FormCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void frmBackup::Message(const QString &text)
{
    Label4->setText(text);
}

void frmBackup::Change(StagedRewrite &change)
{
    m_change = &change;
}

void frmBackup::ArchivePath(const QString &path)
{
    m_path = path;
}

QString frmBackup::AskArchive(const QString &caption, const QString &files)
{
    Dialogs::FileRequest request;
    request.filter = QStringLiteral("ZIP file (*.zip)|*.zip|All files (*.*)|*.*");
    // The list ends with the project file: the archive goes beside it unless
    // the user last chose another folder.
    // Backups and exports (the caption tells them apart) each keep their own last folder.
    const QString dialog = QStringLiteral("archive ") + caption;
    request.folder = UserState::startFolder(dialog, QFileInfo(files.section(QLatin1Char(';'), -1)).absolutePath());
    // The name is used as typed: no extension is added.
    const QString path = dialogs().saveFile(request);
    if (!path.isEmpty())
        UserState::rememberFolder(dialog, path);
    return path;
}

void frmBackup::SetProject(cProject &project)
{
    m_project = &project;
}

void frmBackup::Form_Activate()
{
    const QString path = !m_path.isEmpty() ? m_path
                         : AskArchive(windowTitle(), m_project ? ArchiveList::ofProject(*m_project) : m_files);
    if (path.isEmpty()) {
        reject();
        return;
    }
    repaint();
    if (const std::optional<QString> failure = CreateZip(path)) {
        TellFailure(*failure);
        reject();
        return;
    }
    const ProgramProfile::BackupTexts &texts = m_profile.backupTexts;
    if (texts.writtenInEveryMode || windowTitle() == texts.caption)
        dialogs().msgBox(texts.written, Dialogs::Exclamation);
    accept();
}

std::optional<QString> frmBackup::CreateZip(const QString &path)
{
    if (!m_project)
        return Pack(path);
    // An export's change holds the project, which was read under it.
    if (m_change) {
        m_files = ArchiveList::ofProject(*m_project);
        return Pack(path);
    }
    try {
        return PackProject(path);
    } catch (const VellumorError &error) {
        return error.description();
    }
}

std::optional<QString> frmBackup::PackProject(const QString &path)
{
    // Changes nothing: it holds the project's files, as read now, while
    // they are packed, and lets them go before anything is told.
    StagedRewrite gathering(m_project->GetProjectFile(), QStringLiteral("Backup"));
    m_project->JoinChange(gathering);
    m_files = ArchiveList::ofProject(*m_project);
    for (const QString &item : m_files.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!item.endsWith(QLatin1Char('/')))
            gathering.hold(item);
    return Pack(path);
}

std::optional<QString> frmBackup::Pack(const QString &path)
{
    if (const QString missing = ArchiveList::missingFile(m_files); !missing.isEmpty()) {
        QFile file(missing);
        (void)file.open(QIODevice::ReadOnly); // fails: its error is the system's reason
        return FileMessage::cannotRead(file);
    }
    QList<ZipInput> inputs = ArchiveList::files(m_files);
    if (m_change) {
        for (ZipInput &input : inputs)
            if (!input.sourceFile.isEmpty())
                input.sourceFile = m_change->current(input.sourceFile);
        if (!m_change->prepare(path))
            return m_change->errorString();
    }
    InitProgressBar(int(inputs.size()));
    // Written beside the archive and renamed over it at the end: a failed
    // run leaves an archive of that name as it was. The project's lock
    // names the archive meanwhile, so the next open removes what a run that
    // ended early left of it.
    const QString projectFile = ArchiveList::projectFileOf(m_files);
    ProjectLock::noteArchive(projectFile, path);
    ZipArchive archive(path);
    const bool written = archive.write(inputs, Stepping());
    ProjectLock::noteArchive(projectFile, QString());
    if (!written)
        return archive.errorString();
    return std::nullopt;
}

void frmBackup::TellFailure(const QString &reason)
{
    // Other programs wait for the project no longer than the run, not
    // until the user has read the message.
    if (m_change)
        m_change->discard();
    dialogs().msgBox(MessageText::unchanged(m_profile.backupTexts.failed, reason), Dialogs::Critical);
}
