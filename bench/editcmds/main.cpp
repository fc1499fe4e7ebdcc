// Typing into Author's editor on a 300-block topic with lists, a note and a
// table, the caret in a paragraph, a list item and a table cell, against a
// plain QWebEngineView contenteditable page of the same size with the same
// content in the same run, the two taking short turns. Each key is sent once
// the page has shown the last. Printed for each place: from the key to the
// screen for both, median, p99 and mean, beside the target; Author's
// display-changed pass (the selection analysis, the structure normaliser,
// the key check) with the share of pulling and pushing; and from the key to
// the end of that pass: median, p99, maximum, the keys over 50 ms and the
// page scripts per key. Then key to screen over the keys of all places.
#include "Author/frmMain.h"
#include "common/LoopWait.h"
#include "common/WindowBench.h"
#include "htmledit/PassTiming.h"
#include "htmledit/PlainPage.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QStandardPaths>

#include <cstdio>

namespace {

constexpr int Blocks = 300;
constexpr double Target = 1.1;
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
    // The element typed into, from the body, and as a script expression.
    HtmlNode *(*element)(HtmlNode *body);
    QString script;
};

const Place Places[] = {
    {"paragraph", [](HtmlNode *body) { return body->childAt(1 + Blocks / 2); },
     QStringLiteral("document.body.children[%1]").arg(1 + Blocks / 2)},
    {"list item", [](HtmlNode *body) { return body->childAt(1 + ListAt)->firstChild(); },
     QStringLiteral("document.body.children[%1].firstElementChild").arg(1 + ListAt)},
    {"table cell",
     [](HtmlNode *body) { return body->childAt(1 + TableAt)->firstChild()->firstChild()->childAt(1)->firstChild(); },
     QStringLiteral("document.body.children[%1].firstElementChild.tBodies[0].rows[1].cells[0]").arg(1 + TableAt)},
};

} // namespace

int main(int argc, char **argv)
{
    PassTiming::prepareEnvironment();
    WindowBench::prepareEnvironment();
    QApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);

    // One window holds Author's and the plain page: the web engine tells a
    // page it has the focus only while its window is active, and offscreen
    // windows do not take turns at that.
    QWidget top;
    auto *layout = new QHBoxLayout(&top);
    author::frmMain window;
    PlainPage plain;
    layout->addWidget(&window);
    layout->addWidget(&plain);
    top.resize(2000, 800);
    top.show();
    // The window's start shows the read-only start page; the topic is shown after it.
    if (!LoopWait::until([&window] { return !window.StartPending(); }, 60000))
        qFatal("Author's window did not start.");
    // As when a project is open: the page has a base folder.
    window.dEdit->setBaseUrl(QDir::tempPath());
    if (!plain.takeSizeOf(&window, window.dEdit->view()))
        qFatal("The plain page did not take the size of Author's.");

    std::printf("Typing, %d blocks with lists, a note and a table, pages of %dx%d pixels, in each place %s\n", Blocks,
                plain.width(), plain.height(), qPrintable(PassTiming::turnsText()));
    std::printf("target: key to screen <= %gx the plain page, median and p99; "
                "key to end of pass median <= 4 ms, p99 <= 16 ms, no key over 50 ms\n", Target);
    // The keys of every place, as a writer's keys fall all over a topic.
    PassTiming::Samples allEditor;
    PassTiming::Samples allBare;
    for (const Place &place : Places) {
        show(*window.dEdit);
        if (!plain.showPage(topicPage()))
            qFatal("The plain page did not load.");
        PassTiming::Samples editor;
        PassTiming::Samples bare;
        const bool typed = PassTiming::takeTurns(
            [&](int keys, PassTiming::Samples &samples) {
                return PassTiming::type(*window.dEdit, place.element(window.dEdit->document().body()), keys, samples);
            },
            [&](int keys, PassTiming::Samples &samples) { return PassTiming::type(plain, place.script, keys, samples); },
            editor, bare);
        if (!typed)
            qFatal("A keystroke in the %s was not shown, or got no display-changed pass.", place.name);
        std::printf("caret in a %s\n", place.name);
        std::printf("%s\n", qPrintable(PassTiming::screenLine(QStringLiteral("  key to screen, plain page:  "), bare)));
        std::printf("%s\n", qPrintable(PassTiming::screenLine(QStringLiteral("  key to screen, Author:      "), editor, bare, Target)));
        std::printf("%s\n", qPrintable(PassTiming::line(QStringLiteral("  dEdit_DisplayChanged:       "), editor)));
        std::printf("%s\n", qPrintable(PassTiming::keyLine(QStringLiteral("  key to end of pass, Author: "), editor)));
        std::fflush(stdout);
        allEditor.keyToScreen += editor.keyToScreen;
        allBare.keyToScreen += bare.keyToScreen;
    }
    std::printf("all places\n");
    std::printf("%s\n", qPrintable(PassTiming::screenLine(QStringLiteral("  key to screen, plain page:  "), allBare)));
    std::printf("%s\n", qPrintable(PassTiming::screenLine(QStringLiteral("  key to screen, Author:      "), allEditor, allBare, Target)));
    return 0;
}
