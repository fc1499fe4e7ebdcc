// Opening books of 500, 2,000 and 8,000 topics (or those the arguments name) in both programs.
//
// The tree filled: the main-thread CPU time of each window's fill of its
// book tree as the opening makes it, into an empty tree (Author's book tree,
// Translator's source and target tables of contents), against the plain Xerces SAX2 reader
// reading the same book with its chapters in the same run, offscreen.
//
// Start to window shown with its tree filled: Author and Translator
// started with the books on their command line, against a plain Qt Widgets
// + WebEngine window program given the same project file, which reads the
// project file and the book with its chapters through the plain Xerces SAX2
// reader into a plain QTreeWidget, all started the same way in the same
// run, taking turns round by round. The time runs from the start of the
// process to the map of its first top-level window (shown), and on to the
// moment its title names the project, which both programs and the plain
// one set once the tree is filled (filled); with the CPU time the process
// and the processes it started have spent by then. It needs an X display
// (xvfb-run).
#include "Author/frmMain.h"
#include "Translator/frmMain.h"
#include "common/BookGenerator.h"
#include "common/Caches.h"
#include "common/TreeCpu.h"
#include "common/Turns.h"
#include "common/WindowBench.h"
#include "common/XercesBaseline.h"
#include "platform/ui/TreeView.h"
#include "startup/MapWatch.h"
#include "store/ProjectLock.h"
#include "store/mCommon.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTextStream>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <utility>

namespace {

constexpr int Rounds = 11;
constexpr int FillRounds = 7;
constexpr double FillTarget = 1.3;
constexpr int WindowTimeout = 120000;
constexpr double StartTarget = 1.2;

// One start of a program, in milliseconds from the start of its process.
struct Start
{
    double shown = 0;  // its first window mapped
    double filled = 0; // its title names the project: the tree is filled
    double cpu = 0;    // of the process and those it started, by then
};

struct Starter
{
    MapWatch &watch;
    QProcessEnvironment environment;

    // The program started on the project file; without one, filled is shown.
    Start start(const QString &program, const QString &projectFile = QString()) const
    {
        watch.drain();
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProgram(program);
        if (!projectFile.isEmpty())
            process.setArguments({projectFile});
        QElapsedTimer clock;
        clock.start();
        process.start();
        Start times;
        if (!watch.waitForMap(WindowTimeout))
            qFatal("%s showed no window", qPrintable(program));
        times.shown = clock.nsecsElapsed() / 1e6;
        if (!projectFile.isEmpty() && !watch.waitForTitle(QFileInfo(projectFile).fileName(), WindowTimeout))
            qFatal("%s did not open %s", qPrintable(program), qPrintable(projectFile));
        times.filled = clock.nsecsElapsed() / 1e6;
        times.cpu = TreeCpu::of(process.processId());
        process.kill();
        process.waitForFinished();
        // Killed, a program leaves the project marked in use.
        if (!projectFile.isEmpty())
            ProjectLock::release(projectFile);
        return times;
    }
};

// The starts of one program on one book, round by round.
struct Starts
{
    QList<double> shown;
    QList<double> filled;
    QList<double> cpu;

    void add(const Start &start)
    {
        shown << start.shown;
        filled << start.filled;
        cpu << start.cpu;
    }
};

QString median(const QList<double> &times, const QList<double> &baseline)
{
    const double value = Turns::figures(times).median;
    return QStringLiteral("%1 ms (%2x)").arg(value, 7, 'f', 0).arg(value / Turns::figures(baseline).median, 4, 'f', 2);
}

QString row(const QString &what, const Starts &starts, const Starts &baseline)
{
    return QStringLiteral("%1 shown %2   filled %3, p99 %4 ms   CPU %5   target <= %6x")
        .arg(what, -34)
        .arg(median(starts.shown, baseline.shown), median(starts.filled, baseline.filled))
        .arg(Turns::percentile(starts.filled, 99), 0, 'f', 0)
        .arg(median(starts.cpu, baseline.cpu))
        .arg(StartTarget, 0, 'f', 1);
}

// The windows' tree fills on each book, each program on a book of its own
// (a second opening of one project would ask whether to open it all the same).
void measureFills(const QList<int> &sizes, const QList<BookGenerator::Book> &books, const QList<BookGenerator::Book> &translators)
{
    QTextStream out(stdout);
    out << QStringLiteral("Tree filled, %1 rounds, the steps taking turns; target <= %2x\n").arg(FillRounds).arg(FillTarget);
    out << Caches::warmLine() << '\n';
    for (int index = 0; index < books.size(); ++index) {
        author::frmMain author;
        translator::frmMain translator;
        author.show();
        translator.show();
        Caches::warm(books[index].files() + translators[index].files());
        author.OpenProject(books[index].projectFile);
        translator.OpenProject(translators[index].projectFile);
        if (!author.ProjectIsOpen() || !translator.ProjectIsOpen())
            qFatal("the book did not open");
        const QString main = mCommon::CurrentLanguage;
        const QString target = translator.GetTargetLang();
        auto *english = translator.findChild<TreeView *>(QStringLiteral("trvEnglish"));
        auto *other = translator.findChild<TreeView *>(QStringLiteral("trvOther"));
        const QList<Turns::Figures> figures = Turns::measureCounted(FillRounds, {
            [&] { return Turns::cpu([&] { XercesBaseline::parse(books[index].bookFile); }); },
            // Opening fills an empty tree: the last round's nodes go outside the time.
            Turns::cpuAfter([&] { author.ClearTree(); }, [&] { author.BuildBookTree(); }),
            Turns::cpuAfter([&] { english->Clear(); }, [&] { translator.BuildBookTree(main, false); }),
            Turns::cpuAfter([&] { other->Clear(); }, [&] { translator.BuildBookTree(target, true); }),
        });
        out << QStringLiteral("  book of %1 topics\n").arg(sizes[index]);
        out << "    " << Turns::line(QStringLiteral("plain Xerces SAX2, whole book:"), figures[0]) << '\n';
        out << "    " << Turns::line(QStringLiteral("Author, book tree:"), figures[1], figures[0], FillTarget) << '\n';
        out << "    " << Turns::line(QStringLiteral("Translator, source tree:"), figures[2], figures[0], FillTarget) << '\n';
        out << "    " << Turns::line(QStringLiteral("Translator, target tree:"), figures[3], figures[0], FillTarget) << '\n';
        out.flush();
        author.CloseProject();
        translator.CloseProject();
    }
}

} // namespace

int main(int argc, char **argv)
{
    WindowBench::prepareEnvironment();
    QApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir folder;
    QList<BookGenerator::Book> books;
    QList<BookGenerator::Book> translatorBooks;
    const QList<int> sizes = BookGenerator::topicCounts(application.arguments());
    for (const int topics : sizes) {
        BookGenerator::Size size;
        size.topics = topics;
        books << BookGenerator::generate(folder.filePath(QString::number(topics)), size);
        translatorBooks << BookGenerator::generate(folder.filePath(QStringLiteral("translator%1").arg(topics)), size);
    }
    measureFills(sizes, books, translatorBooks);

    MapWatch watch;
    if (!watch.isOpen()) {
        std::printf("Start to window shown with its tree filled needs an X display: run bench_startup under xvfb-run.\n");
        return 0;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    const Starter starter{watch, environment};

    const QList<std::pair<QString, QString>> programs{{QStringLiteral("plain: Xerces SAX2 + QTreeWidget"), QStringLiteral(VELLUMOR_BASELINE_PROGRAM)},
                                                      {QStringLiteral("Author"), QStringLiteral(VELLUMOR_AUTHOR_PROGRAM)},
                                                      {QStringLiteral("Translator"), QStringLiteral(VELLUMOR_TRANSLATOR_PROGRAM)}};
    // The first start of each program on each book reads the book from the
    // disk: its files are dropped from the page cache first.
    QList<QList<Start>> cold(programs.size());
    for (int program = 0; program < programs.size(); ++program) {
        for (const BookGenerator::Book &book : books) {
            Caches::drop(book.files());
            cold[program] << starter.start(programs[program].second, book.projectFile);
        }
    }
    Starts empty;
    // Per program, per book.
    QList<QList<Starts>> starts(programs.size(), QList<Starts>(books.size()));
    for (int round = 0; round < Rounds; ++round) {
        empty.add(starter.start(QStringLiteral(VELLUMOR_BASELINE_PROGRAM)));
        for (int program = 0; program < programs.size(); ++program) {
            for (int index = 0; index < books.size(); ++index)
                starts[program][index].add(starter.start(programs[program].second, books[index].projectFile));
        }
    }
    std::printf("Start to window shown and to its tree filled, wall; CPU of the process with those it started;\n"
                "%d rounds, the programs taking turns, medians against the plain program's on the same book\n", Rounds);
    std::printf("%s\n", qPrintable(Caches::line(QStringLiteral("warm in the rounds (each book was read by the starts before); the cold "
                                                               "start first, its book's files dropped from the page cache"))));
    std::printf("%-34s shown %7.0f ms   CPU %7.0f ms\n", "plain window, no book:", Turns::figures(empty.shown).median,
                Turns::figures(empty.cpu).median);
    for (int index = 0; index < books.size(); ++index) {
        std::printf("book of %d topics\n", sizes[index]);
        for (int program = 0; program < programs.size(); ++program) {
            std::printf("  %s\n", qPrintable(row(programs[program].first + QLatin1Char(':'), starts[program][index], starts[0][index])));
            std::printf("    cold start: shown %.0f ms   filled %.0f ms (%.2fx the plain one's)\n", cold[program][index].shown,
                        cold[program][index].filled, cold[program][index].filled / cold[0][index].filled);
        }
    }
    return 0;
}
