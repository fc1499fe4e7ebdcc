// Opening the generated book (20 chapters, 2,000 topics, 5 languages) in
// Author's main window, tree and editor included, against the plain Xerces
// SAX2 reader reading the same book with its chapters in the same run:
// main-thread CPU time, and the wall time the writer waits.
#include "Author/frmMain.h"
#include "common/BookGenerator.h"
#include "common/Caches.h"
#include "common/Turns.h"
#include "common/WindowBench.h"
#include "common/XercesBaseline.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Turns;

namespace {

constexpr int Rounds = 7;
constexpr double Target = 2.0;

} // namespace

int main(int argc, char **argv)
{
    WindowBench::prepareEnvironment();
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const BookGenerator::Book book = BookGenerator::generate(dir.path());
    out << QStringLiteral("book: %1 chapters, %2 topics, %3 languages, %4 MB of chapter files\n")
               .arg(book.chapterFiles.size())
               .arg(book.topicIds.size())
               .arg(book.languages.size())
               .arg(double(book.chapterBytes) / 1e6, 0, 'f', 1);

    author::frmMain window;
    window.show();
    Caches::warm(book.files());
    QList<double> plainWall;
    QList<double> openWall;
    // The CPU time of the step, its wall time kept in wall.
    const auto both = [](QList<double> &wall, const std::function<void()> &step) {
        QElapsedTimer timer;
        timer.start();
        const double spent = cpu(step);
        wall << double(timer.nsecsElapsed()) / 1e6;
        return spent;
    };
    const QList<Figures> figures = measureCounted(Rounds, {
        [&] { return both(plainWall, [&] { XercesBaseline::parse(book.bookFile); }); },
        [&] {
            // Closed first, so the project is not marked in use when it opens.
            window.CloseProject();
            const double spent = both(openWall, [&] { window.OpenProject(book.projectFile); });
            if (!window.ProjectIsOpen())
                qFatal("the book did not open");
            return spent;
        },
    });
    window.CloseProject();

    out << QStringLiteral("%1 rounds, the steps taking turns\n").arg(Rounds);
    out << Caches::warmLine() << '\n';
    out << line(QStringLiteral("plain Xerces SAX2, whole book, CPU:"), figures[0]) << '\n';
    out << line(QStringLiteral("OpenProject into the window, CPU:"), figures[1], figures[0], Target) << '\n';
    out << line(QStringLiteral("plain Xerces SAX2, whole book, wall:"), Turns::figures(plainWall)) << '\n';
    out << line(QStringLiteral("OpenProject into the window, wall:"), Turns::figures(openWall), Turns::figures(plainWall), Target)
        << '\n';
    return 0;
}
