// Times one display-changed pass of the editing control on a 300-paragraph
// page: input held, page pulled with its selection, a handler that reads 100
// nodes and makes 3 changes, the changes pushed, input let through. The pass
// follows each of 200 simulated keystrokes; the median is printed, with the
// share of the time spent pulling and pushing.
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int paragraphs = 300;
constexpr int keystrokes = 200;
constexpr int caretParagraph = 150;

struct Sample
{
    double total = 0;
    double pull = 0;
    double push = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double percentile90(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() * 9 / 10];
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
    std::vector<Sample> samples;
    QObject::connect(&control, &HtmlEditControl::passTimed, [&](qint64 total, qint64 pull, qint64 push) {
        if (!keystrokePass)
            return;
        keystrokePass = false;
        samples.push_back({total / 1e6, pull / 1e6, push / 1e6});
    });

    for (int index = 0; index < keystrokes; ++index) {
        QTest::keyClick(control.inputTarget(), 'a');
        if (!QTest::qWaitFor([&] { return int(samples.size()) == index + 1; }, 10000)) {
            std::fprintf(stderr, "No display-changed pass followed keystroke %d.\n", index + 1);
            return 1;
        }
    }

    std::vector<double> totals, pulls, pushes;
    double totalSum = 0, pullSum = 0, pushSum = 0;
    for (const Sample &sample : samples) {
        totals.push_back(sample.total);
        pulls.push_back(sample.pull);
        pushes.push_back(sample.push);
        totalSum += sample.total;
        pullSum += sample.pull;
        pushSum += sample.push;
    }
    const double passMedian = median(totals);
    std::printf("Display-changed pass, %d paragraphs, %d keystrokes (%d passes in all)\n", paragraphs, keystrokes, passes);
    std::printf("  median pass   %7.2f ms   (90th percentile %.2f ms)\n", passMedian, percentile90(totals));
    std::printf("  median pull   %7.2f ms   (%.0f %% of pass time)\n", median(pulls), 100 * pullSum / totalSum);
    std::printf("  median push   %7.2f ms   (%.0f %% of pass time)\n", median(pushes), 100 * pushSum / totalSum);
    std::printf("  target median <= 16 ms: %s\n", passMedian <= 16 ? "met" : "not met");
    return sink < 0;
}
