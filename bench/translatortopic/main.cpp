// The largest topic of the generated book (20 chapters, 2,000 topics, 5
// languages) in Translator's main window, offscreen: opened in the second
// language into real boxes, a word added to its first target box, and saved
// back into its chapter file; against the plain Xerces SAX2 reader parsing
// that chapter file in the same run, in main-thread CPU time. Every save
// writes the file; the sync of the work file is left out of the save.
#include "Translator/BilingualView.h"
#include "Translator/TextBox.h"
#include "Translator/frmMain.h"
#include "common/BookGenerator.h"
#include "common/Caches.h"
#include "common/LoopWait.h"
#include "common/ScriptedDialogs.h"
#include "common/TimedSync.h"
#include "common/Turns.h"
#include "common/WindowBench.h"
#include "common/XercesBaseline.h"
#include "platform/ui/TreeView.h"
#include "store/StoredTopic.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Turns;

namespace {

constexpr int Rounds = 15;
constexpr double OpenTargetMs = 50;
constexpr double SaveTarget = 2.5;

// The topic of the chapter file with the longest text (untimed set-up).
StoredTopic largestTopic(const QString &file, const QStringList &ids)
{
    StoredTopic largest;
    for (const QString &id : ids) {
        StoredTopic topic(file, id);
        if (topic.read() && topic.xml().size() > largest.xml().size())
            largest = topic;
    }
    return largest;
}

} // namespace

int main(int argc, char **argv)
{
    WindowBench::prepareEnvironment();
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    // Nothing may ask: a question would stop the run.
    ScopedScriptedDialogs dialogs;
    QTextStream out(stdout);
    QTemporaryDir dir;
    const BookGenerator::Book book = BookGenerator::generate(dir.path());
    const QString file = book.largestChapterFile();
    const StoredTopic topic = largestTopic(file, book.chapterTopics.at(book.chapterFiles.indexOf(file)));

    translator::frmMain window({book.projectFile});
    window.show();
    // The book is read from the event loop.
    if (!LoopWait::until([&window] { return !window.StartPending(); }, 60000))
        qFatal("the project did not open");
    auto *languages = window.findChild<QComboBox *>(QStringLiteral("cmbLangs"));
    languages->setCurrentIndex(1);
    window.ChangeTargetLanguage();
    TreeNode *node = translator::frmMain::NodeByKey(*window.findChild<TreeView *>(QStringLiteral("trvEnglish")), topic.id());
    if (!node)
        qFatal("the topic is not in the tree");

    TimedSync sync;
    setReplaceSteps(&sync);
    Caches::warm(book.files());
    int saves = 0;
    QList<double> openCpu;
    const QList<Figures> figures = measureCounted(Rounds, {
        [&] { return cpu([&] { XercesBaseline::parse(file); }); },
        timed([&] {
            openCpu << cpu([&] { window.OpenTopic(node, QStringLiteral("topic")); });
            if (window.GetTopicID() != topic.id())
                qFatal("the topic did not open");
        }),
        [&] {
            // The translator's edit, each round's own, so every save writes.
            TextBox *edited = window.View->TargetBoxes().first();
            edited->setPlainText(edited->toPlainText() + QStringLiteral(" Wort%1").arg(++saves));
            const qsizetype syncs = sync.cpuTimes.size();
            const double spent = cpu([&] {
                if (!window.SaveTopic({}))
                    qFatal("the topic was not saved");
            });
            if (sync.cpuTimes.size() != syncs + 1)
                qFatal("the save wrote nothing");
            return spent - sync.cpuTimes.last();
        },
    });
    setReplaceSteps(nullptr);
    if (!dialogs.messages().isEmpty())
        qFatal("asked: %s", qPrintable(dialogs.messages().join(QLatin1Char('|'))));

    out << QStringLiteral("book: %1 chapters, %2 topics, %3 languages, %4 MB of chapter files\n")
               .arg(book.chapterFiles.size())
               .arg(book.topicIds.size())
               .arg(book.languages.size())
               .arg(double(book.chapterBytes) / 1e6, 0, 'f', 1);
    out << QStringLiteral("largest chapter file: %1, %2 MB; its largest topic: %3 (%4 characters), shown in %5\n")
               .arg(QFileInfo(file).fileName())
               .arg(double(QFileInfo(file).size()) / 1e6, 0, 'f', 2)
               .arg(topic.id())
               .arg(topic.xml().size())
               .arg(window.GetTargetLang());
    out << QStringLiteral("%1 rounds, the steps taking turns; main-thread CPU time but where wall time is said\n").arg(Rounds);
    out << Caches::warmLine() << '\n';
    out << line(QStringLiteral("plain Xerces SAX2, the chapter:"), figures[0]) << '\n';
    out << line(QStringLiteral("OpenTopic into the boxes, wall:"), figures[1])
        << QStringLiteral("  target <= %1 ms").arg(OpenTargetMs) << '\n';
    out << line(QStringLiteral("OpenTopic into the boxes:"), Turns::figures(openCpu), figures[0]) << '\n';
    out << line(QStringLiteral("SaveTopic, sync left out:"), figures[2], figures[0], SaveTarget) << '\n';
    out << line(QStringLiteral("sync of the work file (part, CPU):"), Turns::figures(sync.cpuTimes)) << '\n';
    out << line(QStringLiteral("sync of the work file (part, wall):"), Turns::figures(sync.times)) << '\n';
    return 0;
}
