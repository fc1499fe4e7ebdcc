#pragma once

#include "output/DocBookPictures.h"
#include "output/RunLog.h"
#include "platform/sys/ExternalProcess.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>

class ProgramProfile;
class cProject;
class frmOutputProperties;

// One output run from its first step to its last: the DocBook step and the
// builder of one kind, the tools they run one after the other and the files
// they leave. It knows no window: it reports through its log and its tool
// clock, and a failure it cannot judge as a tool's raises VellumorError.
class OutputRun
{
public:
    using Clock = std::chrono::steady_clock;
    // Told about once a second while a tool runs, with the tool's name as
    // the log names it and how long it has run; once more with an empty
    // name when it has ended.
    using ToolClock = std::function<void(const QString &tool, Clock::duration running)>;

    // How many of a failed tool's last lines the log shows.
    static constexpr int ToolLines = 10;

    OutputRun(const ProgramProfile &profile, cProject &project, frmOutputProperties &properties, RunLog log,
              ToolClock clock = {});
    ~OutputRun();
    OutputRun(const OutputRun &) = delete;
    OutputRun &operator=(const OutputRun &) = delete;

    // Builds the run kind ("htmlhelp", "pdf", "html", "htmlchunk") in the
    // language; any other kind does nothing.
    void Create(const QString &kind, const QString &language, bool keepDocBook);
    // Ends the tool that runs and starts no other: the run ends as cancelled.
    void cancel();
    bool cancelled() const { return m_cancelled; }
    // What the run made, or "".
    QString resultPath() const { return m_resultPath; }
    // Time the run spent waiting for the tools.
    Clock::duration toolTime() const { return m_toolTime; }
    // Home and working folder of the Java tools: the user's cache folder,
    // made when missing (a private temporary folder where that cannot be).
    // A folder that cannot be made raises VellumorError naming it.
    static QString javaHome();

    // Whole minutes and seconds between two times, "mm:ss".
    static QString ElapsedTime(Clock::time_point start, Clock::time_point finish);
    // Removes the HTML Help sources the DocBook stylesheets write into folder
    // (ending in "/"): the fixed names and every "ch*.html".
    static void DeleteHHSources(const QString &folder);
    // The lines of a tool's output worth showing: its last lines, without
    // blank lines and Java's stack frames; why it did not start or crashed.
    static QStringList lastLines(const QString &program, const ExternalProcess::Result &result);
    // The lines of a tool's output that report an error.
    static QStringList errorLines(const QString &output);
    // A tool succeeded when it ran to its end with exit status 0 and
    // reported no error, whatever files it left.
    static bool succeeded(const ExternalProcess::Result &result);
    // "" when path is a whole file: a regular file, not empty. Else the path
    // and why it is not: the system's reason, or that it is empty.
    static QString notWhole(const QString &path);

private:
    // The builders (OutputRun_builds.cpp).
    bool CreateDocBook(const QString &language, const QString &out, const QString &cover);
    void CreateHTMLHelp(const QString &language, bool keepDocBook);
    void CreatePDF(const QString &language, bool keepDocBook);
    void CreateHTML(const QString &language, bool keepDocBook);
    void CreateHTMLFrames(const QString &language, bool keepDocBook);

    // What the builders share.
    void AddMessage(const QString &message, bool red = false);
    bool installed(const QString &file, const QString &missingText);
    bool runTool(const QString &tool, const QString &program, const QStringList &arguments,
                 const QString &workingFolder = {});
    bool runJava(const QString &tool, const QStringList &arguments, const QString &workingFolder = {});
    bool runSaxon(const QStringList &arguments, const QString &workingFolder = {}, const QStringList &javaOptions = {});
    bool runLayer(const QStringList &arguments, const QString &workingFolder = {});
    void logFailure(const QString &message);
    bool madeWhole(bool ran, const QString &path);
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
    qint64 fopHeap() const;
    QString heapAdvice(qint64 heap) const;
    QStringList unshownCharacters(const QString &configuration) const;
    void logRendered(const QStringList &unshown, const QStringList &cut);
    void logResult(const QString &path);
    void finishRun(Clock::time_point start);
    QString htmlCoverReference(const QString &language, const QString &cover) const;
    void checkPictures(const QString &language, const QString &cover, const DocBookPictures::Naming &naming);
    void CopyImages(const QString &outSubfolder, const QString &language, const QString &cover);

    const ProgramProfile &m_profile;
    cProject &m_project;
    frmOutputProperties &m_properties;
    RunLog m_log;
    ToolClock m_clock;
    QString m_resultPath;
    bool m_cancelled = false;
    ExternalProcess *m_tool = nullptr;
    // The last tool's output whole; its last lines, shown when its step
    // fails, and its errors in red.
    QString m_toolOutput;
    QStringList m_toolLines;
    QStringList m_toolErrors;
    // What the run's last line says is not whole in its result, and how
    // many red lines the log has.
    QStringList m_warnings;
    int m_redLines = 0;
    // The most bytes a picture the run shows takes decoded.
    qint64 m_largestPicture = 0;
    Clock::duration m_toolTime{};
};
