#pragma once

#include "output/RunLog.h"
#include "ui_frmOutput.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>

class ExternalProcess;
class ProgramProfile;
class cProject;
class frmOutputProperties;

// "Create Output": the user picks a language and an output kind; the run
// checks free space and completeness, then turns the dialog into its log and
// builds HTML Help, a PDF, one HTML page or framed HTML pages with Saxon,
// FOP and the help compiler. While a run goes on, closing the dialog asks
// whether to cancel it.
class frmOutput : public QDialog, private Ui::frmOutput
{
    Q_OBJECT

public:
    using Clock = std::chrono::steady_clock;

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
    // Whole minutes and seconds between two times, "mm:ss".
    static QString ElapsedTime(Clock::time_point start, Clock::time_point finish);
    // Removes the HTML Help sources the DocBook stylesheets write into folder
    // (ending in "/"): the fixed names and every "ch*.html".
    static void DeleteHHSources(const QString &folder);

    bool isRunning() const { return m_running; }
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
    bool confirmRun(const QString &language);
    void askCancel();

    // The builders (frmOutput_builds.cpp).
    bool CreateDocBook(const QString &language, const QString &out, const QString &cover);
    void CreateHTMLHelp(const QString &language, bool keepDocBook);
    void CreatePDF(const QString &language, bool keepDocBook);
    void CreateHTML(const QString &language, bool keepDocBook);
    void CreateHTMLFrames(const QString &language, bool keepDocBook);

    // What the builders share.
    bool installed(const QString &file, const QString &missingText);
    bool runTool(const QString &program, const QStringList &arguments, const QString &workingFolder = {});
    bool runSaxon(const QStringList &arguments, const QString &workingFolder = {});
    void logFailure(const QString &message);
    bool toolMade(bool ran, const QString &relative, const QString &failure);
    QString projectPath(const QString &relative) const;
    QString resultName(const QString &language) const;
    void makeOutputFolder(const QString &relative) const;
    void removeFile(const QString &relative) const;
    void removeTree(const QString &relative) const;
    void placeResult(const QString &from, const QString &to) const;
    void keepDocBookCopy(const QString &language) const;
    bool buildDocBook(const QString &language, const QString &out, const QString &cover, bool keepDocBook,
                      QString (frmOutputProperties::*layer)() const);
    void publish(const QString &from, const QString &result);
    void logResult(const QString &path);
    void finishRun(Clock::time_point start);
    QString htmlCoverReference(const QString &language, const QString &cover) const;
    void CopyImages(const QString &outSubfolder, const QString &language, const QString &cover);
    RunLog runLog();

    const ProgramProfile &m_profile;
    const QWidget *m_mainWindow;
    cProject *m_project = nullptr;
    std::unique_ptr<frmOutputProperties> m_properties;
    QString m_resultPath;
    bool m_running = false;
    bool m_cancelled = false;
    bool m_asking = false;
    ExternalProcess *m_tool = nullptr;
    Clock::duration m_toolTime{};
};
