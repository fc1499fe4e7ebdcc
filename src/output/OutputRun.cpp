#include "output/OutputRun.h"

#include "output/JavaOptions.h"
#include "platform/error/VellumorError.h"
#include "platform/fs/FileMessage.h"
#include "platform/fs/TempFolders.h"
#include "platform/sys/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <sys/stat.h>

OutputRun::OutputRun(const ProgramProfile &profile, cProject &project, frmOutputProperties &properties, RunLog log,
                     ToolClock clock)
    : m_profile(profile)
    , m_project(project)
    , m_properties(properties)
    , m_log([this, log = std::move(log)](const QString &message, bool red, bool newLine) {
        // Every red line passes here: a run that wrote one ends "with warnings" when it ends at all.
        if (red)
            ++m_redLines;
        log(message, red, newLine);
    })
    , m_clock(std::move(clock))
{
}

OutputRun::~OutputRun() = default;

void OutputRun::Create(const QString &kind, const QString &language, bool keepDocBook)
{
    if (kind == QLatin1String("htmlhelp"))
        CreateHTMLHelp(language, keepDocBook);
    else if (kind == QLatin1String("pdf"))
        CreatePDF(language, keepDocBook);
    else if (kind == QLatin1String("html"))
        CreateHTML(language, keepDocBook);
    else if (kind == QLatin1String("htmlchunk"))
        CreateHTMLFrames(language, keepDocBook);
}

void OutputRun::cancel()
{
    m_cancelled = true;
    if (m_tool)
        m_tool->cancel();
}

QString OutputRun::ElapsedTime(Clock::time_point start, Clock::time_point finish)
{
    const qint64 seconds = std::chrono::duration_cast<std::chrono::seconds>(finish - start).count();
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QStringList OutputRun::errorLines(const QString &output)
{
    // chmcmd and Saxon begin their errors with "Error", FOP's logger with SEVERE or ERROR.
    static const QRegularExpression error(QStringLiteral("^\\s*(Error\\b|ERROR\\b|SEVERE:|FATAL\\b|\\[(ERROR|FATAL)\\])"));
    QStringList lines;
    for (const QString &line : output.split(QLatin1Char('\n')))
        if (error.match(line).hasMatch())
            lines << line.trimmed();
    return lines;
}

bool OutputRun::succeeded(const ExternalProcess::Result &result)
{
    return result.started && !result.crashed && !result.cancelled && result.exitCode == 0 && errorLines(result.output).isEmpty();
}

QString OutputRun::notWhole(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return path + QStringLiteral(": ") + FileMessage::systemReason();
    if (!S_ISREG(info.st_mode))
        return path + QStringLiteral(": not a file");
    return info.st_size > 0 ? QString() : path + QStringLiteral(": the file is empty");
}

QStringList OutputRun::lastLines(const QString &program, const ExternalProcess::Result &result)
{
    if (!result.started)
        return {program + QStringLiteral(": ") + result.errorString};
    // A Java tool's message stands above its stack trace; the frames say nothing to the user.
    static const QRegularExpression frame(QStringLiteral("^\\s+at \\S|^\\s*\\.\\.\\. \\d+ more$"));
    QStringList lines;
    for (const QString &line : result.output.split(QLatin1Char('\n'))) {
        const QString shown = line.trimmed();
        if (!shown.isEmpty() && !frame.match(line).hasMatch())
            lines << shown;
    }
    if (result.crashed)
        lines << program + QStringLiteral(": ") + result.errorString;
    return lines.mid(std::max<qsizetype>(0, lines.size() - ToolLines));
}

// ---- what the builders share

// Step messages go on a line of their own; a red one turns the whole log red.
void OutputRun::AddMessage(const QString &message, bool red)
{
    m_log(message, red, true);
}

bool OutputRun::installed(const QString &file, const QString &missingText)
{
    if (QFileInfo::exists(file))
        return true;
    AddMessage(QStringLiteral("File \"") + file + QStringLiteral("\" is missing! Incorrect installation. ") + missingText,
               true);
    return false;
}

// Runs a tool to its end, the clock ticking meanwhile; false when the run
// was cancelled or the tool failed. Its output and errors are kept for the
// step's failure.
bool OutputRun::runTool(const QString &tool, const QString &program, const QStringList &arguments,
                        const QString &workingFolder)
{
    ExternalProcess process(workingFolder);
    // Java decodes its arguments by the locale: non-ASCII paths and values must arrive whole.
    process.setEnvironment(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // The output dialog runs modal, and its Cancel must reach it during the run.
    process.setInput(EventWait::Input::ModalWindow);
    if (m_cancelled)
        process.cancel();
    m_tool = &process;
    const Clock::time_point start = Clock::now();
    const auto tell = [&](const QString &name) {
        if (m_clock)
            m_clock(name, Clock::now() - start);
    };
    QTimer ticks;
    // A coarse timer may fire early, and the clock would show a second late.
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(1000);
    QObject::connect(&ticks, &QTimer::timeout, [&] { tell(tool); });
    tell(tool);
    ticks.start();
    const ExternalProcess::Result result = process.execute(program, arguments);
    m_toolOutput = result.output;
    m_toolLines = lastLines(program, result);
    m_toolErrors = errorLines(result.output);
    if (!result.started || result.crashed)
        m_toolErrors << m_toolLines.last();
    else if (result.exitCode != 0)
        m_toolErrors << tool + QStringLiteral(": exit status ") + QString::number(result.exitCode);
    ticks.stop();
    m_toolTime += Clock::now() - start;
    m_tool = nullptr;
    tell(QString());
    return !m_cancelled && succeeded(result);
}

QString OutputRun::javaHome()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (!cache.isEmpty() && QDir().mkpath(cache))
        return cache;
    const QString reason = FileMessage::systemReason();
    const QString temporary = TempFolders::privateFolder();
    if (!temporary.isEmpty())
        return temporary;
    throw VellumorError(VellumorError::FileError, QStringLiteral("Cannot create ") + cache + QStringLiteral(": ") + reason);
}

// Java takes its home from the system's user list, not from $HOME, and FOP
// keeps its font cache there, or in the working folder when that home
// cannot be written: both are the user's own folder, never the program's.
bool OutputRun::runJava(const QString &tool, const QStringList &arguments, const QString &workingFolder)
{
    const QString home = javaHome();
    return runTool(tool, QStringLiteral("java"),
                   JavaOptions::tool() + QStringList{QStringLiteral("-Duser.home=") + home} + arguments,
                   workingFolder.isEmpty() ? home : workingFolder);
}

bool OutputRun::runSaxon(const QStringList &arguments, const QString &workingFolder, const QStringList &javaOptions)
{
    return runJava(QStringLiteral("SAXON"),
                   javaOptions + QStringList{QStringLiteral("-jar"), ProgramFolder::file(QStringLiteral("saxon/saxon.jar"))}
                       + arguments,
                   workingFolder);
}

// A layer's transformation of the DocBook document, on Saxon's linked tree:
// DocBook's stylesheets go up to parents and ancestors at every step, which
// Saxon's default tree finds by reading back over the nodes before (a fifth
// of the time at 2,000 topics). The DocBook document holds one language, so
// the larger tree fits where the whole book's would not.
bool OutputRun::runLayer(const QStringList &arguments, const QString &workingFolder)
{
    return runSaxon(QStringList{QStringLiteral("-ds")} + arguments, workingFolder);
}

// A failed step shows what its tool said before the step's own red line; a
// cancelled run is no failure and says so.
void OutputRun::logFailure(const QString &message)
{
    if (m_cancelled) {
        AddMessage(QStringLiteral("Output was cancelled!"));
        return;
    }
    for (const QString &line : std::as_const(m_toolLines))
        if (!m_toolErrors.contains(line))
            AddMessage(QStringLiteral("    ") + line);
    for (const QString &line : m_toolErrors.mid(0, ToolLines))
        AddMessage(QStringLiteral("    ") + line, true);
    AddMessage(message, true);
}

// True when the tool ran to its end and left path whole. A tool that says
// it succeeded without leaving it so has the file and why among its errors.
bool OutputRun::madeWhole(bool ran, const QString &path)
{
    if (!ran)
        return false;
    const QString problem = notWhole(path);
    if (problem.isEmpty())
        return true;
    m_toolErrors << problem;
    return false;
}

// True when the tool ran to its end and made the file whole. Else the run
// ends with the failure, and what the tool may have left is removed.
bool OutputRun::toolMade(bool ran, const QString &relative, const QString &failure)
{
    if (madeWhole(ran, projectPath(relative)))
        return true;
    logFailure(failure);
    removeFile(relative);
    return false;
}
