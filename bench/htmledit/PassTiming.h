#pragma once

#include <QList>
#include <QString>

class HtmlEditControl;
class HtmlNode;

// The harness of the display-changed benchmarks: keystrokes typed at the end
// of an element of the editing page, and the pass that follows each, timed
// with its pull and its push.
namespace PassTiming {

// Milliseconds per pass, and from the key (or script) that typed a
// character to the end of the pass that saw it; scripts handed to the page
// from the key to that end.
struct Samples
{
    QList<double> total;
    QList<double> pull;
    QList<double> push;
    QList<double> keyToPass;
    QList<double> scripts;
};

// Before the application: offscreen unless a platform is named, and the web
// engine's sandbox off for root.
void prepareEnvironment();
// The work of the plain pass: each pass reads 100 nodes of the body and sets
// an attribute on three of its children (the body holds 13 at least).
void addPlainHandler(HtmlEditControl &control);
// Types the characters at the end of the element as key presses, each waited for until the
// pass that saw it ended; false when one got no pass.
bool type(HtmlEditControl &control, HtmlNode *element, int keystrokes, Samples &samples);
// "what  median ... ms  90th percentile ... ms  pull ..%  push ..%".
QString line(const QString &what, const Samples &samples);
// "what  median ... ms  p99 ... ms  max ... ms  over 50 ms: n of N  page scripts per key ...",
// of key to end of pass.
QString keyLine(const QString &what, const Samples &samples);

} // namespace PassTiming
