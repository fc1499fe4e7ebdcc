#pragma once

#include "output/OutputRun.h"
#include "ui_frmOutput.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <exception>
#include <memory>

class ProgramProfile;
class cProject;
class frmOutputProperties;

// "Create Output": the user picks a language and an output kind; the run
// checks free space and completeness, then turns the dialog into its log and
// builds HTML Help, a PDF, one HTML page or framed HTML pages with Saxon,
// FOP and the help compiler (OutputRun). One run at a time: while it goes
// on, OK, Enter and Close start or end nothing, and closing the dialog asks
// whether to cancel it.
class frmOutput : public QDialog, private Ui::frmOutput
{
    Q_OBJECT

public:
    using Clock = OutputRun::Clock;

    frmOutput(const ProgramProfile &profile, const QWidget *mainWindow, QWidget *parent = nullptr);
    ~frmOutput() override;

    // The open project; held while the dialog lives.
    void SetProject(cProject &project);

    // Appends message to the log, on a new line when newLine; red turns the
    // whole log red for the rest of the dialog's life.
    void AddMessage(const QString &message, bool red, bool newLine);
    // Ends a run: Close, and Show Result when this run made a result.
    void EnableResultButtons();
    void ShowLogView();

    bool isRunning() const { return m_run != nullptr; }
    // What the last run made, or "".
    QString resultPath() const { return m_resultPath; }
    // Time the last run spent waiting for the tools.
    Clock::duration toolTime() const { return m_toolTime; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void done(int result) override;

private slots:
    void cmdProperties_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdClose_Click();
    void cmdShowResult_Click();

private:
    void Form_Load();
    void Form_QueryUnload();
    void CreateOutput(const QString &language, const QString &kind, bool keepDocBook);
    bool readyToRun(const QString &language);
    bool confirmRun(const QString &language);
    void logUnexpected(const std::exception &error);
    void showTool(const QString &tool, Clock::duration running);
    void askCancel();

    const ProgramProfile &m_profile;
    const QWidget *m_mainWindow;
    cProject *m_project = nullptr;
    std::unique_ptr<frmOutputProperties> m_properties;
    // The run under way, from OK to its last line.
    std::unique_ptr<OutputRun> m_run;
    QString m_resultPath;
    bool m_asking = false;
    Clock::duration m_toolTime{};
};
