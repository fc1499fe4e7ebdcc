// Ctrl+S, Rename (a chapter) and Insert Topic in Author's window, on the
// generated book of 2,000 topics (20 chapters, 5 languages) without
// pictures and with 2,000 pictures in each language's image folder, as
// real books have them: main-thread CPU time against the plain Xerces parse
// of the chapter written, the steps taking turns round by round. A write
// looks into no folder of the project unless a run that ended left a
// record, so the pictures must cost the commands nothing. Beside them, the
// look itself each write makes first (ChangeJournal::settle), and a plain
// listing of every folder of the project: what a look into the picture
// folders would cost at the least. Caches are warm: every file was read
// before the first round, and each round reads the chapter again.
#include "Author/frmMain.h"
#include "common/BookGenerator.h"
#include "common/PageEdit.h"
#include "common/ScriptedDialogs.h"
#include "common/Turns.h"
#include "common/WindowBench.h"
#include "common/XercesBaseline.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/ui/TreeView.h"
#include "store/ChangeJournal.h"
#include "store/ProjectPath.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Turns;

namespace {

constexpr int Rounds = 9;
constexpr int Topics = 2000;
constexpr int Pictures = 2000;

// The title dialog answered with title.
void typeTitle(ScriptedDialogs &dialogs, const QString &title)
{
    dialogs.onForm([title](QDialog &form) {
        form.findChild<QLineEdit *>(QStringLiteral("txtTitle"))->setText(title);
        form.findChild<QPushButton *>(QStringLiteral("cmdInsert"))->click();
    });
}

// The commands' figures on one book, in the order of the lines printed.
QList<Figures> measureBook(author::frmMain &window, ScriptedDialogs &dialogs, const BookGenerator::Book &book)
{
    window.OpenProject(book.projectFile);
    if (!window.ProjectIsOpen())
        qFatal("The book did not open.");
    auto *tree = window.findChild<TreeView *>(QStringLiteral("trvBook"));
    const BookGenerator::Book::Topic shown = book.editableTopic();
    TreeNode *topic = tree->node(shown.id);
    TreeNode *chapter = topic;
    while (chapter->Parent() && chapter->Parent()->Tag != QLatin1String("book"))
        chapter = chapter->Parent();
    const ProjectPath project(book.projectFile);
    int round = 0;
    const QList<Figures> figures = measureCounted(Rounds, {
        [&] { return cpu([&] { XercesBaseline::parse(shown.chapterFile); }); },
        [&] {
            window.ShowTopic(topic);
            window.dEdit->waitWhileBusy();
            PageEdit::addWord(*window.dEdit, round);
            return cpu([&] {
                if (!window.mnuSave_Click())
                    qFatal("The topic was not saved.");
            });
        },
        [&] {
            const QString title = chapter->text().endsWith(QStringLiteral(" again")) ? chapter->text().chopped(6)
                                                                                      : chapter->text() + QStringLiteral(" again");
            window.clickOnTopic(chapter);
            typeTitle(dialogs, title);
            const double spent = cpu([&] { window.mnuChapterProperties_Click(); });
            if (chapter->text() != title)
                qFatal("not renamed: %s", qPrintable(dialogs.messages().join(QLatin1Char('|'))));
            return spent;
        },
        [&] {
            window.ShowTopic(topic);
            window.dEdit->waitWhileBusy();
            typeTitle(dialogs, QStringLiteral("Inserted %1").arg(++round));
            const int before = topic->Parent()->Children();
            const double spent = cpu([&] { window.mnuInsertTopicAfter_Click(); });
            window.dEdit->waitWhileBusy();
            if (topic->Parent()->Children() != before + 1)
                qFatal("not inserted: %s", qPrintable(dialogs.messages().join(QLatin1Char('|'))));
            return spent;
        },
        [&] { return cpu([&] { ChangeJournal::settle(book.projectFile); }); },
        [&] {
            return cpu([&] {
                for (const QString &folder : project.workFolders())
                    QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            });
        },
    });
    window.CloseProject();
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    WindowBench::prepareEnvironment();
    QApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    // Nothing may ask but the title dialogs the steps answer.
    ScopedScriptedDialogs dialogs;
    QTemporaryDir folder;
    QTextStream out(stdout);
    author::frmMain window;
    window.show();

    out << QStringLiteral("Writes in Author on %1 topics, main-thread CPU, median of %2 rounds taking turns with a plain "
                          "Xerces parse of the chapter; caches warm\n")
               .arg(Topics)
               .arg(Rounds);
    QList<QList<Figures>> books;
    for (const int pictures : {0, Pictures}) {
        const BookGenerator::Book book = BookGenerator::withPictures(folder.path(), Topics, pictures);
        books << measureBook(window, dialogs, book);
        const QList<Figures> &figures = books.last();
        out << QStringLiteral("%1 pictures in each of %2 languages' image folders\n").arg(pictures).arg(book.languages.size());
        out << "  " << line(QStringLiteral("plain Xerces parse, the chapter:"), figures[0]) << '\n';
        out << "  " << line(QStringLiteral("Ctrl+S:"), figures[1], figures[0]) << '\n';
        out << "  " << line(QStringLiteral("Rename, a chapter:"), figures[2], figures[0]) << '\n';
        out << "  " << line(QStringLiteral("Insert Topic:"), figures[3], figures[0]) << '\n';
        out << "  " << line(QStringLiteral("the look for what ended runs left:"), figures[4]) << '\n';
        out << "  " << line(QStringLiteral("plain listing of every folder:"), figures[5]) << '\n';
        out.flush();
    }
    out << "With pictures against without, the medians (target: the same, 1.0x)\n";
    const QStringList commands{QStringLiteral("Ctrl+S:"), QStringLiteral("Rename, a chapter:"), QStringLiteral("Insert Topic:"),
                               QStringLiteral("the look for what ended runs left:")};
    for (qsizetype command = 0; command < commands.size(); ++command)
        out << "  " << line(commands.at(command), books[1][command + 1], books[0][command + 1]) << '\n';
    if (!dialogs.unanswered().isEmpty())
        qFatal("asked: %s", qPrintable(dialogs.unanswered().join(QLatin1Char('|'))));
    return 0;
}
