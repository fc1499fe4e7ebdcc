// Typing into the editing control on a 300-paragraph page, against a plain
// QWebEngineView contenteditable page of the same size with the same content
// in the same run, the two taking short turns. The control runs a stand-in
// for a program's handler on each display-changed pass (it reads 100 nodes and
// sets three attributes); the plain page does the same in its own script on
// each input. Each key is sent once the page has shown the last; printed:
// from the key to the screen for both, median, p99 and mean, beside the target;
// for the control also its pass (input held, page pulled with its selection,
// the handler, its changes pushed, input let through) with the share of
// pulling and pushing, and from the key to the end of that pass.
#include "htmledit/PassTiming.h"
#include "htmledit/PlainPage.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"

#include <QApplication>
#include <QHBoxLayout>

#include <cstdio>

namespace {

constexpr int Paragraphs = 300;
constexpr int CaretParagraph = 150;
constexpr double Target = 1.1;

QString page()
{
    QString body;
    for (int index = 0; index < Paragraphs; ++index)
        body += QStringLiteral("<p>Paragraph %1 of the page, with <strong>some bold words</strong> and more text.</p>").arg(index);
    return QStringLiteral("<html><head></head><body>") + body + QStringLiteral("</body></html>");
}

} // namespace

int main(int argc, char **argv)
{
    PassTiming::prepareEnvironment();
    QApplication application(argc, argv);

    // One window holds both pages: the web engine tells a page it has the
    // focus only while its window is active, and offscreen windows do not
    // take turns at that.
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    HtmlEditControl control;
    PlainPage plain;
    layout->addWidget(&control);
    layout->addWidget(&plain);
    window.resize(1600, 600);
    window.show();
    if (!plain.takeSizeOf(&control, control.view()))
        qFatal("The plain page did not take the size of the control's.");
    control.setDocumentHtml(page());
    control.waitWhileBusy();
    PassTiming::addSampleHandler(control);
    if (!plain.showPage(page(), PassTiming::sampleHandlerScript()))
        qFatal("The plain page did not load.");
    const QString plainElement = QStringLiteral("document.body.children[%1]").arg(CaretParagraph);

    PassTiming::Samples ours;
    PassTiming::Samples theirs;
    const bool typed = PassTiming::takeTurns(
        [&](int keys, PassTiming::Samples &samples) {
            return PassTiming::type(control, control.document().body()->childAt(CaretParagraph), keys, samples);
        },
        [&](int keys, PassTiming::Samples &samples) { return PassTiming::type(plain, plainElement, keys, samples); },
        ours, theirs);
    if (!typed)
        qFatal("A keystroke was not shown, or got no display-changed pass.");

    std::printf("Typing, %d paragraphs, pages of %dx%d pixels, %s;\n"
                "handler: 100 nodes read, 3 attributes set on each pass (the plain page: in its script on each input)\n",
                Paragraphs, plain.width(), plain.height(), qPrintable(PassTiming::turnsText()));
    std::printf("%s\n", qPrintable(PassTiming::screenLine(QStringLiteral("  key to screen, plain page:  "), theirs)));
    std::printf("%s\n", qPrintable(PassTiming::screenLine(QStringLiteral("  key to screen, control:     "), ours, theirs, Target)));
    std::printf("%s\n", qPrintable(PassTiming::line(QStringLiteral("  pass of the control:        "), ours)));
    std::printf("%s\n", qPrintable(PassTiming::keyLine(QStringLiteral("  key to end of pass:         "), ours)));
    return 0;
}
