// Opening books of 500, 2,000 and 8,000 topics (or those the arguments name) in both programs.
//
// The tree filled: the main-thread CPU time of each window's fill of its
// book tree as the opening makes it, into an empty tree (Author's book tree,
// Translator's source and target tables of contents), against the plain Xerces SAX2 reader
// reading the same book with its chapters in the same run, offscreen.
//
// Start to window shown: Author and Translator started with the books on
// their command line, against a minimal Qt Widgets + WebEngine window
// program started the same way in the same run, the programs taking turns
// round by round. The time runs from the start of the process to the map
// of its first top-level window, so it needs an X display (xvfb-run).
#include "Author/frmMain.h"
#include "Translator/frmMain.h"
#include "common/BookGenerator.h"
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
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <utility>

namespace {

constexpr int Rounds = 11;
constexpr int FillRounds = 7;
constexpr double FillTarget = 1.3;
constexpr int WindowTimeout = 120000;

struct Starter
{
    MapWatch &watch;
    QProcessEnvironment environment;

    // Milliseconds from the start of the program to its window.
    double windowShown(const QString &program, const QStringList &arguments) const
    {
        watch.drain();
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProgram(program);
        process.setArguments(arguments);
        QElapsedTimer clock;
        clock.start();
        process.start();
        if (!watch.waitForMap(WindowTimeout))
            qFatal("%s showed no window", qPrintable(program));
        const double shown = clock.nsecsElapsed() / 1e6;
        process.kill();
        process.waitForFinished();
        return shown;
    }
};

QString row(const QString &what, const QList<double> &times, const QList<double> &baseline)
{
    const double median = Turns::figures(times).median;
    return QStringLiteral("%1 median %2 ms   p99 %3 ms   max %4 ms   %5x the baseline's median")
        .arg(what, -34)
        .arg(median, 7, 'f', 1)
        .arg(Turns::percentile(times, 99), 7, 'f', 1)
        .arg(Turns::figures(times).worst, 7, 'f', 1)
        .arg(median / Turns::figures(baseline).median, 0, 'f', 2);
}

// The CPU time of fill, into the tree clear emptied first: opening fills an
// empty tree, so the last round's nodes are taken out outside the time.
std::function<double()> intoEmpty(const std::function<void()> &clear, const std::function<void()> &fill)
{
    return [clear, fill] {
        clear();
        return Turns::cpu(fill);
    };
}

// The windows' tree fills on each book, each program on a book of its own
// (a second opening of one project would ask whether to open it all the same).
void measureFills(const QList<int> &sizes, const QList<BookGenerator::Book> &books, const QList<BookGenerator::Book> &translators)
{
    QTextStream out(stdout);
    out << QStringLiteral("Tree filled, %1 rounds, the steps taking turns; target <= %2x\n").arg(FillRounds).arg(FillTarget);
    for (int index = 0; index < books.size(); ++index) {
        author::frmMain author;
        translator::frmMain translator;
        author.show();
        translator.show();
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
            intoEmpty([&] { author.ClearTree(); }, [&] { author.BuildBookTree(); }),
            intoEmpty([&] { english->Clear(); }, [&] { translator.BuildBookTree(main, false); }),
            intoEmpty([&] { other->Clear(); }, [&] { translator.BuildBookTree(target, true); }),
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
        std::printf("Start to window shown needs an X display: run bench_startup under xvfb-run.\n");
        return 0;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    const Starter starter{watch, environment};

    const QList<std::pair<QString, QString>> programs{{QStringLiteral("Author"), QStringLiteral(VELLUMOR_AUTHOR_PROGRAM)},
                                                      {QStringLiteral("Translator"), QStringLiteral(VELLUMOR_TRANSLATOR_PROGRAM)}};
    QList<double> baseline;
    // Per program, per book.
    QList<QList<QList<double>>> shown(programs.size(), QList<QList<double>>(books.size()));
    for (int round = 0; round < Rounds; ++round) {
        baseline << starter.windowShown(QStringLiteral(VELLUMOR_BASELINE_PROGRAM), {});
        for (int program = 0; program < programs.size(); ++program) {
            for (int index = 0; index < books.size(); ++index) {
                shown[program][index] << starter.windowShown(programs[program].second, {books[index].projectFile});
                // Killed, a program leaves the project marked in use.
                ProjectLock::release(books[index].projectFile);
            }
        }
    }
    std::printf("Start to window shown, %d rounds, the programs taking turns; target <= 1.2x the baseline\n", Rounds);
    std::printf("%s\n", qPrintable(row(QStringLiteral("Qt Widgets + WebEngine window:"), baseline, baseline)));
    for (int program = 0; program < programs.size(); ++program) {
        for (int index = 0; index < books.size(); ++index)
            std::printf("%s\n", qPrintable(row(QStringLiteral("%1, book of %2 topics:").arg(programs[program].first).arg(sizes[index]),
                                               shown[program][index], baseline)));
    }
    return 0;
}
