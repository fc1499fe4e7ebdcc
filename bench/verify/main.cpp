// Verify of every language of the generated book (20 chapters, 5 languages)
// of 500, 2,000 and 8,000 topics, against the plain Xerces SAX2 reader
// reading the same book with its chapters in the same run: the read of all
// languages as the dialog makes it (stopping now and then to paint), and the
// whole dialog, opened over a main window as the programs open it, from its
// first show to its four pages written and the first one in its view, shown,
// and on through its close until the view's page is empty again.
// Main-thread CPU time, the steps taking turns; the reads of each file of
// the book in one Verify are counted too. The first Verify over the window
// starts the report engine the window then keeps: it is timed apart, once.
#include "common/BookGenerator.h"
#include "common/CountedReads.h"
#include "common/ScriptedDialogs.h"
#include "common/Turns.h"
#include "common/WindowBench.h"
#include "common/XercesBaseline.h"
#include "platform/browser/ReportPages.h"
#include "platform/browser/WebBrowser.h"
#include "platform/sys/EventWait.h"
#include "platform/sys/ProgramProfile.h"
#include "services/ProjectVerification.h"
#include "services/frmVerify.h"
#include "store/cProject.h"
#include "store/mCommon.h"

#include <QApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Turns;

namespace {

constexpr int Rounds = 7;
constexpr double Target = 1.5;

void readAllLanguages(const cProject &project)
{
    const auto found = ProjectVerification::verify(project, project.languageList(),
                                                   [](int) { EventWait::turn(EventWait::Input::ModalWindow); });
    if (!found)
        qFatal("the book could not be verified");
}

// Until the first page is in the dialog's view and the view shown; then it
// closes, and the page the window keeps is emptied.
void verifyDialog(QWidget &mainWindow, cProject &project, ScriptedDialogs &dialogs)
{
    {
        frmVerify form(&mainWindow);
        form.SetProject(project);
        bool shown = false;
        const WebBrowser &view = *form.findChild<WebBrowser *>();
        QObject::connect(&view, &WebBrowser::pageShown, &form, [&] { shown = true; });
        dialogs.onForm([&](QDialog &) { EventWait::until([&] { return shown; }); });
        dialogs.showModal(form);
    }
    const ReportPages &kept = *mainWindow.findChild<ReportPages *>();
    EventWait::until([&] { return kept.isEmpty(); });
    if (!dialogs.messages().isEmpty())
        qFatal("asked: %s", qPrintable(dialogs.messages().join(QLatin1Char('|'))));
}

// The most reads of any one file of the book in one Verify.
int mostReads(QWidget &mainWindow, cProject &project, ScriptedDialogs &dialogs, const BookGenerator::Book &book)
{
    const CountedReads reads;
    verifyDialog(mainWindow, project, dialogs);
    int most = reads.count(book.bookFile);
    for (const QString &chapter : book.chapterFiles)
        most = std::max(most, reads.count(chapter));
    return most;
}

} // namespace

int main(int argc, char **argv)
{
    WindowBench::prepareEnvironment();
    QApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    ScopedScriptedDialogs dialogs;
    QTemporaryDir folder;
    QTextStream out(stdout);
    out << QStringLiteral("Verify, every language; main-thread CPU, median of %1 rounds taking turns with a plain "
                          "Xerces parse of the whole book; target <= %2x.\n"
                          "Caches warm: each book is read whole before the rounds, so every round reads it from memory.\n")
               .arg(Rounds)
               .arg(Target);
    for (const int topics : BookGenerator::topicCounts(application.arguments())) {
        QWidget mainWindow; // its report engine starts in the first Verify below
        const BookGenerator::Book book = BookGenerator::withTopics(folder.path(), topics);
        cProject project(ProgramProfile::author());
        if (!project.Load(book.projectFile))
            qFatal("The book did not load.");
        mCommon::CurrentLanguage = project.GetMainLangAbbrev();
        const double first = cpu([&] { verifyDialog(mainWindow, project, dialogs); });
        const int reads = mostReads(mainWindow, project, dialogs, book);
        const QList<Figures> figures = measureCpu(Rounds, {
            [&] { XercesBaseline::parse(book.bookFile); },
            [&] { readAllLanguages(project); },
            [&] { verifyDialog(mainWindow, project, dialogs); },
        });
        out << QStringLiteral("%1 topics, %2 languages, %3 MB of chapter files; each file read at most %4 time(s) "
                              "by one Verify (target: once)\n")
                   .arg(topics)
                   .arg(book.languages.size())
                   .arg(double(book.chapterBytes) / 1e6, 0, 'f', 1)
                   .arg(reads);
        out << "  " << line(QStringLiteral("plain Xerces SAX2, whole book:"), figures[0]) << '\n';
        out << "  " << line(QStringLiteral("read of every language:"), figures[1], figures[0], Target) << '\n';
        out << "  " << line(QStringLiteral("Verify, shown to its pages:"), figures[2], figures[0], Target) << '\n';
        out << "  " << QStringLiteral("%1 once %2 ms  %3x (the engine started)")
                           .arg(QStringLiteral("first Verify over the window:"), -40)
                           .arg(first, 8, 'f', 1)
                           .arg(first / figures[0].median, 0, 'f', 2)
            << '\n';
        out.flush();
    }
    return 0;
}
