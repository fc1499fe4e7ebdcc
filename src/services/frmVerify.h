#pragma once

#include "platform/ui/FirstShowDialog.h"
#include "ui_frmVerify.h"

#include <array>

class ProjectVerification;
class cProject;

// "Verification Results" of both programs: every language of the project
// verified, from one read of the book, into four report pages (unfinished
// topics and missing images of each language, used and redundant images of
// the main language), written to page files of the private temporary
// folder once the dialog is first shown and deleted however it closes.
// While the book is read the dialog shows the progress and offers Cancel,
// which closes it; closing it then cancels too. Four option buttons choose
// the page shown; it can be previewed and printed.
class frmVerify : public FirstShowDialog, private Ui::frmVerify
{
    Q_OBJECT

public:
    // The dialog sits over owner, the program's main window.
    explicit frmVerify(QWidget *owner = nullptr);
    ~frmVerify() override;

    // The project to verify, held while the dialog is shown.
    void SetProject(cProject &project);

protected:
    void firstShown() override;
    // Every way of closing passes here: the page files go.
    void done(int result) override;

private slots:
    void optTopics_Click(bool selected);
    void optMissing_Click(bool selected);
    void optAll_Click(bool selected);
    void optRedundant_Click(bool selected);
    void cmdPreview_Click();
    void cmdPrint_Click();
    void cmdClose_Click();
    void cmdCancel_Click();

private:
    enum Page { Topics, Missing, All, Redundant, PageCount };

    void Form_Load();
    void CreateReports();
    // Every language's rows; false when cancelled: the dialog has closed.
    bool VerifyLanguages();
    // A stop of the read: the progress shown, the window painted and Cancel taken.
    void Paced(int chaptersBegun);
    // The progress bar and Cancel in place of the page's controls, or back.
    void ShowRun(bool running);
    // One language's rows; false when the main language's image folder could not be read.
    bool AppendLanguageRows(const QString &abbreviation, const ProjectVerification &found);
    void WritePage(Page page);
    void ShowPage(Page page, bool selected);
    void DeletePages();

    cProject *m_project = nullptr;
    bool m_running = false;
    bool m_cancelled = false;
    std::array<QString, PageCount> m_texts;
    std::array<QString, PageCount> m_files;
};
