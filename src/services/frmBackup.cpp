#include "services/frmBackup.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/MessageText.h"
#include "platform/fs/FileMessage.h"
#include "platform/sys/ProgramProfile.h"
#include "platform/ui/UserState.h"
#include "platform/zip/ZipArchive.h"
#include "services/ArchiveList.h"
#include "store/ProjectLock.h"
#include "store/StagedRewrite.h"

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

void frmBackup::Form_Activate()
{
    const QString path = m_path.isEmpty() ? AskArchive(windowTitle(), m_files) : m_path;
    if (path.isEmpty()) {
        reject();
        return;
    }
    repaint();
    done(CreateZip(path) ? Accepted : Rejected);
}

bool frmBackup::CreateZip(const QString &path)
{
    const ProgramProfile::BackupTexts &texts = m_profile.backupTexts;
    if (const QString missing = ArchiveList::missingFile(m_files); !missing.isEmpty()) {
        QFile file(missing);
        (void)file.open(QIODevice::ReadOnly); // fails: its error is the system's reason
        TellFailure(FileMessage::cannotRead(file));
        return false;
    }
    QList<ZipInput> inputs = ArchiveList::files(m_files);
    if (m_change) {
        for (ZipInput &input : inputs)
            if (!input.sourceFile.isEmpty())
                input.sourceFile = m_change->current(input.sourceFile);
        if (!m_change->prepare(path)) {
            TellFailure(m_change->errorString());
            return false;
        }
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
    if (!written) {
        TellFailure(archive.errorString());
        return false;
    }
    if (texts.writtenInEveryMode || windowTitle() == texts.caption)
        dialogs().msgBox(texts.written, Dialogs::Exclamation);
    return true;
}

void frmBackup::TellFailure(const QString &reason)
{
    // Other programs wait for the project no longer than the run, not
    // until the user has read the message.
    if (m_change)
        m_change->discard();
    dialogs().msgBox(MessageText::unchanged(m_profile.backupTexts.failed, reason), Dialogs::Critical);
}
