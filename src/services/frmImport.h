#pragma once

#include "services/ArchiveRunDialog.h"
#include "ui_frmImport.h"

#include <QString>

class cProject;
class cString;

// "Import Project": a package the user chooses is extracted into a folder
// the user chooses, with a progress bar, and the folder is handed back.
// Files of the project open in the program are never written over; other
// files of the folder only after the user agreed.
class frmImport : public ArchiveRunDialog, private Ui::frmImport
{
    Q_OBJECT

public:
    // The dialog sits over owner, the program's main window.
    explicit frmImport(QWidget *owner = nullptr);

    // The open project; one that has loaded nothing protects no files.
    void SetProject(const cProject &project);
    // Receives the folder extracted into; "" when nothing was extracted.
    void DestinationFolder(cString &folder);

private:
    void Form_Activate() override;
    QProgressBar *ProgressBar() const override { return pbWork; }
    // False when nothing was extracted (the user has been told why, or declined).
    bool ExtractPackage(const QString &package, const QString &folder);
    // Whether any of files is the open project's file or lies in its folder.
    bool HoldsOpenProjectFile(const QStringList &files) const;

    const cProject *m_project = nullptr;
    cString *m_folder = nullptr;
};
