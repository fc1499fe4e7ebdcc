// Showing a topic in Author's window, from ShowTopic to the end of the
// display-changed pass that follows, with books of 500, 2,000 and 8,000
// topics (20 chapters, 5 languages); against the plain libraries doing the
// same work in the same run, taking turns with it: the plain Xerces SAX2
// parse of the topic's chapter file and a plain QWebEngineView loading the
// same page, editable, up to its load's end. Our own reading and conversion
// count on our side only. Both in wall time (what the writer waits) and in
// the CPU time of the process with the web engine's processes.
#include "Author/frmMain.h"
#include "common/BookGenerator.h"
#include "common/Caches.h"
#include "common/LoopWait.h"
#include "common/TreeCpu.h"
#include "common/Turns.h"
#include "common/WindowBench.h"
#include "common/XercesBaseline.h"
#include "htmledit/PassTiming.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/ui/TreeView.h"
#include "platform/xml/XmlDocument.h"
#include "store/StoredTopic.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWebEngineView>

#include <cstdio>

namespace {

constexpr int Rounds = 21;
constexpr double Target = 1.5;

struct Spent
{
    QList<double> wall;
    QList<double> cpu;
};

// Times the step, which ends once the page has done what it set off.
void measure(Spent &spent, const std::function<void()> &step)
{
    QElapsedTimer clock;
    clock.start();
    const double cpu = TreeCpu::now();
    step();
    spent.cpu << TreeCpu::now() - cpu;
    spent.wall << clock.nsecsElapsed() / 1e6;
}

// Runs the step and waits in the event loop for the signal it sets off.
template<typename Sender, typename Signal>
void until(Sender *sender, Signal signal, const std::function<void()> &step)
{
    bool ended = false;
    const QMetaObject::Connection watch = QObject::connect(sender, signal, [&ended] { ended = true; });
    step();
    if (!LoopWait::until([&ended] { return ended; }, 60000))
        qFatal("The page did not end its work.");
    QObject::disconnect(watch);
}

// The page of the topic as the editor shows it (untimed set-up), editable
// as the editor makes it.
QString editablePage(author::frmMain &window, const BookGenerator::Book::Topic &shown)
{
    StoredTopic stored(shown.chapterFile, shown.id);
    if (!stored.read())
        qFatal("The topic could not be read.");
    XmlDocument topic;
    topic.setValidateOnParse(false);
    topic.setResolveExternals(false);
    if (!topic.loadXML(stored.xml()))
        qFatal("The topic does not parse.");
    QString page = window.TopicPage(topic);
    if (page.count(QStringLiteral("<body")) != 1)
        qFatal("The page has no one body.");
    return page.replace(QStringLiteral("<body"), QStringLiteral("<body contenteditable=\"true\""));
}

QString row(const QString &what, const QList<double> &ours, const QList<double> &plain)
{
    const Turns::Figures show = Turns::figures(ours);
    return QStringLiteral("    %1 median %2 ms  p99 %3 ms  max %4 ms   plain median %5 ms   %6x  target <= %7x")
        .arg(what, -6)
        .arg(show.median, 7, 'f', 1)
        .arg(Turns::percentile(ours, 99), 7, 'f', 1)
        .arg(show.worst, 7, 'f', 1)
        .arg(Turns::figures(plain).median, 7, 'f', 1)
        .arg(show.median / Turns::figures(plain).median, 0, 'f', 2)
        .arg(Target, 0, 'f', 1);
}

} // namespace

int main(int argc, char **argv)
{
    PassTiming::prepareEnvironment();
    WindowBench::prepareEnvironment();
    QApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir folder;

    author::frmMain window;
    window.show();
    QWebEngineView plain;
    plain.resize(800, 600);
    plain.show();
    auto *tree = window.findChild<TreeView *>(QStringLiteral("trvBook"));

    std::printf("Topic show, ShowTopic to the end of its pass, %d rounds taking turns with the plain libraries\n", Rounds);
    std::printf("(plain Xerces SAX2 parse of the chapter + the same page loaded editable into a plain QWebEngineView)\n");
    std::printf("%s\n", qPrintable(Caches::warmLine()));
    for (const int topics : BookGenerator::topicCounts(application.arguments())) {
        const BookGenerator::Book book = BookGenerator::withTopics(folder.path(), topics);
        window.OpenProject(book.projectFile);
        if (!window.ProjectIsOpen())
            qFatal("The book did not open.");
        const BookGenerator::Book::Topic shown = book.editableTopic();
        const QString page = editablePage(window, shown);
        TreeNode *node = tree->node(shown.id);
        Caches::warm(book.files());

        Spent ours;
        Spent baseline;
        for (int round = 0; round < Rounds; ++round) {
            measure(baseline, [&] {
                XercesBaseline::parse(shown.chapterFile);
                until(&plain, &QWebEngineView::loadFinished, [&] { plain.setHtml(page); });
            });
            measure(ours, [&] { until(window.dEdit, &HtmlEditControl::passTimed, [&] { window.ShowTopic(node); }); });
        }
        std::printf("  %d topics\n", topics);
        std::printf("%s\n", qPrintable(row(QStringLiteral("wall"), ours.wall, baseline.wall)));
        std::printf("%s\n", qPrintable(row(QStringLiteral("CPU"), ours.cpu, baseline.cpu)));
        window.CloseProject();
    }
    return 0;
}
