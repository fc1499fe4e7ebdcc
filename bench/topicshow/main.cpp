// Showing a topic in Author's window, from ShowTopic to the end of the
// display-changed pass that follows, with books of 500, 2,000 and 8,000
// topics (20 chapters, 5 languages); against its parts measured apart in
// the same run, taking turns with it: the plain Xerces parse of its chapter
// file, the conversion of the topic into the editor's page, and one load of
// that page into a plain editing control up to the end of its pass.
#include "Author/frmMain.h"
#include "common/BookGenerator.h"
#include "common/LoopWait.h"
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

#include <cstdio>

namespace {

constexpr int Rounds = 21;
const QList<int> BookSizes{500, 2000, 8000};

double milliseconds(const QElapsedTimer &clock)
{
    return clock.nsecsElapsed() / 1e6;
}

// Runs the step and waits for the end of the control's next pass.
void untilPassEnded(HtmlEditControl &control, const std::function<void()> &step)
{
    bool ended = false;
    const QMetaObject::Connection watch = QObject::connect(&control, &HtmlEditControl::passTimed, [&ended] { ended = true; });
    step();
    if (!LoopWait::until([&ended] { return ended; }, 60000))
        qFatal("The page got no display-changed pass.");
    QObject::disconnect(watch);
}

struct Row
{
    int topics = 0;
    QList<double> show;
    QList<double> parts;
};

QString line(const Row &row)
{
    const double show = Turns::figures(row.show).median;
    const double parts = Turns::figures(row.parts).median;
    return QStringLiteral("%1 topics   show median %2 ms   p99 %3 ms   max %4 ms   parts median %5 ms   %6x")
        .arg(row.topics, 5)
        .arg(show, 7, 'f', 2)
        .arg(Turns::percentile(row.show, 99), 7, 'f', 2)
        .arg(Turns::figures(row.show).worst, 7, 'f', 2)
        .arg(parts, 7, 'f', 2)
        .arg(show / parts, 0, 'f', 2);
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
    HtmlEditControl plain;
    plain.resize(800, 600);
    plain.show();
    auto *tree = window.findChild<TreeView *>(QStringLiteral("trvBook"));

    QList<Row> rows;
    for (const int topics : BookSizes) {
        const BookGenerator::Book book = BookGenerator::withTopics(folder.path(), topics);
        window.OpenProject(book.projectFile);
        if (!window.ProjectIsOpen())
            qFatal("The book did not open.");
        const BookGenerator::Book::Topic shown = book.editableTopic();
        StoredTopic stored(shown.chapterFile, shown.id);
        if (!stored.read())
            qFatal("The topic could not be read.");
        XmlDocument topic;
        topic.setValidateOnParse(false);
        topic.setResolveExternals(false);
        if (!topic.loadXML(stored.xml()))
            qFatal("The topic does not parse.");
        TreeNode *node = tree->node(shown.id);

        Row row;
        row.topics = topics;
        for (int round = 0; round < Rounds; ++round) {
            QElapsedTimer clock;
            clock.start();
            XercesBaseline::parse(shown.chapterFile);
            const QString page = window.TopicPage(topic);
            untilPassEnded(plain, [&] { plain.setDocumentHtml(page); });
            row.parts << milliseconds(clock);

            clock.start();
            untilPassEnded(*window.dEdit, [&] { window.ShowTopic(node); });
            row.show << milliseconds(clock);
        }
        rows << row;
        window.CloseProject();
    }
    std::printf("Topic show, ShowTopic to the end of its pass, %d rounds taking turns with its parts\n", Rounds);
    std::printf("(plain Xerces parse of the chapter + conversion + one page load); target <= 1.5x\n");
    for (const Row &row : rows)
        std::printf("%s\n", qPrintable(line(row)));
    return 0;
}
