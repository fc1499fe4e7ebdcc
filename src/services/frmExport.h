#pragma once

#include "services/ArchiveRunDialog.h"
#include "ui_frmExport.h"

class StagedRewrite;
class cProject;

// "Export": prepares the open project for translation when it is first
// shown: verifies the main language and asks for the lock's comment and
// the package's name; then locks the project, gives every block of the
// main language a translation identifier, and packs the project into the
// exchange package through the archive dialog, all as one change: a
// package not written leaves the project as it was. A project another
// program locked meanwhile is refused. It closes itself.
class frmExport : public ArchiveRunDialog, private Ui::frmExport
{
    Q_OBJECT

public:
    // The dialog sits over owner, the main window.
    explicit frmExport(QWidget *owner = nullptr);

    // The project to export, held while the dialog is shown.
    void SetProject(cProject &project);

private:
    void Form_Activate() override;
    QProgressBar *ProgressBar() const override { return pbUpdate; }
    // False when the run stopped short and the user has been told why once
    // (or said No); raises VellumorError on any other failure after the lock.
    bool ExportProject();
    // The questions about the main language's unfinished topics and missing
    // images; false when the user said No to one, or after the book's parse
    // error was shown.
    bool VerifyMainLanguage();
    void NumberTopics(StagedRewrite &change);
    // Whether the archive dialog wrote package, as part of change; when it
    // did not, the change is discarded and the user has been told why once.
    bool WritePackage(StagedRewrite &change, const QString &package);

    cProject *m_project = nullptr;
};
