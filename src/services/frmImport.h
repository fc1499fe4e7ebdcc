#pragma once

#include "services/ArchiveRunDialog.h"
#include "store/cProject.h"
#include "ui_frmImport.h"

#include <QString>

class ProgramProfile;
class cString;

// The import dialog of both programs, run when it is first shown.
//
// Author's "Import Language": the user picks a translated copy of the open
// project, as a project file or as a package extracted into a chosen folder
// first; a copy in use, the open project itself and a copy exported under
// another lock are refused. Both books are shown side by side; the checked
// units of the copy in the chosen language are imported into the open
// project.
//
// Translator's "Import Project": a package is extracted into a chosen
// folder, which is handed back.
//
// Extraction never writes over files of the open project; other files of
// the folder only after the user agreed.
class frmImport : public ArchiveRunDialog, private Ui::frmImport
{
    Q_OBJECT

public:
    // The dialog sits over owner, the program's main window.
    explicit frmImport(const ProgramProfile &profile, QWidget *owner = nullptr);

    // The open project; one that has loaded nothing protects no files.
    void SetProject(cProject &project);
    // Receives the folder extracted into; "" when nothing was extracted.
    void DestinationFolder(cString &folder);

private slots:
    void cmdImport_Click();
    void cmdCancel_Click();
    void trvNew_NodeCheck(QTreeWidgetItem *node);

private:
    void Form_Activate() override;
    QProgressBar *ProgressBar() const override { return pbWork; }
    // Translator's run: one package extracted.
    void ExtractProject();
    // Author's: the translated project chosen, extracting packages on the way;
    // false when the dialog closes (the user has been told why, or cancelled).
    bool ChooseProject();
    // The refusals of a chosen project file, then its load.
    bool AcceptProject(const QString &file);
    // False when nothing was extracted (the user has been told why, or
    // declined); projectFiles receives the paths of the project files extracted.
    bool ExtractPackage(const QString &package, const QString &folder, QStringList *projectFiles = nullptr);
    // Whether any of files is the open project's file or lies in its folder.
    bool HoldsOpenProjectFile(const QStringList &files) const;
    // False after a parse error the user has been shown.
    bool BuildBookTree(TreeView &tree, const QString &bookFile);
    void CheckChildren(QTreeWidgetItem *node, bool checked);
    void FillLanguages();
    // The refusals before an import; the language's abbreviation, or "".
    QString LanguageToImport();
    void ImportLanguage(const QString &abbreviation);
    // Why the project's lock is not the selected project's, now that the
    // project file is read again: lockShown was the window's.
    QString LockRefusal(const QString &lockShown) const;
    void ImportBookTitle(const QString &abbreviation);
    void ShowWait(const QString &text);
    void HideWait();

    const ProgramProfile &m_profile;
    cProject *m_project = nullptr;
    cProject SelectedProject;
    cString *m_folder = nullptr;
};
