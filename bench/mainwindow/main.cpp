// Opening the generated book (20 chapters, 2,000 topics, 5 languages) in
// Author's main window, tree and editor included, against the plain Xerces
// SAX2 reader reading the same book with its chapters in the same run.
#include "Author/frmMain.h"
#include "common/BookGenerator.h"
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
    const QList<Figures> figures = measureCounted(Rounds, {
        timed([&] { XercesBaseline::parse(book.bookFile); }),
        [&] {
            // Closed first, so the project is not marked in use when it opens.
            window.CloseProject();
            QElapsedTimer timer;
            timer.start();
            window.OpenProject(book.projectFile);
            const double elapsed = double(timer.nsecsElapsed()) / 1e6;
            if (!window.ProjectIsOpen())
                qFatal("the book did not open");
            return elapsed;
        },
    });
    window.CloseProject();

    out << QStringLiteral("%1 rounds, the steps taking turns\n").arg(Rounds);
    out << line(QStringLiteral("plain Xerces SAX2, whole book:"), figures[0]) << '\n';
    out << line(QStringLiteral("OpenProject into the window:"), figures[1], figures[0], 2.0) << '\n';
    return 0;
}
