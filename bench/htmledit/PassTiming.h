#pragma once

#include <QList>
#include <QString>

#include <functional>

class HtmlEditControl;
class HtmlNode;
class PlainPage;

// The harness of the editing benchmarks: characters typed as keys at the end
// of an element of the editing control's page, or of a plain page with the
// same content, one key at a time once the page has shown the last; each
// timed to the screen and, in the control, to the end of the
// display-changed pass that saw it, with that pass's pull and push.
namespace PassTiming {

// Milliseconds per pass, and from the key that typed a character to the
// first paint of the page after it and to the end of the pass that saw it;
// scripts handed to the page from the key to that end. A plain page has only
// the times to the screen.
struct Samples
{
    QList<double> total;
    QList<double> pull;
    QList<double> push;
    QList<double> keyToPass;
    QList<double> keyToScreen;
    QList<double> scripts;
};

// Before the application: offscreen unless a platform is named, and the web
// engine's sandbox off for root.
void prepareEnvironment();
// A stand-in for a program's handler: each pass reads 100 nodes of the body
// and sets an attribute on three of its children (the body holds 13 at least).
void addSampleHandler(HtmlEditControl &control);
// The same work in the page's own script, run on each input of a plain page.
QString sampleHandlerScript();

// Types the characters at the end of the element, each waited for until the
// pass that saw it ended; false when one got no pass or no paint.
bool type(HtmlEditControl &control, HtmlNode *element, int keystrokes, Samples &samples);
// Types the characters at the end of the element the script expression
// gives; false when one got no paint or the page did not take them all.
bool type(PlainPage &page, const QString &element, int keystrokes, Samples &samples);

// How the control and the plain page take turns: short turns, each first
// every other turn, so that a change of the machine's load falls on both
// alike; before them a longer turn each to warm the caches, not counted.
// Enough keys that the p99 rests on 15 of them: on 5, two runs of the same
// build differed by a fifth.
constexpr int Turns = 150;
constexpr int KeysPerTurn = 10;
constexpr int WarmUpKeys = 50;
// Types keys into one page, adding to the samples; false when one failed.
using Typist = std::function<bool(int keys, Samples &samples)>;
// Gives the two typists their turns; false when one failed.
bool takeTurns(const Typist &ours, const Typist &plain, Samples &oursSamples, Samples &plainSamples);
// "n keys per page in n turns each, first every other turn, after n keys each to warm the caches".
QString turnsText();

// "what  median ... ms  90th percentile ... ms  pull ..%  push ..%".
QString line(const QString &what, const Samples &samples);
// "what  median ... ms  p99 ... ms  max ... ms  over 50 ms: n of N  page scripts per key ...",
// of key to end of pass.
QString keyLine(const QString &what, const Samples &samples);
// Key to screen: "what  median ... ms  p99 ... ms  mean ... ms" (the mean
// moves least from run to run: it shows a steady gap), and against the plain
// page the ratios of the median and the p99, each with the interval another
// run would put it in 95 times in 100, beside the target.
QString screenLine(const QString &what, const Samples &samples);
QString screenLine(const QString &what, const Samples &samples, const Samples &plain, double target);

} // namespace PassTiming
