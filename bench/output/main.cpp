// Each output kind through the output dialog on generated books of 200 and
// 2,000 topics (or the numbers on the command line), against the plain
// library doing the same work: the installed DocBook stylesheets run by
// Saxon on the same DocBook document, without our layers, and the result
// through the same FOP (PDF) or help compiler (HTML Help). Each run is a
// process of its own, so its elapsed time, its CPU time (with the tools it
// ran) and its peak memory (the largest process, the tools included) are its
// own; both in the same run of this benchmark. Then how each grows from the
// smallest book, beside the target: for 10x the topics at most 12x the
// time, or the plain library's own growth where that is larger.
#include "common/BookGenerator.h"
#include "common/ScriptedDialogs.h"
#include "output/FontMetrics.h"
#include "output/OutputKind.h"
#include "platform/sys/ExternalProcess.h"
#include "platform/sys/ProgramFolder.h"
#include "store/mCommon.h"
#include "support/DocBookRun.h"
#include "support/OutputDialogRun.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

namespace {

const QString OneRun = QStringLiteral("--run");
const QString OnePlain = QStringLiteral("--plain");

double seconds(const timeval &time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

// What one process took, with the processes it waited for.
struct Cost
{
    double elapsed = 0; // s
    double cpu = 0;     // s
    double peakMb = 0;  // the largest process's resident memory
    QString said;       // what the process printed
    bool ok = false;    // it exited with 0
};

// Runs this program with the arguments, as a process of its own.
Cost measured(const QStringList &arguments, const QString &scratch)
{
    const QString said = scratch + QStringLiteral("/said.txt");
    QList<QByteArray> bytes{QFile::encodeName(QCoreApplication::applicationFilePath())};
    for (const QString &argument : arguments)
        bytes << QFile::encodeName(argument);
    QList<char *> argv;
    for (QByteArray &argument : bytes)
        argv << argument.data();
    argv << nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, QFile::encodeName(said).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Cost cost;
    QElapsedTimer clock;
    clock.start();
    pid_t child = 0;
    if (posix_spawn(&child, argv.first(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        cost.elapsed = clock.nsecsElapsed() / 1e9;
        cost.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
        cost.peakMb = usage.ru_maxrss / 1024.0;
        cost.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    QFile file(said);
    if (file.open(QIODevice::ReadOnly))
        cost.said = QString::fromUtf8(file.readAll()).trimmed();
    return cost;
}

// ---- in the child: one run

// One run of the kind through the output dialog; exit 0 when it made its result.
int runOurs(int kind, const QString &projectFile)
{
    // Yes to the uncompleted topics and to FOP's first font set-up.
    ScopedScriptedDialogs dialogs;
    dialogs.answer(Dialogs::Yes).answer(Dialogs::Yes);
    OutputDialogRun run(projectFile);
    run.run(QStringLiteral("English"), kind);
    if (run.form().resultPath().isEmpty()) {
        QTextStream(stderr) << OutputKind::runKind(kind) << ": the run made nothing:\n"
                            << run.log().mid(run.log().size() - 8).join(QLatin1Char('\n')) << '\n';
        return 1;
    }
    rusage own{};
    getrusage(RUSAGE_SELF, &own);
    QTextStream(stdout) << seconds(own.ru_utime) + seconds(own.ru_stime) << ' ' << own.ru_maxrss / 1024.0 << '\n';
    return 0;
}

bool ran(const QString &program, const QStringList &arguments, const QString &folder)
{
    const ExternalProcess::Result result = ExternalProcess::run(program, arguments, folder);
    if (result.started && result.exitCode == 0)
        return true;
    QTextStream(stderr) << program << ": " << result.errorString << result.output.right(600) << '\n';
    return false;
}

bool saxon(const QStringList &arguments, const QString &folder)
{
    return ran(QStringLiteral("java"),
               QStringList{QStringLiteral("-jar"), ProgramFolder::file(QStringLiteral("saxon/saxon.jar"))} + arguments,
               folder);
}

QString stylesheet(const QString &name)
{
    return ProgramFolder::file(QStringLiteral("xsl/docbook/") + name);
}

// The plain library on the DocBook document, in folder, with the book's pictures beside it.
int runPlain(int kind, const QString &docBook, const QString &folder)
{
    const QStringList chunking{QStringLiteral("chunk.section.depth=10"), QStringLiteral("chunk.first.sections=1")};
    bool made = false;
    switch (kind) {
    case OutputKind::HTMLHelp:
        made = saxon(QStringList{docBook, stylesheet(QStringLiteral("htmlhelp/htmlhelp.xsl"))} + chunking, folder)
               && ran(mCommon::FindHelpCompiler(), {QStringLiteral("htmlhelp.hhp")}, folder);
        break;
    case OutputKind::PDF: {
        const QDir fop(ProgramFolder::file(QStringLiteral("fop")));
        QStringList jars;
        for (const QString &jar : fop.entryList({QStringLiteral("*.jar")}, QDir::Files, QDir::Name))
            jars << fop.filePath(jar);
        made = saxon({QStringLiteral("-o"), QStringLiteral("plain.fo"), docBook, stylesheet(QStringLiteral("fo/docbook.xsl"))},
                     folder)
               && ran(QStringLiteral("java"),
                      {QStringLiteral("-Djava.awt.headless=true"), QStringLiteral("-cp"), jars.join(QLatin1Char(':')),
                       QStringLiteral("org.apache.fop.cli.Main"), QStringLiteral("-c"), FontMetrics::ConfigurationFile(),
                       QStringLiteral("-fo"), QStringLiteral("plain.fo"), QStringLiteral("-pdf"), QStringLiteral("plain.pdf")},
                      folder);
        break;
    }
    case OutputKind::HTML:
        made = saxon({QStringLiteral("-o"), QStringLiteral("plain.html"), docBook, stylesheet(QStringLiteral("html/docbook.xsl"))},
                     folder);
        break;
    default:
        made = saxon(QStringList{docBook, stylesheet(QStringLiteral("html/chunk.xsl"))} + chunking, folder);
    }
    return made ? 0 : 1;
}

// ---- in the parent

// The pictures the generated book names, for the language made, so every kind finds them.
void drawPictures(const BookGenerator::Book &book)
{
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    for (const QString &topic : book.topicIds)
        picture.save(book.projectFolder + QStringLiteral("img/en/picture") + topic.mid(5) + QStringLiteral(".png"));
}

QList<int> topicCounts(const QStringList &arguments)
{
    QList<int> counts;
    for (const QString &argument : arguments.mid(1))
        counts << argument.toInt();
    return counts.isEmpty() ? QList<int>{200, 2000} : counts;
}

QString number(double value, int precision = 1)
{
    return QString::number(value, 'f', precision);
}

struct Figure
{
    Cost ours;
    double ownCpu = 0;   // s, of the run's own process
    double ownPeakMb = 0;
    Cost plain;
};

// One run of each kind, and the plain library beside it, on a book.
QList<Figure> measureBook(const BookGenerator::Book &book, const QString &scratch)
{
    QList<Figure> figures;
    for (int kind = 0; kind < OutputKind::Count; ++kind) {
        Figure figure;
        figure.ours = measured({OneRun, QString::number(kind), book.projectFile}, scratch);
        const QStringList own = figure.ours.said.split(QLatin1Char(' '));
        figure.ownCpu = own.value(0).toDouble();
        figure.ownPeakMb = own.value(1).toDouble();
        const QString docBook = DocBookRun::transform(book.bookFile, QStringLiteral("en"),
                                                      kind == OutputKind::PDF ? QStringLiteral("print") : QStringLiteral("online"),
                                                      QString());
        const QString folder = scratch + QStringLiteral("/plain");
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        // The pages name their pictures as the book does, below the document's folder.
        QFile::link(book.projectFolder + QStringLiteral("img"), folder + QStringLiteral("/img"));
        const QString kept = folder + QStringLiteral("/docbook.xml");
        QFile::copy(docBook, kept);
        figure.plain = measured({OnePlain, QString::number(kind), kept, folder}, scratch);
        QDir(folder).removeRecursively();
        figures << figure;
    }
    return figures;
}

void printFigure(QTextStream &out, int kind, int topics, const Figure &figure)
{
    out << qSetFieldWidth(10) << Qt::left << OutputKind::runKind(kind) << qSetFieldWidth(0) << topics << " topics: ours "
        << number(figure.ours.elapsed) << " s elapsed, " << number(figure.ours.cpu) << " s CPU (" << number(figure.ownCpu)
        << " s our process), " << number(figure.ours.peakMb, 0) << " MB peak (" << number(figure.ownPeakMb, 0)
        << " MB our process)" << (figure.ours.ok ? "" : " MADE NOTHING") << "; plain " << number(figure.plain.elapsed)
        << " s elapsed, " << number(figure.plain.cpu) << " s CPU, " << number(figure.plain.peakMb, 0) << " MB peak"
        << (figure.plain.ok ? "" : " FAILED") << Qt::endl;
}

void printGrowth(QTextStream &out, const QList<int> &counts, const QList<QList<Figure>> &figures)
{
    out << "Growth from " << counts.first() << " topics, elapsed (CPU); target: at most 1.2x the growth of the book, or the "
           "plain library's elapsed growth where that is larger\n";
    for (qsizetype size = 1; size < counts.size(); ++size) {
        const double book = counts[size] / double(counts.first());
        for (int kind = 0; kind < OutputKind::Count; ++kind) {
            const Figure &first = figures.first()[kind];
            const Figure &figure = figures[size][kind];
            const double ours = figure.ours.elapsed / first.ours.elapsed;
            const double plain = figure.plain.elapsed / first.plain.elapsed;
            const double target = std::max(1.2 * book, plain);
            out << qSetFieldWidth(10) << Qt::left << OutputKind::runKind(kind) << qSetFieldWidth(0) << counts[size]
                << " topics (book " << number(book, 0) << "x): ours " << number(ours, 2) << "x ("
                << number(figure.ours.cpu / first.ours.cpu, 2) << "x), plain " << number(plain, 2) << "x ("
                << number(figure.plain.cpu / first.plain.cpu, 2) << "x); target <= " << number(target, 2) << "x: "
                << (ours <= target ? "met" : "NOT MET") << Qt::endl;
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // A run's process takes the user's files from the home the benchmark made.
    if (arguments.value(1) == OneRun || arguments.value(1) == OnePlain)
        OutputDialogRun::useHome(qEnvironmentVariable("HOME"));
    if (arguments.value(1) == OneRun)
        return runOurs(arguments.value(2).toInt(), arguments.value(3));
    if (arguments.value(1) == OnePlain)
        return runPlain(arguments.value(2).toInt(), arguments.value(3), arguments.value(4));

    // The user's files in a home of the benchmark's own, which the runs it
    // starts share; the build's program folder.
    QTemporaryDir home;
    OutputDialogRun::useHome(home.path());
    const QList<int> counts = topicCounts(arguments);
    QTemporaryDir scratch;
    QTextStream out(stdout);
    out << "Output runs on generated books (5 languages, English made), each run a process of its own; the plain library\n"
           "is Saxon running the installed DocBook stylesheets on the same DocBook document, then the same FOP or help\n"
           "compiler. Caches are warm: each kind ran once untimed on the first book (Java's and the tools' files read,\n"
           "FOP's fonts set up), and each book's files were just written.\n";
    QList<QList<Figure>> figures; // [size][kind]
    for (const int topics : counts) {
        const BookGenerator::Book book = BookGenerator::withTopics(scratch.path(), topics);
        drawPictures(book);
        if (figures.isEmpty())
            measureBook(book, scratch.path());
        figures << measureBook(book, scratch.path());
        for (int kind = 0; kind < OutputKind::Count; ++kind)
            printFigure(out, kind, topics, figures.last()[kind]);
        QDir(QFileInfo(book.projectFile).path()).removeRecursively();
    }
    printGrowth(out, counts, figures);
    return 0;
}
