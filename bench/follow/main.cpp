// Following another program's change in the windows on the generated book
// (20 chapters, 5 languages) of 500, 2,000 and 8,000 topics: one chapter
// file changed (a topic retitled), and that chapter with the book file
// changed (the book retitled too). Author's and Translator's FollowFiles
// (Translator with both tables of contents built), main-thread CPU time,
// against the plain Xerces SAX2 reader reading the files that changed in
// the same run (the book file without its chapters). The project file's lock is held only while the changed
// files' bytes are read: the whole read of the changes (ProjectWatch's, the
// same call the windows make), in wall time, bounds that hold from above.
//
// Then Insert Topic, Delete Topic and Rename (a subchapter, a chapter) as
// the user gives them in Author on the chapter changed, each deciding from
// the one pass its rewrite makes over the chapter: main-thread CPU time
// against the plain reader reading that chapter in the same run, caches
// warm (the chapter was read before the rounds).
#include "Author/frmMain.h"
#include "Translator/frmMain.h"
#include "common/BookGenerator.h"
#include "common/Caches.h"
#include "common/OtherProgram.h"
#include "common/ScriptedDialogs.h"
#include "common/Turns.h"
#include "common/WindowBench.h"
#include "common/XercesBaseline.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/ui/TreeView.h"
#include "store/ProjectWatch.h"
#include "store/cProject.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTextStream>


using namespace Turns;

namespace {

constexpr int Rounds = 9;
constexpr double Target = 1.5;
constexpr double LockTargetMs = 50;
constexpr int CommandRounds = 7;
// Each command is one streamed pass of its chapter, as a rewrite through
// the topic filter is (bench_filters).
constexpr double CommandTarget = 1.5;

// The file's UTF-16 text with the first English title after from retitled.
QByteArray retitled(const QByteArray &bytes, const QString &from)
{
    QString text = QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.sliced(2));
    const qsizetype at = text.indexOf(QStringLiteral("(en)</title>"), text.indexOf(from));
    if (at < 0)
        qFatal("no English title to change");
    text.insert(at, QStringLiteral("again "));
    const QByteArray encoded = QStringEncoder(QStringEncoder::Utf16LE).encode(text);
    return QByteArray("\xff\xfe") + encoded;
}

// A file another program changes, round by round: its two texts in turn.
class Changing
{
public:
    Changing(const QString &path, const QString &from)
        : m_path(path)
        , m_texts{OtherProgram::bytesOf(path), retitled(OtherProgram::bytesOf(path), from)}
    {
    }
    void change() { OtherProgram::write(m_path, m_texts[m_turn++ % 2]); }
    QString path() const { return m_path; }

private:
    QString m_path;
    QByteArray m_texts[2];
    int m_turn = 1;
};

// The chapter another program changes, alone or with the book file.
struct Change
{
    Changing &chapter;
    Changing *book;

    void make() const
    {
        chapter.change();
        if (book)
            book->change();
    }
    void parsePlain() const
    {
        XercesBaseline::parse(chapter.path());
        if (book)
            XercesBaseline::parseAlone(book->path());
    }
};

// The CPU time of the window's follow of the change, the change itself left out.
double follow(const Change &change, const std::function<void()> &followFiles)
{
    change.make();
    return cpu(followFiles);
}

// The wall time of ProjectWatch's read of the change, every lock hold within it.
double readOf(const Change &change, ProjectWatch &watch, cProject &project)
{
    change.make();
    QElapsedTimer timer;
    timer.start();
    const ProjectWatch::Read read = watch.readChanges(project, [](const QString &) { return true; });
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    if (!(read.changes & ProjectWatch::BookFiles))
        qFatal("the change was not read");
    return elapsed;
}

// Each program on a book of its own, the same bytes: the second opening of one
// project would ask whether to open it all the same.
struct Program
{
    BookGenerator::Book book;
    Changing chapter;
    Changing bookFile;
    std::function<void()> followFiles;

    Program(const BookGenerator::Book &generated, std::function<void()> follow)
        : book(generated)
        , chapter(generated.editableTopic().chapterFile, QStringLiteral("<topic"))
        , bookFile(generated.bookFile, QStringLiteral("<book"))
        , followFiles(std::move(follow))
    {
    }
    Change change(bool bookChanged) { return {chapter, bookChanged ? &bookFile : nullptr}; }
};

// The title dialog answered with title.
void typeTitle(ScriptedDialogs &dialogs, const QString &title)
{
    dialogs.onForm([title](QDialog &form) {
        form.findChild<QLineEdit *>(QStringLiteral("txtTitle"))->setText(title);
        form.findChild<QPushButton *>(QStringLiteral("cmdInsert"))->click();
    });
}

// The CPU time of retitling node through Chapter Properties, its title
// turning to and fro between rounds.
double retitle(author::frmMain &author, ScriptedDialogs &dialogs, TreeNode *node)
{
    const QString title = node->text().endsWith(QStringLiteral(" again")) ? node->text().chopped(6)
                                                                          : node->text() + QStringLiteral(" again");
    author.clickOnTopic(node);
    typeTitle(dialogs, title);
    const double spent = cpu([&] { author.mnuChapterProperties_Click(); });
    if (node->text() != title)
        qFatal("not retitled: %s", qPrintable(dialogs.messages().join(QLatin1Char('|'))));
    return spent;
}

// Insert Topic, Delete Topic and Rename on the chapter of the editable
// topic, against a plain parse of that chapter: a topic inserted after the
// editable one and a topic of it deleted each round.
void measureCommands(author::frmMain &author, const BookGenerator::Book &book, QTextStream &out)
{
    ScopedScriptedDialogs dialogs;
    const auto *tree = author.findChild<TreeView *>(QStringLiteral("trvBook"));
    const BookGenerator::Book::Topic editable = book.editableTopic();
    TreeNode *subchapter = tree->node(editable.id)->Parent();
    TreeNode *chapter = subchapter->Parent();
    if (!chapter || chapter->Parent()->Tag != QLatin1String("book"))
        qFatal("the topic is not in a subchapter of a chapter");
    QStringList deleted = book.chapterTopics.at(book.chapterFiles.indexOf(editable.chapterFile));
    deleted.removeAll(editable.id);
    deleted = deleted.mid(deleted.size() / 4, CommandRounds);
    int inserted = 0;
    const QList<Figures> figures = measureCounted(CommandRounds, {
        [&] { return cpu([&] { XercesBaseline::parse(editable.chapterFile); }); },
        [&] {
            author.ShowTopic(tree->node(editable.id));
            author.dEdit->waitWhileBusy();
            const QString title = QStringLiteral("Inserted %1").arg(++inserted);
            typeTitle(dialogs, title);
            const double spent = cpu([&] { author.mnuInsertTopicAfter_Click(); });
            author.dEdit->waitWhileBusy();
            if (author.CurrentTopic.TreeNode()->text() != title)
                qFatal("not inserted: %s", qPrintable(dialogs.messages().join(QLatin1Char('|'))));
            return spent;
        },
        [&] {
            const QString topic = deleted.takeFirst();
            author.ShowTopic(tree->node(topic));
            author.dEdit->waitWhileBusy();
            dialogs.answer(Dialogs::Yes);
            const double spent = cpu([&] { author.mnuDeleteTopic_Click(); });
            author.dEdit->waitWhileBusy();
            if (tree->node(topic))
                qFatal("not deleted: %s", qPrintable(dialogs.messages().join(QLatin1Char('|'))));
            return spent;
        },
        [&] { return retitle(author, dialogs, subchapter); },
        [&] { return retitle(author, dialogs, chapter); },
    });
    out << "  Insert Topic, Delete Topic and Rename in Author, the chapter changed, caches warm\n";
    out << "    " << line(QStringLiteral("plain Xerces SAX2, the chapter:"), figures[0]) << '\n';
    out << "    " << line(QStringLiteral("Insert Topic:"), figures[1], figures[0], CommandTarget) << '\n';
    out << "    " << line(QStringLiteral("Delete Topic:"), figures[2], figures[0], CommandTarget) << '\n';
    out << "    " << line(QStringLiteral("Rename, a subchapter:"), figures[3], figures[0], CommandTarget) << '\n';
    out << "    " << line(QStringLiteral("Rename, a chapter:"), figures[4], figures[0], CommandTarget) << '\n';
    out.flush();
}

void measureBooks(const QString &folder, int topics, QTextStream &out)
{
    author::frmMain author;
    translator::frmMain translator;
    Program authors(BookGenerator::withTopics(folder + QStringLiteral("/author"), topics), [&] { author.FollowFiles(); });
    Program translators(BookGenerator::withTopics(folder + QStringLiteral("/translator"), topics),
                        [&] { translator.FollowFiles(); });
    out << QStringLiteral("%1 topics: %2 chapters, the chapter changed %3 kB\n")
               .arg(authors.book.topicIds.size())
               .arg(authors.book.chapterFiles.size())
               .arg(OtherProgram::bytesOf(authors.chapter.path()).size() / 1024);

    author.OpenProject(authors.book.projectFile);
    translator.OpenProject(translators.book.projectFile);
    translator.EnsureTargetToC();
    if (!author.ProjectIsOpen() || !translator.ProjectIsOpen())
        qFatal("the book did not open");
    // The read of the changes as the windows make it, on Author's book.
    cProject project;
    project.Load(authors.book.projectFile);
    ProjectWatch watch;
    watch.follow(authors.book.projectFile);
    watch.seeProject();
    watch.seeBook(ProjectWatch::bookFiles(project));

    for (const bool bookChanged : {false, true}) {
        const Change forAuthor = authors.change(bookChanged);
        const Change forTranslator = translators.change(bookChanged);
        const QList<Figures> figures = measureCounted(Rounds, {
            [&] { return cpu([&] { forAuthor.parsePlain(); }); },
            [&] { return follow(forAuthor, authors.followFiles); },
            [&] { return follow(forTranslator, translators.followFiles); },
            [&] { return readOf(forAuthor, watch, project); },
        });
        out << (bookChanged ? "  the chapter and the book file changed\n" : "  one chapter changed\n");
        out << "    " << line(QStringLiteral("plain Xerces SAX2, the files changed:"), figures[0]) << '\n';
        out << "    " << line(QStringLiteral("Author follows:"), figures[1], figures[0], Target) << '\n';
        out << "    " << line(QStringLiteral("Translator follows (both trees):"), figures[2], figures[0], Target) << '\n';
        out << "    "
            << QStringLiteral("%1 at most %2 ms (target <= %3 ms)")
                   .arg(QStringLiteral("project file's lock held:"), -40)
                   .arg(figures[3].worst, 0, 'f', 2)
                   .arg(LockTargetMs)
            << '\n';
        out.flush();
    }
    // The window as the files are now, before its own commands change them.
    author.FollowFiles();
    measureCommands(author, authors.book, out);
    author.CloseProject();
    translator.CloseProject();
}

} // namespace

int main(int argc, char **argv)
{
    WindowBench::prepareEnvironment();
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTextStream out(stdout);
    QTemporaryDir dir;
    out << QStringLiteral("%1 rounds, the steps taking turns; target <= %2x\n").arg(Rounds).arg(Target);
    out << Caches::line(QStringLiteral("warm (the files changed were just written, the others read at opening)")) << '\n';
    for (const int topics : BookGenerator::topicCounts(app.arguments()))
        measureBooks(dir.filePath(QString::number(topics)), topics, out);
    return 0;
}
