#pragma once

#include "services/ArchiveRunDialog.h"
#include "ui_frmBackup.h"

#include <QString>
#include <optional>

class ProgramProfile;
class StagedRewrite;
class cProject;

// The archive dialog of both programs: asks for the archive's name when it
// is first shown (unless it was given), packs the files and folders of its list into that archive
// with a progress bar, tells the outcome and closes itself. Its result is
// Accepted exactly when the archive was written.
class frmBackup : public ArchiveRunDialog, private Ui::frmBackup
{
    Q_OBJECT

public:
    // The dialog sits over owner, the program's main window.
    explicit frmBackup(const ProgramProfile &profile, QWidget *owner = nullptr);

    // The archive list: full paths joined by ";" (ArchiveList).
    void Files(const QString &list);
    // The archive holds project's files (ArchiveList::ofProject) as they
    // are once its name has been chosen: they are gathered and packed under
    // the project's locks, so a chapter another program inserted while the
    // name was asked is in it whole. Without a change (Change), the
    // project's lock is the dialog's own and is let go before it tells.
    void SetProject(cProject &project);
    // The caption is the mode: only under the program's own caption does
    // the dialog tell a written archive itself (unless the program always does).
    void FormCaption(const QString &caption);
    void Message(const QString &text);
    // The archive is part of change (the export's package): packed from the
    // files as the change stages them, and named by the change's journal
    // before it is written, so that a run cut short is undone unless the
    // archive was written. The caller commits the change afterwards.
    void Change(StagedRewrite &change);
    // The archive's name, asked beforehand (AskArchive): the dialog asks
    // none, so that it can run while a change holds the project's locks.
    void ArchivePath(const QString &path);
    // Asks for the name of the archive of the list files (ArchiveList),
    // in the folder last chosen for an archive of the caption's mode, else
    // beside the project file; "" when cancelled.
    static QString AskArchive(const QString &caption, const QString &files);

private:
    void Form_Activate() override;
    QProgressBar *ProgressBar() const override { return pbWork; }
    // Why the archive was not written; none when it was (an empty list
    // writes none and counts). No lock of the dialog's own is held on return.
    std::optional<QString> CreateZip(const QString &path);
    // The project's files gathered and packed under the project's locks.
    std::optional<QString> PackProject(const QString &path);
    std::optional<QString> Pack(const QString &path);
    // Why the archive was not written, told once; a change is let go first.
    void TellFailure(const QString &reason);

    const ProgramProfile &m_profile;
    QString m_files;
    cProject *m_project = nullptr;
    QString m_path;
    StagedRewrite *m_change = nullptr;
};
