// Ctrl+S in Author's window, from the command to the chapter file replaced:
// the first save of a topic just shown and a second save of the same topic,
// each after an edit of the page, with books of 500, 2,000 and 8,000 topics
// (the generator's book: 20 chapters, 5 languages); against the plain Xerces
// parse of the topic's chapter file, taking turns with it. The figures are
// the main thread's CPU time, so the disk's syncs and the editing page's own
// process are left out.
#include "Author/frmMain.h"
#include "common/BookGenerator.h"
#include "common/PageEdit.h"
#include "common/ScriptedDialogs.h"
#include "common/Turns.h"
#include "common/WindowBench.h"
#include "common/XercesBaseline.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/ui/TreeView.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr int Rounds = 15;
constexpr double Target = 1.3;

// Whether the chapter file holds the edit of that count.
bool savedEdit(const QString &chapterFile, int count)
{
    const QString edit = QStringLiteral(" edit%1").arg(count);
    QFile file(chapterFile);
    return file.open(QIODevice::ReadOnly)
           && file.readAll().contains(QByteArrayView(reinterpret_cast<const char *>(edit.utf16()), edit.size() * 2));
}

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

    author::frmMain window;
    window.show();
    auto *tree = window.findChild<TreeView *>(QStringLiteral("trvBook"));

    out << QStringLiteral("Ctrl+S in Author to the chapter file replaced, main-thread CPU, median of %1 rounds "
                          "taking turns with a plain Xerces parse of the chapter; target <= %2x\n"
                          "Caches warm: the chapter is read and written each round, so it is read from memory.\n")
               .arg(Rounds)
               .arg(Target);
    for (const int topics : BookGenerator::topicCounts(application.arguments())) {
        const BookGenerator::Book book = BookGenerator::withTopics(folder.path(), topics);
        window.OpenProject(book.projectFile);
        if (!window.ProjectIsOpen())
            qFatal("The book did not open.");
        const BookGenerator::Book::Topic shown = book.editableTopic();
        TreeNode *node = tree->node(shown.id);
        QList<double> parse, first, second;
        const auto save = [&window] {
            if (!window.mnuSave_Click())
                qFatal("The topic was not saved.");
        };
        for (int round = 0; round < Rounds; ++round) {
            parse << Turns::cpu([&] { XercesBaseline::parse(shown.chapterFile); });
            window.ShowTopic(node);
            window.dEdit->waitWhileBusy();
            PageEdit::addWord(*window.dEdit, 2 * round);
            first << Turns::cpu(save);
            PageEdit::addWord(*window.dEdit, 2 * round + 1);
            second << Turns::cpu(save);
        }
        if (!savedEdit(shown.chapterFile, 2 * Rounds - 1))
            qFatal("The edits were not saved.");
        if (!dialogs.messages().isEmpty())
            qFatal("asked: %s", qPrintable(dialogs.messages().join(QLatin1Char('|'))));
        const Turns::Figures plain = Turns::figures(parse);
        out << QStringLiteral("%1 topics, chapter %2 MB\n").arg(topics, 5).arg(QFileInfo(shown.chapterFile).size() / 1e6, 0, 'f', 2);
        out << "  " << Turns::line(QStringLiteral("plain Xerces parse:"), plain) << '\n';
        out << "  " << Turns::line(QStringLiteral("first save:"), Turns::figures(first), plain, Target) << '\n';
        out << "  " << Turns::line(QStringLiteral("second save:"), Turns::figures(second), plain, Target) << '\n';
        out.flush();
        window.CloseProject();
    }
    return 0;
}
