// Times one display-changed pass of the editing control on a 300-paragraph
// page: input held, page pulled with its selection, a handler that reads 100
// nodes and makes 3 changes, the changes pushed, input let through. The pass
// follows each of 200 simulated keystrokes; the median is printed, with the
// share of the time spent pulling and pushing, and the time from each key to
// the end of its pass.
#include "htmledit/PassTiming.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"

#include <QApplication>

#include <cstdio>

namespace {

constexpr int paragraphs = 300;
constexpr int keystrokes = 200;
constexpr int caretParagraph = 150;

QString page()
{
    QString body;
    for (int index = 0; index < paragraphs; ++index)
        body += QStringLiteral("<p>Paragraph %1 of the page, with <strong>some bold words</strong> and more text.</p>").arg(index);
    return QStringLiteral("<html><head></head><body>") + body + QStringLiteral("</body></html>");
}

} // namespace

int main(int argc, char **argv)
{
    PassTiming::prepareEnvironment();
    QApplication application(argc, argv);

    HtmlEditControl control;
    control.resize(800, 600);
    control.show();
    control.setDocumentHtml(page());
    control.waitWhileBusy();
    PassTiming::addPlainHandler(control);

    PassTiming::Samples samples;
    if (!PassTiming::type(control, control.document().body()->childAt(caretParagraph), keystrokes, samples)) {
        std::fprintf(stderr, "A keystroke got no display-changed pass.\n");
        return 1;
    }
    std::printf("Display-changed pass, %d paragraphs, %d keystrokes\n", paragraphs, keystrokes);
    std::printf("%s\n", qPrintable(PassTiming::line(QStringLiteral("  pass"), samples)));
    std::printf("%s\n", qPrintable(PassTiming::keyLine(QStringLiteral("  key to end of pass"), samples)));
    return 0;
}
