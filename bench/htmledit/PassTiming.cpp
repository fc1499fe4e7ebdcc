/*
 * Drives the typing benchmarks and formats their results. Each type overload puts the caret at the
 * end of an element, focuses the page's input widget and sends keys one at a time through a
 * ScreenTiming, which times each key to the next paint. For the editing control, two connections
 * to its signals also record the pass that saw each new character, and the loop waits for that
 * pass before the next key. takeTurns interleaves the two typists after a warm-up, and the text
 * functions turn the collected Samples into medians, percentiles, shares and bootstrap ratio
 * intervals through Turns.
 */
#include "htmledit/PassTiming.h"

#include "common/LoopWait.h"
#include "common/Turns.h"
#include "htmledit/PlainPage.h"
#include "htmledit/ScreenTiming.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/htmledit/HtmlTextRange.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <numeric>
#include <unistd.h>

namespace PassTiming {

namespace {

// Limit for the control to go idle before a key and for that key's timed pass to arrive; a key
// whose pass misses it ends typing with false.
constexpr int AnswerMs = 10000;

// What is typed: words, as a writer types them. The samples typed so far
// say where a turn goes on, so that the turns do not all type one word.
char typedAt(qsizetype index)
{
    static const char text[] = "the writer types a sentence of plain words into the topic ";
    // sizeof less one leaves out the terminating null, so the index cycles over the visible
    // characters only, trailing space included.
    return text[index % qsizetype(sizeof text - 1)];
}

// Percent of the summed whole taken by the summed part, e.g. pull times summing 2 ms against
// totals of 8 ms give 25; an empty or all-zero whole gives 0 instead of a division by zero.
double share(const QList<double> &part, const QList<double> &whole)
{
    const double total = std::accumulate(whole.begin(), whole.end(), 0.0);
    return total > 0 ? 100 * std::accumulate(part.begin(), part.end(), 0.0) / total : 0;
}

// Resampled sets of keys behind each interval of a ratio.
constexpr int Resamples = 2000;

// Where the ratio of the two pages' percentiles lies, 95 times in 100: the
// keys of each page drawn again at random (with a fixed seed, so the same
// keys give the same interval), the ratio taken each time, and the middle
// 95 % of those ratios kept. A p99 rests on few keys; this says how far
// another run may put it.
std::pair<double, double> ratioInterval(const QList<double> &ours, const QList<double> &plain, int percent)
{
    QRandomGenerator random{quint32(percent)};
    const auto drawn = [&random, percent](const QList<double> &times) {
        // Each resample has as many keys as the original, drawn with replacement, so a key may
        // appear several times or not at all.
        QList<double> sample(times.size());
        for (double &time : sample)
            time = times[random.bounded(times.size())];
        return Turns::percentile(sample, percent);
    };
    QList<double> ratios;
    for (int round = 0; round < Resamples; ++round) {
        const double base = drawn(plain);
        // A zero base records a ratio of 0, which sorts to the low end.
        ratios << (base > 0 ? drawn(ours) / base : 0);
    }
    std::sort(ratios.begin(), ratios.end());
    // With 2000 sorted ratios the bounds are entries 50 and 1950, the 2.5th and 97.5th
    // percentiles.
    return {ratios[Resamples * 25 / 1000], ratios[Resamples * 975 / 1000]};
}

QString ratioText(const QList<double> &ours, const QList<double> &plain, int percent)
{
    // The printed ratio comes from all the keys; only the interval comes from the resamples, as in
    // "1.20x (1.10-1.35x)".
    const double base = Turns::percentile(plain, percent);
    const auto [low, high] = ratioInterval(ours, plain, percent);
    return QStringLiteral("%1x (%2-%3x)")
        .arg(base > 0 ? Turns::percentile(ours, percent) / base : 0, 0, 'f', 2)
        .arg(low, 0, 'f', 2)
        .arg(high, 0, 'f', 2);
}

bool focus(QWidget *target)
{
    target->window()->activateWindow();
    QApplication::setActiveWindow(target->window());
    // Keys go out only once the window reports active; false when it never does, so a typist stops
    // instead of timing keys to an inactive window.
    if (!QTest::qWaitForWindowActive(target->window()))
        return false;
    target->setFocus();
    return true;
}

} // namespace

void prepareEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // geteuid tests the effective user, so the sandbox is also switched off when the effective
    // user is root.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

void addSampleHandler(HtmlEditControl &control)
{
    // passes lives in the lambda, so each connected control counts its own passes from 1.
    QObject::connect(&control, &HtmlEditControl::displayChanged, [&control, passes = 0]() mutable {
        HtmlNode *body = control.document().body();
        // Fewer than 13 children would leave childAt(12) with no node to set.
        if (body->childCount() < 13)
            return;
        qsizetype read = 0;
        int count = 0;
        // read sums the tag, className and text lengths of at most the first 100 children; its
        // parity goes into the title, so the value written depends on what was read.
        for (HtmlNode *node = body->firstChild(); node && count < 100; node = node->nextSibling(), ++count)
            read += node->tagName().size() + node->getAttribute(QStringLiteral("className")).size() + node->innerText().size();
        ++passes;
        for (int index = 0; index < 3; ++index)
            body->childAt(10 + index)->setAttribute(QStringLiteral("title"), QString::number(passes + int(read % 2)));
    });
}

QString sampleHandlerScript()
{
    // Mirrors addSampleHandler, with window.passes as the count; the bare return works because
    // showPage wraps this text in the input listener's function.
    return QStringLiteral(
        "const body = document.body; if (body.childNodes.length < 13) return;"
        " window.passes = (window.passes || 0) + 1; let read = 0, count = 0;"
        " for (let node = body.firstChild; node && count < 100; node = node.nextSibling, ++count)"
        "   read += (node.tagName || '').length + (node.className || '').length + (node.innerText || '').length;"
        " for (let index = 0; index < 3; ++index)"
        "   body.childNodes[10 + index].setAttribute('title', String(window.passes + read % 2));");
}

bool type(HtmlEditControl &control, HtmlNode *element, int keystrokes, Samples &samples)
{
    HtmlTextRange caret(&control, {element, element->childCount()}, {element, element->childCount()});
    caret.select();
    if (!focus(control.inputTarget()))
        return false;
    ScreenTiming screen(control.inputTarget());

    // A pass counts when its page holds a character more than the last.
    qsizetype typed = element->innerText().size();
    bool keystrokePass = false;
    // A change of the element's text length marks the next timed pass as a key's; the mark holds
    // until passTimed takes it, so passes with no new character are left out.
    const QMetaObject::Connection watch = QObject::connect(&control, &HtmlEditControl::displayChanged, [&] {
        const qsizetype length = element->innerText().size();
        keystrokePass = keystrokePass || length != typed;
        typed = length;
    });
    QElapsedTimer sinceKey;
    int scriptsAtKey = 0;
    const QMetaObject::Connection time = QObject::connect(&control, &HtmlEditControl::passTimed,
                                                          [&](qint64 total, qint64 pull, qint64 push) {
        // exchange clears the mark, so one character yields at most one set of samples; times come
        // in nanoseconds and are kept in ms.
        if (!std::exchange(keystrokePass, false))
            return;
        samples.keyToPass << sinceKey.nsecsElapsed() / 1e6;
        samples.scripts << control.scriptsSent() - scriptsAtKey;
        samples.total << total / 1e6;
        samples.pull << pull / 1e6;
        samples.push << push / 1e6;
    });
    // Samples may already hold earlier turns, so the pass count awaited is offset from this size.
    const qsizetype first = samples.total.size();
    bool answered = true;
    for (int index = 0; index < keystrokes && answered; ++index) {
        LoopWait::until([&] { return !control.isBusy(); }, AnswerMs);
        // The key number counts all screen samples so far, so the frame phase and the typed
        // character carry on across turns.
        const qsizetype number = samples.keyToScreen.size();
        screen.awaitQuiet(number);
        scriptsAtKey = control.scriptsSent();
        sinceKey.start();
        const double shown = screen.key(typedAt(number));
        samples.keyToScreen << shown;
        // A key with no paint (-1) or no pass within AnswerMs ends the loop; the connections are
        // still dropped below.
        answered = shown >= 0 && LoopWait::until([&] { return samples.total.size() == first + index + 1; }, AnswerMs);
    }
    QObject::disconnect(watch);
    QObject::disconnect(time);
    return answered;
}

bool type(PlainPage &page, const QString &element, int keystrokes, Samples &samples)
{
    const int length = page.caretAtEnd(element);
    // The page's own document must report focus too, not only the widget.
    if (!focus(page.focusProxy())
        || !LoopWait::until([&] { return page.run(QStringLiteral("document.hasFocus()")).toBool(); }, AnswerMs))
        return false;
    ScreenTiming screen(page.focusProxy());
    for (int index = 0; index < keystrokes; ++index) {
        const qsizetype number = samples.keyToScreen.size();
        screen.awaitQuiet(number);
        const double shown = screen.key(typedAt(number));
        if (shown < 0)
            return false;
        samples.keyToScreen << shown;
    }
    // Success needs each key to have added one character, e.g. 120 before and 10 keys require 130.
    return page.run(QStringLiteral("(%1).textContent.length").arg(element)).toInt() == length + keystrokes;
}

bool takeTurns(const Typist &ours, const Typist &plain, Samples &oursSamples, Samples &plainSamples)
{
    Samples unused;
    // Warm-up keys go into a discarded set.
    if (!ours(WarmUpKeys, unused) || !plain(WarmUpKeys, unused))
        return false;
    for (int turn = 0; turn < Turns; ++turn) {
        // Even turns start with the control, odd ones with the plain page; && stops the turn at
        // the first failure.
        const bool typed = turn % 2 == 0 ? ours(KeysPerTurn, oursSamples) && plain(KeysPerTurn, plainSamples)
                                         : plain(KeysPerTurn, plainSamples) && ours(KeysPerTurn, oursSamples);
        if (!typed)
            return false;
    }
    return true;
}

QString turnsText()
{
    // With the constants: 1500 keys per page in 150 turns, after 50 warm-up keys.
    return QStringLiteral("%1 keys per page in %2 turns each, first every other turn, after %3 keys each to warm the caches")
        .arg(Turns * KeysPerTurn)
        .arg(Turns)
        .arg(WarmUpKeys);
}

QString line(const QString &what, const Samples &samples)
{
    // Pull and push are shares of the summed pass totals, not per-pass medians.
    return QStringLiteral("%1 median %2 ms   90th percentile %3 ms   pull %4 %   push %5 %")
        .arg(what)
        .arg(Turns::figures(samples.total).median, 6, 'f', 2)
        .arg(Turns::percentile(samples.total, 90), 6, 'f', 2)
        .arg(share(samples.pull, samples.total), 3, 'f', 0)
        .arg(share(samples.push, samples.total), 3, 'f', 0);
}

QString keyLine(const QString &what, const Samples &samples)
{
    const auto stalls = std::count_if(samples.keyToPass.begin(), samples.keyToPass.end(), [](double time) { return time > 50; });
    return QStringLiteral("%1 median %2 ms   p99 %3 ms   max %4 ms   over 50 ms: %5 of %6   page scripts per key %7")
        .arg(what)
        .arg(Turns::figures(samples.keyToPass).median, 6, 'f', 2)
        .arg(Turns::percentile(samples.keyToPass, 99), 6, 'f', 2)
        .arg(Turns::figures(samples.keyToPass).worst, 6, 'f', 2)
        .arg(stalls)
        .arg(samples.keyToPass.size())
        .arg(Turns::mean(samples.scripts), 0, 'f', 2);
}

QString screenLine(const QString &what, const Samples &samples)
{
    return QStringLiteral("%1 median %2 ms   p99 %3 ms   mean %4 ms")
        .arg(what)
        .arg(Turns::figures(samples.keyToScreen).median, 6, 'f', 2)
        .arg(Turns::percentile(samples.keyToScreen, 99), 6, 'f', 2)
        .arg(Turns::mean(samples.keyToScreen), 6, 'f', 2);
}

QString screenLine(const QString &what, const Samples &samples, const Samples &plain, double target)
{
    // Without screen samples on both sides no ratio can be formed, so only the page's own figures
    // are given.
    if (samples.keyToScreen.isEmpty() || plain.keyToScreen.isEmpty())
        return screenLine(what, samples);
    return screenLine(what, samples)
        + QStringLiteral("   median %1, p99 %2 the plain page, 95 % intervals by resampling the keys (target <= %3x)")
              .arg(ratioText(samples.keyToScreen, plain.keyToScreen, 50), ratioText(samples.keyToScreen, plain.keyToScreen, 99))
              .arg(target);
}

} // namespace PassTiming
