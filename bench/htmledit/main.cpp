// Times one display-changed pass of the editing control on a 300-paragraph
// page: input held, page pulled with its selection, a handler that reads 100
// nodes and makes 3 changes, the changes pushed, input let through. The pass
// follows each of 200 simulated keystrokes; the median is printed, with the
// share of the time spent pulling and pushing.
#include "common/Turns.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"

#include <QApplication>
#include <QTest>

#include <numeric>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int paragraphs = 300;
constexpr int keystrokes = 200;
constexpr int caretParagraph = 150;

// The times of the passes, in milliseconds.
struct Samples
{
    QList<double> total;
    QList<double> pull;
    QList<double> push;
};

double sum(const QList<double> &times)
{
    return std::accumulate(times.begin(), times.end(), 0.0);
}

QString page()
{
    QString body;
    for (int index = 0; index < paragraphs; ++index)
        body += QString("<p>Paragraph %1 of the page, with <strong>some bold words</strong> and more text.</p>").arg(index);
    return "<html><head></head><body>" + body + "</body></html>";
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication application(argc, argv);

    HtmlEditControl control;
    control.resize(800, 600);
    control.show();
    control.setDocumentHtml(page());
    control.waitWhileBusy();

    HtmlNode *target = control.document().body()->childAt(caretParagraph);
    HtmlTextRange caret(&control, {target, target->childCount()}, {target, target->childCount()});
    caret.select();
    control.activateWindow();
    QApplication::setActiveWindow(&control);
    control.inputTarget()->setFocus();

    qsizetype typed = target->innerText().size();
    bool keystrokePass = false;
    int passes = 0;
    qint64 sink = 0;
    QObject::connect(&control, &HtmlEditControl::displayChanged, [&] {
        HtmlNode *body = control.document().body();
        int read = 0;
        for (HtmlNode *node = body->firstChild(); node && read < 100; node = node->nextSibling(), ++read)
            sink += node->tagName().size() + node->getAttribute("className").size() + node->innerText().size();
        const qsizetype length = body->childAt(caretParagraph)->innerText().size();
        keystrokePass = keystrokePass || length != typed;
        typed = length;
        ++passes;
        for (int index = 0; index < 3; ++index)
            body->childAt(10 + index)->setAttribute("title", QString::number(passes));
    });
    Samples samples;
    QObject::connect(&control, &HtmlEditControl::passTimed, [&](qint64 total, qint64 pull, qint64 push) {
        if (!keystrokePass)
            return;
        keystrokePass = false;
        samples.total << total / 1e6;
        samples.pull << pull / 1e6;
        samples.push << push / 1e6;
    });

    for (int index = 0; index < keystrokes; ++index) {
        QTest::keyClick(control.inputTarget(), 'a');
        if (!QTest::qWaitFor([&] { return samples.total.size() == index + 1; }, 10000)) {
            std::fprintf(stderr, "No display-changed pass followed keystroke %d.\n", index + 1);
            return 1;
        }
    }

    const double passMedian = Turns::figures(samples.total).median;
    const double totalSum = sum(samples.total);
    std::printf("Display-changed pass, %d paragraphs, %d keystrokes (%d passes in all)\n", paragraphs, keystrokes, passes);
    std::printf("  median pass   %7.2f ms   (90th percentile %.2f ms)\n", passMedian, Turns::percentile(samples.total, 90));
    std::printf("  median pull   %7.2f ms   (%.0f %% of pass time)\n", Turns::figures(samples.pull).median, 100 * sum(samples.pull) / totalSum);
    std::printf("  median push   %7.2f ms   (%.0f %% of pass time)\n", Turns::figures(samples.push).median, 100 * sum(samples.push) / totalSum);
    std::printf("  target median <= 16 ms: %s\n", passMedian <= 16 ? "met" : "not met");
    return sink < 0;
}
