// Times Author's display-changed pass, the selection analysis and the
// structure normaliser, after each of 1,000 typed characters on a 300-block
// topic with lists, a note and a table, the caret in a paragraph, a list item
// and a table cell; against the plain pass of bench_htmledit on the same page
// in the same run, the two taking turns place by place. Prints the pass, and
// from each key to the end of the pass that saw it: median, p99, maximum,
// the keys over 50 ms and the page scripts per key.
#include "Author/frmMain.h"
#include "common/LoopWait.h"
#include "common/WindowBench.h"
#include "htmledit/PassTiming.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>

namespace {

constexpr int Blocks = 300;
constexpr int Keystrokes = 1000;
constexpr int ListAt = 100;
constexpr int NoteAt = 200;
constexpr int TableAt = 250;

QString block(int index)
{
    const QString text = QStringLiteral("Block %1 of the topic, with <strong>some bold words</strong> and more text.").arg(index);
    switch (index) {
    case ListAt: return QStringLiteral("<ul><li>%1</li><li>Second item</li><li>Third item</li></ul>").arg(text);
    case NoteAt: return QStringLiteral("<dl><dd><strong>Note</strong></dd><dd>%1</dd></dl>").arg(text);
    case TableAt:
        return QStringLiteral("<p title=\"table\"><table cellspacing=\"0\" cellpadding=\"5\" border=\"1\"><tbody>"
                              "<tr class=\"header\"><td>Name</td><td>Value</td></tr><tr><td align=\"left\">%1</td><td>2</td></tr>"
                              "</tbody></table><em title=\"table\">A table</em></p>").arg(text);
    default: return QStringLiteral("<p>%1</p>").arg(text);
    }
}

QString topicPage()
{
    QString body = QStringLiteral("<h1>The topic</h1>");
    for (int index = 0; index < Blocks; ++index)
        body += block(index);
    return QStringLiteral("<html><head></head><body>") + body + QStringLiteral("</body></html>");
}

void show(HtmlEditControl &control)
{
    control.setBrowseMode(false);
    control.setDocumentHtml(topicPage());
    control.waitWhileBusy();
}

struct Place
{
    const char *name;
    // The element typed into, from the body.
    HtmlNode *(*element)(HtmlNode *body);
};

const Place Places[] = {
    {"paragraph", [](HtmlNode *body) { return body->childAt(1 + Blocks / 2); }},
    {"list item", [](HtmlNode *body) { return body->childAt(1 + ListAt)->firstChild(); }},
    {"table cell",
     [](HtmlNode *body) { return body->childAt(1 + TableAt)->firstChild()->firstChild()->childAt(1)->firstChild(); }},
};

} // namespace

int main(int argc, char **argv)
{
    PassTiming::prepareEnvironment();
    WindowBench::prepareEnvironment();
    QApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);

    author::frmMain window;
    window.show();
    // The window's start shows the read-only start page; the topic is shown after it.
    if (!LoopWait::until([&window] { return !window.StartPending(); }, 60000))
        qFatal("Author's window did not start.");
    // As when a project is open: the page has a base folder.
    window.dEdit->setBaseUrl(QDir::tempPath());
    HtmlEditControl plain;
    plain.resize(800, 600);
    plain.show();
    PassTiming::addPlainHandler(plain);

    std::printf("Display-changed pass, %d blocks with lists, a note and a table, %d characters typed per place\n",
                Blocks, Keystrokes);
    std::printf("target: key to end of pass median <= 4 ms, p99 <= 16 ms, no key over 50 ms\n");
    for (const Place &place : Places) {
        PassTiming::Samples editor;
        PassTiming::Samples bare;
        show(*window.dEdit);
        show(plain);
        if (!PassTiming::type(*window.dEdit, place.element(window.dEdit->document().body()), Keystrokes, editor)
            || !PassTiming::type(plain, place.element(plain.document().body()), Keystrokes, bare)) {
            std::fprintf(stderr, "A keystroke in the %s got no display-changed pass.\n", place.name);
            return 1;
        }
        std::printf("caret in a %s\n", place.name);
        std::printf("%s\n", qPrintable(PassTiming::line(QStringLiteral("  dEdit_DisplayChanged:"), editor)));
        std::printf("%s\n", qPrintable(PassTiming::line(QStringLiteral("  plain pass (bench_htmledit):"), bare)));
        std::printf("%s\n", qPrintable(PassTiming::keyLine(QStringLiteral("  key to end of pass, Author:"), editor)));
        std::printf("%s\n", qPrintable(PassTiming::keyLine(QStringLiteral("  key to end of pass, plain:"), bare)));
    }
    return 0;
}
