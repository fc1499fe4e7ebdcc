// Memory over a day of editing one topic in Author's window: cycles of one
// key typed into the topic and Ctrl+S, as keys reach the editor, on the
// generated book (2,000 topics, 5 languages). The growth of the process's
// resident set after the first ten cycles is printed beside its target, with
// the heap's bytes in use and the web engine's processes (the editing page's
// renderer) beside it; then typing alone and saves of an unchanged topic.
// The number of cycles may be given on the command line (1,000 by default).
#include "Author/frmMain.h"
#include "common/BookGenerator.h"
#include "common/LoopWait.h"
#include "common/ScriptedDialogs.h"
#include "common/WindowBench.h"
#include "editmemory/ProcessFigures.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/htmledit/HtmlTextRange.h"
#include "platform/ui/TreeView.h"

#include <QApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {

constexpr int WarmCycles = 10;
constexpr double TargetMb = 20;
constexpr int AsideCount = 300;

double mb(qint64 bytes)
{
    return double(bytes) / (1024 * 1024);
}

QString figures(const ProcessFigures::Memory &memory)
{
    return QStringLiteral("process %1 MB   heap in use %2 MB   web engine processes %3 MB")
        .arg(mb(memory.resident), 7, 'f', 1)
        .arg(mb(memory.heapInUse), 7, 'f', 1)
        .arg(mb(memory.webProcesses), 7, 'f', 1);
}

QString growth(const ProcessFigures::Memory &from, const ProcessFigures::Memory &to)
{
    return figures({to.resident - from.resident, to.heapInUse - from.heapInUse, to.webProcesses - from.webProcesses});
}

// The text that starts the topic's first plain paragraph, where the writer goes on typing.
HtmlNode *paragraphText(HtmlNode *body)
{
    for (HtmlNode *block = body->firstChild(); block; block = block->nextSibling())
        if (block->nodeName() == QLatin1String("P") && block->getAttribute(QStringLiteral("title")).isEmpty()
            && block->firstChild() && block->firstChild()->nodeType() == HtmlNode::Text)
            return block->firstChild();
    return nullptr;
}

class Writer
{
public:
    Writer(author::frmMain &window, const QString &chapterFile)
        : m_window(window)
        , m_control(*window.dEdit)
        , m_chapterFile(chapterFile)
    {
        QObject::connect(&m_control, &HtmlEditControl::passTimed, [this] { ++m_passes; });
    }

    // The caret at the end of a paragraph's first text, the page focused.
    void startTyping()
    {
        HtmlNode *text = paragraphText(m_control.document().body());
        if (!text)
            qFatal("The topic has no text to type into.");
        const int end = int(text->nodeValue().size());
        HtmlTextRange caret(&m_control, {text, end}, {text, end});
        caret.select();
        m_window.activateWindow();
        QApplication::setActiveWindow(&m_window);
        if (!QTest::qWaitForWindowActive(&m_window))
            qFatal("The window did not become active.");
        m_control.inputTarget()->setFocus();
        // The page takes the focus after its widget, from the web engine's own process.
        QTest::qWait(500);
        settle();
        m_text = text;
    }

    // A key, taken in by the page and the editor's pass.
    void type()
    {
        const int before = m_passes;
        const qsizetype length = m_text->nodeValue().size();
        QTest::keyClick(m_control.inputTarget(), 'a');
        if (!LoopWait::until([&] { return m_passes > before && !m_control.isBusy(); }, 10000)
            || m_text->nodeValue().size() != length + 1)
            qFatal("A typed key did not reach the page.");
        ++m_typed;
    }

    // Ctrl+S, as the key reaches the editor: the chapter file is written
    // when keys were typed since the last save.
    void save()
    {
        const auto written = [this] { return std::pair(QFileInfo(m_chapterFile).size(), QFileInfo(m_chapterFile).lastModified()); };
        const auto before = written();
        QTest::keyClick(m_control.inputTarget(), Qt::Key_S, Qt::ControlModifier);
        if (std::exchange(m_typed, 0) && !LoopWait::until([&] { return written() != before; }, 10000))
            qFatal("Ctrl+S did not save the typed keys.");
        settle();
    }

private:
    void settle()
    {
        LoopWait::until([&] { return !m_control.isBusy(); }, 10000);
        QCoreApplication::processEvents();
    }

    author::frmMain &m_window;
    HtmlEditControl &m_control;
    QString m_chapterFile;
    HtmlNode *m_text = nullptr;
    int m_passes = 0;
    int m_typed = 0;
};

} // namespace

int main(int argc, char **argv)
{
    WindowBench::prepareEnvironment();
    QApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    // Nothing may ask: a question would stop the run.
    ScopedScriptedDialogs dialogs;
    QTemporaryDir folder;
    QTextStream out(stdout);
    const int cycles = application.arguments().value(1, QStringLiteral("1000")).toInt();

    const BookGenerator::Book book = BookGenerator::generate(folder.path());
    author::frmMain window;
    window.show();
    window.OpenProject(book.projectFile);
    if (!window.ProjectIsOpen())
        qFatal("The book did not open.");
    const BookGenerator::Book::Topic shown = book.editableTopic();
    window.ShowTopic(window.findChild<TreeView *>(QStringLiteral("trvBook"))->node(shown.id));
    window.dEdit->waitWhileBusy();

    Writer writer(window, shown.chapterFile);
    writer.startTyping();
    out << QStringLiteral("Memory of Author over cycles of one key and Ctrl+S in one topic, %1 topics, "
                          "chapter %2 MB; target: growth after the first %3 cycles <= %4 MB over 1,000 cycles\n")
               .arg(book.topicIds.size())
               .arg(QFileInfo(shown.chapterFile).size() / 1e6, 0, 'f', 2)
               .arg(WarmCycles)
               .arg(TargetMb);
    out << QStringLiteral("  %1 ").arg(QStringLiteral("at start:"), -22) << figures(ProcessFigures::now()) << '\n';
    out.flush();
    for (int cycle = 0; cycle < WarmCycles; ++cycle) {
        writer.type();
        writer.save();
    }
    const ProcessFigures::Memory warm = ProcessFigures::now();
    out << QStringLiteral("  %1 ").arg(QStringLiteral("after %1 cycles:").arg(WarmCycles), -22) << figures(warm) << '\n';
    out.flush();
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        writer.type();
        writer.save();
        if (cycle % std::max(1, cycles / 10) == 0 || cycle == cycles) {
            out << QStringLiteral("  %1 ").arg(QStringLiteral("after %1 more:").arg(cycle), -22) << figures(ProcessFigures::now()) << '\n';
            out.flush();
        }
    }
    const ProcessFigures::Memory end = ProcessFigures::now();
    out << QStringLiteral("growth over %1 cycles after the first %2: ").arg(cycles).arg(WarmCycles) << growth(warm, end) << '\n';
    out << QStringLiteral("  process %1 MB, target <= %2 MB over 1,000 cycles\n").arg(mb(end.resident - warm.resident), 0, 'f', 1).arg(TargetMb);
    out.flush();

    for (int key = 0; key < AsideCount; ++key)
        writer.type();
    const ProcessFigures::Memory typed = ProcessFigures::now();
    out << QStringLiteral("typing alone, %1 keys: ").arg(AsideCount) << growth(end, typed) << '\n';
    writer.save();
    const ProcessFigures::Memory first = ProcessFigures::now();
    for (int save = 0; save < AsideCount; ++save)
        writer.save();
    out << QStringLiteral("saves of the unchanged topic, %1: ").arg(AsideCount) << growth(first, ProcessFigures::now()) << '\n';
    if (!dialogs.messages().isEmpty())
        qFatal("asked: %s", qPrintable(dialogs.messages().join(QLatin1Char('|'))));
    return 0;
}
