#pragma once

#include "platform/ui/FirstShowDialog.h"
#include "store/LanguageList.h"
#include "ui_frmNewLanguage.h"

class cProject;
class StagedRewrite;

// "Add New Language": the writer picks a language of the installed list
// "langs.xml" and adds it to the open project: to the project file, as a
// copy of the main language's titles in every chapter file (topics
// unfinished, with empty content), as an image folder and as a book title.
// The chapter files change all together or not at all.
class frmNewLanguage : public FirstShowDialog, private Ui::frmNewLanguage
{
    Q_OBJECT

public:
    // The dialog sits over owner, the main window.
    explicit frmNewLanguage(QWidget *owner = nullptr);

    // The project to add to, held while the dialog is shown.
    void SetProject(cProject &project);

protected:
    void firstShown() override;

private slots:
    void cmbLangs_Click(int index);
    void cmdAdd_Click();
    void cmdCancel_Click();

private:
    void Form_Load();
    void Form_Activate();
    void LoadLanguageList(const QString &path, QComboBox *combo);
    // The refusal of a name or abbreviation the project has already, in
    // the order the languages are compared; "" when there is none.
    QString Duplicate(const QString &name, const QString &abbreviation) const;
    void AddLanguage(const QString &name, const QString &abbreviation);
    // The language added to the project's files in one change, with its
    // image folder in images; raises StoreError (Refused for a language
    // the project has now) with nothing changed.
    void AddToFiles(const QString &name, const QString &abbreviation, const QString &images);
    // Every chapter file rewritten into its work file; false, with nothing
    // changed and the reason in error, when one could not be.
    bool StageChapterFiles(StagedRewrite &staged, const QString &abbreviation, QString *error);

    cProject *m_project = nullptr;
    LanguageList m_list;
};
