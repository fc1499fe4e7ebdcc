/*
 * Exercises dragging in the main window's book tree. Each test takes a fixture from one shared
 * window, moves with a press on the source, a drag-over and a drop on a target, and compares the
 * tree, the chapter files and book.xml with what the data rows expect. The drag-over and drop
 * reach the window's handlers directly, at the centre of a node's row. Helpers in the anonymous
 * namespace find nodes by key or title, add chapters through pop-up commands, and read back stored
 * elements and the book's chapter order. The private checks compare the tree with the files, and
 * with a snapshot taken before a drop that must change nothing.
 */
#include "common/FailingRename.h"
#include "common/ProjectFiles.h"
#include "common/TestSupport.h"
#include "platform/ui/TreeView.h"
#include "store/StoredTopic.h"
#include "store/tree/cTreeView.h"
#include "support/SharedMainWindow.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The message a refused drop must show on a title clash; refusedDrops compares it word for word.
const QString Duplicate =
    QStringLiteral("Topic or chapter with same name already exists in destination! Drag'n'drop canceled!");
// The sample project's three chapter files. storedElement searches all of them, so a moved element
// can be counted in every file that still holds it.
const QStringList ChapterFiles{QStringLiteral("chapter1.xml"), QStringLiteral("chapter2.xml"),
                               QStringLiteral("chapter3.xml")};

// A node by its key, else by its text (the first in tree order).
TreeNode *find(const MainWindowFixture &fixture, const QString &keyOrText)
{
    // The key is tried first, so a string such as topic10 resolves by key; only a miss falls back
    // to the title lookup.
    TreeNode *node = fixture.node(keyOrText);
    return node ? node : fixture.named(keyOrText);
}

QPoint positionOf(const MainWindowFixture &fixture, TreeNode *node)
{
    // Scrolling first keeps the node's row inside the viewport, so the centre of its rectangle is
    // a point the handlers can map back to this node.
    fixture.tree()->scrollToItem(node);
    return fixture.tree()->visualItemRect(node).center();
}

void dragOver(MainWindowFixture &fixture, TreeNode *target)
{
    // This calls the window's drag-over handler in viewport coordinates and bypasses Qt's drag
    // events. The handler alone decides whether the node under the point gets marked.
    const QPoint position = positionOf(fixture, target);
    fixture.window().trvBook_OLEDragOver(position.x(), position.y());
}

void drop(MainWindowFixture &fixture, TreeNode *target)
{
    // The drop gets the same point as the drag-over before it, so both handlers resolve the same
    // node.
    const QPoint position = positionOf(fixture, target);
    fixture.window().trvBook_OLEDragDrop(position.x(), position.y());
}

// The user presses on source, drags it over target and lets it go there.
void dragAndDrop(MainWindowFixture &fixture, const QString &source, const QString &target)
{
    // The press picks the node to move. The target is looked up again for the drop, so the drop
    // goes to whatever node holds that key or title after the drag-over.
    fixture.press(find(fixture, source));
    dragOver(fixture, find(fixture, target));
    drop(fixture, find(fixture, target));
}

// Chooses item from the pop-up of node, typing title into the title dialog.
void command(MainWindowFixture &fixture, TreeNode *node, const QString &item, const QString &title)
{
    // The answers are queued before the right press because that press opens the pop-up and then
    // the title dialog, and the script hands out the queued answers to them.
    fixture.script().choosePopupItem(item);
    fixture.typeTitle(title);
    fixture.press(node, Qt::RightButton);
}

void command(MainWindowFixture &fixture, const QString &node, const QString &item, const QString &title)
{
    // The lookup is by title, so the first node in tree order with that title receives the
    // command.
    command(fixture, fixture.named(node), item, title);
}

// Reference gains the subchapters Intro and Intro 2, the latter holding the topic Inside.
void addIntroChapters(MainWindowFixture &fixture)
{
    command(fixture, QStringLiteral("Reference"), QStringLiteral("mnuInsertChapter"), QStringLiteral("Intro"));
    command(fixture, QStringLiteral("Reference"), QStringLiteral("mnuInsertChapter"), QStringLiteral("Intro 2"));
    // Intro 2 exists only after the previous command, so these three commands must run in this
    // order.
    command(fixture, QStringLiteral("Intro 2"), QStringLiteral("mnuInsertTopic"), QStringLiteral("Inside"));
}

// Two subchapters titled Notes in two chapters: one holding Tips, the other TIPS.
void addNotes(MainWindowFixture &fixture)
{
    command(fixture, QStringLiteral("Getting Started"), QStringLiteral("mnuInsertChapter"), QStringLiteral("Notes"));
    command(fixture, QStringLiteral("Notes"), QStringLiteral("mnuInsertTopic"), QStringLiteral("Tips"));
    command(fixture, QStringLiteral("Reference"), QStringLiteral("mnuInsertChapter"), QStringLiteral("Notes"));
    // A title lookup of Notes would give the first one, under Getting Started. The code relies on
    // the insertion just before having made the second Notes, under Reference, the current
    // chapter.
    command(fixture, fixture.window().CurrentChapter.TreeNode(), QStringLiteral("mnuInsertTopic"), QStringLiteral("TIPS"));
}

QStringList keysEndingInOld(const MainWindowFixture &fixture)
{
    QStringList keys;
    // QTreeWidgetItemIterator visits every item of the tree, collapsed children included, so no
    // node escapes the check.
    for (QTreeWidgetItemIterator it(fixture.tree()); *it; ++it)
        if (static_cast<TreeNode *>(*it)->Key().endsWith(QLatin1String("old")))
            keys << static_cast<TreeNode *>(*it)->Key();
    return keys;
}

// The element of id as the project's chapter files store it, and in how many files it is.
QString storedElement(const MainWindowFixture &fixture, const QString &id, const QString &element, int *files = nullptr)
{
    // When several files hold the element, the last one searched gives the returned text. count
    // grows for every file where the element reads back with non-empty XML.
    QString found;
    int count = 0;
    for (const QString &file : ChapterFiles) {
        StoredTopic stored(fixture.projectFolder() + file, id, element);
        if (stored.read() && !stored.xml().isEmpty()) {
            found = stored.xml();
            ++count;
        }
    }
    // The count is optional; a null pointer skips it.
    if (files)
        *files = count;
    return found;
}

QStringList bookOrder(const MainWindowFixture &fixture)
{
    // Built once as a static. It captures only chapter entity references, so book.xml holding
    // &chapter3; then &chapter1; gives chapter3, chapter1; any other text is ignored.
    static const QRegularExpression reference(QStringLiteral("&(chapter\\d+);"));
    QStringList order;
    for (const QRegularExpressionMatch &match : reference.globalMatch(fixture.projectText(QStringLiteral("book.xml"))))
        order << match.captured(1);
    return order;
}

// The model index of node, for the mime data the tree itself makes.
QModelIndex indexOf(const TreeView &tree, TreeNode *node)
{
    // A top-level node takes its row from the tree, and any other node takes it from its parent,
    // with the parent's index as model parent. The recursion therefore climbs to the top and
    // yields the index the view itself would pack into its drag data.
    if (!node->Parent())
        return tree.model()->index(tree.indexOfTopLevelItem(node), 0);
    return tree.model()->index(node->Parent()->indexOfChild(node), 0, indexOf(tree, node->Parent()));
}

} // namespace

// Moving topics, subchapters and top-level chapters by dragging them in the book tree.
class tst_maindragdrop : public QObject
{
    Q_OBJECT
private:
    // Files and tree agree, and no node kept the mark of a copied one.
    static void checkTreeMatchesDisk(const MainWindowFixture &fixture)
    {
        // A failing QCOMPARE here returns from this helper only. The failure is still recorded,
        // but the calling test goes on running.
        QCOMPARE(fixture.treeDump(), fixture.treeDumpFromDisk());
        QCOMPARE(keysEndingInOld(fixture), QStringList());
    }

    // The project's files and the tree, to compare after a drop that must change nothing.
    struct State
    {
        // The snapshot of the project folder as ProjectFiles::snapshot returns it, keyed by
        // QString with each entry's bytes.
        QMap<QString, QByteArray> files;
        QString tree;
    };
    static State state(const MainWindowFixture &fixture)
    {
        return {ProjectFiles::snapshot(fixture.projectFolder()), fixture.treeDump()};
    }
    static void checkUnchanged(const MainWindowFixture &fixture, const State &before)
    {
        QVERIFY(ProjectFiles::snapshot(fixture.projectFolder()) == before.files);
        QCOMPARE(fixture.treeDump(), before.tree);
        checkTreeMatchesDisk(fixture);
    }

    // Every test below calls fresh() on this member and works on the fixture it returns; the data
    // rows describe that project before any drop.
    SharedMainWindow m_shared;

private slots:
    void initTestCase()
    {
        // Test mode points QStandardPaths at test-only locations, so nothing the window stores
        // lands in the user's own folders.
        QStandardPaths::setTestModeEnabled(true);
        Dialogs::setProgramTitle(QStringLiteral("Author"));
    }

    // Each case of a drop: the element keeps its stored text and lies at its
    // new place in the files, the tree shows the same.
    void moves_data()
    {
        // parent names the node whose children, joined with |, must read as children after the
        // drop. book is the chapter order of book.xml.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("children");
        QTest::addColumn<QString>("book");
        const QString book = QStringLiteral("chapter1|chapter2|chapter3");
        const QString accounts = QStringLiteral("Working with Accounts");
        // Dropped on a top-level chapter, a topic is appended. topic10, Keyboard Shortcuts of
        // Reference, ends last under Getting Started after its three topics.
        QTest::newRow("topic onto a chapter of another file")
            << "topic10" << "Getting Started" << "Getting Started"
            << "Welcome to HomeLedger|Installing HomeLedger|The Main Window|Keyboard Shortcuts"
            << book;
        QTest::newRow("complete topic onto its own chapter")
            << "topic1" << "Getting Started" << "Getting Started"
            << "Installing HomeLedger|The Main Window|Welcome to HomeLedger" << book;
        QTest::newRow("topic onto a subchapter")
            << "topic4" << "Budgets" << "Budgets"
            << "Setting a Monthly Budget|Budget Warnings|Creating an Account" << book;
        // Dropped on a topic, a topic goes before it in the target's chapter. topic11, Printing
        // Reports, lands between Welcome and Installing.
        QTest::newRow("topic onto a topic of another chapter")
            << "topic11" << "Installing HomeLedger" << "Getting Started"
            << "Welcome to HomeLedger|Printing Reports|Installing HomeLedger|The Main Window"
            << book;
        QTest::newRow("complete topic onto a topic")
            << "topic1" << "Frequently Asked Questions" << "Reference"
            << "Keyboard Shortcuts|Printing Reports|Welcome to HomeLedger|Frequently Asked Questions|About This Manual"
            << book;
        // topic13, About This Manual, was last of Reference's four topics and moves ahead of
        // Keyboard Shortcuts.
        QTest::newRow("topic up in its chapter")
            << "topic13" << "Keyboard Shortcuts" << "Reference"
            << "About This Manual|Keyboard Shortcuts|Printing Reports|Frequently Asked Questions"
            << book;
        QTest::newRow("subchapter onto a topic of another chapter")
            << "sub2" << "Keyboard Shortcuts" << "Reference"
            << "Budgets|Keyboard Shortcuts|Printing Reports|Frequently Asked Questions|About This Manual"
            << book;
        // Dropped on a subchapter, a subchapter goes before it as its sibling. Budgets leaves
        // Categories and Budgets and lands just ahead of it in Working with Accounts, while a
        // topic dropped on Budgets goes inside it.
        QTest::newRow("subchapter onto its own parent")
            << "sub2" << "Categories and Budgets" << accounts
            << "Creating an Account|Recording Transactions|Budgets|Categories and Budgets|Importing Bank Statements"
            << book;
        QTest::newRow("subchapter with a subchapter onto another chapter")
            << "sub1" << "Reference" << "Reference"
            << "Keyboard Shortcuts|Printing Reports|Frequently Asked Questions|About This Manual|Categories and Budgets"
            << book;
        QTest::newRow("subchapter onto its own chapter")
            << "sub1" << accounts << accounts
            << "Creating an Account|Recording Transactions|Importing Bank Statements|Categories and Budgets"
            << book;
        // Top-level chapters reorder only the entity references in book.xml. Reference dropped on
        // Getting Started goes before it, so chapter3 comes first.
        QTest::newRow("last chapter before the first")
            << "Reference" << "Getting Started" << "HomeLedger Help"
            << "Reference|Getting Started|Working with Accounts"
            << "chapter3|chapter1|chapter2";
        QTest::newRow("first chapter before the last")
            << "Getting Started" << "Reference" << "HomeLedger Help"
            << "Working with Accounts|Getting Started|Reference"
            << "chapter2|chapter1|chapter3";
    }
    void moves()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, parent);
        QFETCH(QString, children);
        QFETCH(QString, book);
        MainWindowFixture &fixture = m_shared.fresh();
        author::frmMain &window = fixture.open();
        TreeNode *dragged = find(fixture, source);
        const QString key = dragged->Key();
        // A node is a top-level chapter when TopLevelChapter returns the node itself. Such a move
        // is checked in book.xml; every other move is checked in the chapter files.
        const bool chapter = cTreeView::TopLevelChapter(dragged) == dragged;
        // Any tag other than topic is looked up as a subchapter element.
        const QString element = dragged->Tag == QLatin1String("topic") ? u"topic"_s : u"subchapter"_s;
        // The stored XML is read before the drop. A top-level chapter has no single element to
        // compare, so its value stays empty.
        const QString stored = chapter ? QString() : storedElement(fixture, key, element);
        // All three chapter files as text before the drop, so a chapter move can be shown to leave
        // them untouched.
        const QStringList chapterFiles{fixture.projectText(ChapterFiles[0]), fixture.projectText(ChapterFiles[1]),
                                       fixture.projectText(ChapterFiles[2])};
        dragAndDrop(fixture, source, target);
        QCOMPARE(fixture.script().messages(), QStringList());
        QCOMPARE(MainWindowFixture::childTexts(fixture.named(parent)).join(QLatin1Char('|')), children);
        QCOMPARE(bookOrder(fixture).join(QLatin1Char('|')), book);
        // After the move, source must still find the same node as the key, so the node kept its
        // key and its title.
        QCOMPARE(fixture.node(key), find(fixture, source));
        if (chapter) {
            // A chapter moves in the book file only.
            for (int i = 0; i < ChapterFiles.size(); ++i)
                QCOMPARE(fixture.projectText(ChapterFiles[i]), chapterFiles[i]);
        } else {
            int files = 0;
            QCOMPARE(storedElement(fixture, key, element, &files), stored);
            // Exactly one file holds the element afterwards, so the move removed it from its old
            // file. topic10, for example, leaves chapter3.xml for chapter1.xml.
            QCOMPARE(files, 1);
            QCOMPARE(fixture.node(key)->Parent(), fixture.named(parent));
        }
        checkTreeMatchesDisk(fixture);
        // Only a moved topic is checked for being shown here; moved chapters are covered by
        // shownTopicAfterChapterMoves.
        if (element == QLatin1String("topic") && !chapter) {
            // The moved topic is shown and selected.
            QCOMPARE(window.CurrentTopic.TreeNode(), fixture.node(key));
            QCOMPARE(fixture.tree()->currentItem(), fixture.node(key));
        }
    }

    // Where the dragged node may go: the accepted node under the pointer is
    // the tree's only selected node; a refused one is not selected.
    void marks_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        // In the rows, topics and subchapters accept topics, subchapters and top-level chapters,
        // and top-level chapters accept only each other. No row accepts the book, the dragged node
        // itself or anything below it.
        QTest::addColumn<bool>("marked");
        QTest::newRow("topic over a topic") << "topic10" << "Installing HomeLedger" << true;
        QTest::newRow("topic over a top-level chapter") << "topic10" << "Getting Started" << true;
        QTest::newRow("topic over a subchapter") << "topic10" << "Budgets" << true;
        QTest::newRow("topic over its own chapter") << "topic10" << "Reference" << true;
        QTest::newRow("topic over the book") << "topic10" << "HomeLedger Help" << false;
        QTest::newRow("topic over itself") << "topic10" << "topic10" << false;
        QTest::newRow("subchapter over a topic") << "sub2" << "Keyboard Shortcuts" << true;
        QTest::newRow("subchapter over a subchapter") << "Intro" << "Intro 2" << true;
        QTest::newRow("subchapter over its parent") << "sub2" << "sub1" << true;
        QTest::newRow("subchapter over a top-level chapter") << "sub2" << "Reference" << true;
        QTest::newRow("subchapter over the book") << "sub2" << "HomeLedger Help" << false;
        QTest::newRow("subchapter over itself") << "sub1" << "sub1" << false;
        QTest::newRow("subchapter over its subchapter") << "sub1" << "sub2" << false;
        QTest::newRow("subchapter over a topic below it") << "sub1" << "topic8" << false;
        QTest::newRow("Intro over a topic of Intro 2") << "Intro" << "Inside" << true;
        QTest::newRow("top-level chapter over another") << "Reference" << "Getting Started" << true;
        QTest::newRow("top-level chapter over a subchapter") << "Getting Started" << "sub1" << false;
        QTest::newRow("top-level chapter over a topic") << "Getting Started" << "topic10" << false;
        QTest::newRow("top-level chapter over the book") << "Getting Started" << "HomeLedger Help" << false;
        QTest::newRow("top-level chapter over itself") << "Reference" << "Reference" << false;
        QTest::newRow("top-level chapter over its topic") << "Reference" << "topic12" << false;
    }
    void marks()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(bool, marked);
        MainWindowFixture &fixture = m_shared.fresh();
        fixture.open();
        // Added in every row so the Intro, Intro 2 and Inside rows find their nodes; the other
        // rows ignore them.
        addIntroChapters(fixture);
        fixture.press(find(fixture, source));
        TreeNode *over = find(fixture, target);
        dragOver(fixture, over);
        // Even in the rows over itself, where the press had just selected the node, the drag-over
        // must leave a refused node unselected.
        QCOMPARE(over->isSelected(), marked);
        if (marked)
            QCOMPARE(fixture.tree()->selectedItems(), QList<QTreeWidgetItem *>{over});
        // A mark is only a mark: nothing has moved.
        QCOMPARE(fixture.script().messages(), QStringList());
        checkTreeMatchesDisk(fixture);
    }

    // Drops that change nothing in the files or the tree, silently or after a message.
    void refusedDrops_data()
    {
        // setup names steps run before the drag: a topic with a clashing title, the two Notes
        // chapters, or a changed topic with a save question. Empty means none.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("messages");
        const QString changed = QStringLiteral("Topic \"Printing Reports\" has been changed. Save?");
        // An exact title clash is refused silently, while a clash in letter case only brings
        // Duplicate.
        QTest::newRow("onto a node of exactly its title") << "same title" << "topic10" << "Keyboard Shortcuts" << QStringList();
        QTest::newRow("onto itself") << "" << "topic10" << "topic10" << QStringList();
        QTest::newRow("onto a node below it") << "" << "sub1" << "Budget Warnings" << QStringList();
        QTest::newRow("top-level chapter onto a topic") << "" << "Reference" << "Installing HomeLedger" << QStringList();
        QTest::newRow("top-level chapter onto a subchapter") << "" << "Reference" << "Budgets" << QStringList();
        QTest::newRow("anything onto the book") << "" << "topic10" << "HomeLedger Help" << QStringList();
        QTest::newRow("topic onto a topic beside its title in other case")
            << "other case" << "topic10" << "Installing HomeLedger" << QStringList{Duplicate};
        QTest::newRow("topic onto a chapter holding its title in other case")
            << "other case" << "topic10" << "Getting Started" << QStringList{Duplicate};
        QTest::newRow("subchapter beside a topic of its title") << "subchapter title" << "sub2" << "topic10" << QStringList{Duplicate};
        QTest::newRow("top-level chapter onto one holding its title")
            << "chapter title" << "Reference" << "Getting Started" << QStringList{Duplicate};
        // Tips would join TIPS in the second Notes, which clashes in case only, so Duplicate is
        // shown.
        QTest::newRow("topic onto a topic under a parent of the same title")
            << "notes" << "Tips" << "TIPS" << QStringList{Duplicate};
        QTest::newRow("topic onto a chapter of its parent's title")
            << "notes" << "Tips" << "second Notes" << QStringList{Duplicate};
        // Cancelling the save question abandons the drop before anything moves.
        QTest::newRow("save question cancelled") << "changed" << "sub2" << "Reference" << QStringList{changed};
        // The press on the dragged topic did not show it: the shown topic is not the one to move.
        QTest::newRow("dragged topic not shown") << "press cancelled" << "topic10" << "Getting Started"
                                                 << QStringList{changed, changed};
    }
    void refusedDrops()
    {
        QFETCH(QString, setup);
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QStringList, messages);
        MainWindowFixture &fixture = m_shared.fresh();
        author::frmMain &window = fixture.open();
        // This stays null unless setup is notes.
        TreeNode *secondNotes = nullptr;
        if (setup == QLatin1String("same title"))
            command(fixture, u"Getting Started"_s, u"mnuInsertTopic"_s, u"Keyboard Shortcuts"_s);
        else if (setup == QLatin1String("other case"))
            command(fixture, u"Getting Started"_s, u"mnuInsertTopic"_s, u"keyboard SHORTCUTS"_s);
        else if (setup == QLatin1String("subchapter title"))
            command(fixture, u"Reference"_s, u"mnuInsertTopic"_s, u"BUDGETS"_s);
        else if (setup == QLatin1String("chapter title"))
            command(fixture, u"Getting Started"_s, u"mnuInsertTopic"_s, u"reference"_s);
        if (setup == QLatin1String("notes")) {
            addNotes(fixture);
            // The second Notes is reached as TIPS's parent, because a title lookup of Notes gives
            // the one under Getting Started.
            secondNotes = fixture.named(u"TIPS"_s)->Parent();
        }
        // Setup must end without messages, so every message compared later comes from the drag.
        QCOMPARE(fixture.script().messages(), QStringList());
        // The snapshot is taken after setup, so the inserted topics and chapters belong to the
        // baseline.
        const State before = state(fixture);
        fixture.press(find(fixture, source));
        // second Notes is no title in the tree; it stands for the node found above.
        TreeNode *over = target == QLatin1String("second Notes") ? secondNotes : find(fixture, target);
        // Printing Reports is shown and marked changed, and then the source is pressed again, so
        // the next questions concern that topic. The answers are queued in the order the questions
        // will come.
        if (setup == QLatin1String("changed") || setup == QLatin1String("press cancelled")) {
            fixture.press(fixture.named(u"Printing Reports"_s));
            window.TopicChanged = true;
            if (setup == QLatin1String("press cancelled"))
                fixture.script().answer(Dialogs::Cancel).answer(Dialogs::No);
            else
                fixture.script().answer(Dialogs::Cancel);
            fixture.press(find(fixture, source));
        }
        dragOver(fixture, over);
        drop(fixture, over);
        QCOMPARE(fixture.script().messages(), messages);
        // No queued answer may be left over: each one met its question.
        QCOMPARE(fixture.script().pending(), 0);
        checkUnchanged(fixture, before);
    }

    // A move that fails on the way leaves files and tree as they were: the
    // deletion and the insertion are one commit, which names the file it
    // could not replace.
    void failedMoves_data()
    {
        // failing names the file whose replacement FailingRename refuses. Rows named insertion
        // refuse the file the element enters, and rows named deletion the file it leaves.
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        const QString rewrite = QStringLiteral("The project can not be rewritten!\r\n\r\nThe file %1 cannot be replaced: "
                                               "The disk refused the rename.\r\n\r\nNothing has been changed.");
        QTest::newRow("topic, insertion") << "chapter3.xml" << "topic2" << "Keyboard Shortcuts" << rewrite;
        QTest::newRow("topic into a chapter, insertion") << "chapter3.xml" << "topic1" << "Reference" << rewrite;
        QTest::newRow("topic, deletion") << "chapter1.xml" << "topic2" << "Keyboard Shortcuts" << rewrite;
        QTest::newRow("subchapter before a topic, insertion") << "chapter3.xml" << "sub1" << "Keyboard Shortcuts" << rewrite;
        QTest::newRow("subchapter into a chapter, insertion") << "chapter3.xml" << "sub1" << "Reference" << rewrite;
        QTest::newRow("subchapter, deletion") << "chapter2.xml" << "sub1" << "Reference" << rewrite;
        // sub2 moves within chapter2.xml, so deletion and insertion touch one file and one refusal
        // covers both.
        QTest::newRow("subchapter in its file, both") << "chapter2.xml" << "sub2" << "Categories and Budgets" << rewrite;
        // The book file's new order goes through the move's change too.
        QTest::newRow("chapter, book file not saved")
            << "book.xml" << "Reference" << "Getting Started"
            << QStringLiteral("The book file can not be rewritten!\r\n\r\nThe file %1 cannot be replaced: "
                              "The disk refused the rename.\r\n\r\nNothing has been changed.");
    }
    void failedMoves()
    {
        QFETCH(QString, failing);
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, message);
        MainWindowFixture &fixture = m_shared.fresh();
        fixture.open();
        // A topic shown inside the subchapter that is moved.
        fixture.press(fixture.named(u"Budget Warnings"_s));
        // The snapshot is taken after the press, so the shown topic is part of the state the
        // failure must keep.
        const State before = state(fixture);
        {
            // The refusal lasts only for this block. Once refusing goes out of scope, the retry
            // below must succeed.
            FailingRename refusing(failing);
            dragAndDrop(fixture, source, target);
        }
        QCOMPARE(fixture.script().messages().size(), 1);
        // %1 stands for the full path of the refused file: the project folder followed by its
        // name.
        if (message.contains(QLatin1String("%1")))
            QCOMPARE(fixture.script().messages().first(), message.arg(fixture.projectFolder() + failing));
        else
            // The command's own message: why, and that nothing changed.
            QVERIFY2(fixture.script().messages().first().startsWith(message)
                         && fixture.script().messages().first().endsWith(u"\r\n\r\nNothing has been changed."_s),
                     qPrintable(fixture.script().messages().first()));
        checkUnchanged(fixture, before);
        // The tree works on: the element can be moved now.
        fixture.script().clear();
        dragAndDrop(fixture, source, target);
        QCOMPARE(fixture.script().messages(), QStringList());
        // The dump must differ from the one before, which proves the retry really moved the
        // element.
        QVERIFY(fixture.treeDump() != before.tree);
        checkTreeMatchesDisk(fixture);
    }

    // A book file that does not load: its message, and the tree stays.
    void bookFileNotLoaded()
    {
        MainWindowFixture &fixture = m_shared.fresh();
        author::frmMain &window = fixture.open();
        const QString tree = fixture.treeDump();
        const QString book = fixture.projectFolder() + QStringLiteral("book.xml");
        QVERIFY(TestSupport::writeAll(book, "<book>\n<title lang=\"en\">A</titel>\n</book>\n"));
        // The window looks at the file first, tells its parse error and keeps its tree.
        window.FollowFiles();
        QCOMPARE(fixture.script().messages().size(), 1);
        QCOMPARE(fixture.treeDump(), tree);
        fixture.script().clear();
        // The chapter move must read book.xml again, fail on it and report the parse error without
        // touching the tree.
        dragAndDrop(fixture, u"Reference"_s, u"Getting Started"_s);
        QCOMPARE(fixture.script().messages().size(), 1);
        QVERIFY(fixture.script().messages().first().startsWith(QLatin1String("error on line 2")));
        QCOMPARE(fixture.treeDump(), tree);
        // No node made for the move remains in the tree.
        QCOMPARE(keysEndingInOld(fixture), QStringList());
    }

    // After a chapter moves, the topic shown before is shown again, unless it
    // lay inside the moved chapter; a subchapter dropped on a topic shows
    // that topic.
    void shownTopicAfterChapterMoves_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("shownAfter"); // "" for no topic
        QTest::newRow("chapter, shown outside") << "Printing Reports" << "Getting Started" << "Reference" << "Printing Reports";
        QTest::newRow("chapter, shown inside") << "Printing Reports" << "Reference" << "Getting Started" << "";
        QTest::newRow("subchapter before its parent, shown inside") << "Budget Warnings" << "Budgets" << "Categories and Budgets" << "";
        QTest::newRow("subchapter into a chapter, shown outside") << "Keyboard Shortcuts" << "Budgets" << "Working with Accounts" << "Keyboard Shortcuts";
        // Budget Warnings lies in Budgets, nested in Categories and Budgets, so the shown topic
        // moves along with the outer subchapter and no topic is shown afterwards.
        QTest::newRow("subchapter into a chapter, shown in a nested one") << "Budget Warnings" << "Categories and Budgets" << "Reference" << "";
        QTest::newRow("Intro into a chapter, shown in Intro 2") << "Inside" << "Intro" << "Getting Started" << "Inside";
        // Dropping Intro before Inside shows the target topic Inside, not Keyboard Shortcuts, the
        // topic shown before.
        QTest::newRow("Intro before a topic of Intro 2") << "Keyboard Shortcuts" << "Intro" << "Inside" << "Inside";
        QTest::newRow("subchapter before a topic, shown inside") << "Budget Warnings" << "Budgets" << "Keyboard Shortcuts" << "Keyboard Shortcuts";
    }
    void shownTopicAfterChapterMoves()
    {
        QFETCH(QString, shown);
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, shownAfter);
        MainWindowFixture &fixture = m_shared.fresh();
        author::frmMain &window = fixture.open();
        addIntroChapters(fixture);
        // The topic is shown first and the node to move is pressed after it, so the drop decides
        // whether that topic stays shown.
        fixture.press(fixture.named(shown));
        fixture.press(find(fixture, source));
        dragOver(fixture, find(fixture, target));
        drop(fixture, find(fixture, target));
        QCOMPARE(fixture.script().messages(), QStringList());
        checkTreeMatchesDisk(fixture);
        // The moved chapter becomes the current chapter in every row.
        QCOMPARE(window.CurrentChapter.TreeNode(), fixture.named(source));
        if (shownAfter.isEmpty()) {
            QCOMPARE(window.CurrentTopic.TreeNode(), nullptr);
            // With no topic shown, Save is off; with one shown, Cut is on.
            QVERIFY(!fixture.available(QStringLiteral("mnuSave")));
        } else {
            QCOMPARE(window.CurrentTopic.TreeNode(), fixture.named(shownAfter));
            QCOMPARE(fixture.tree()->currentItem(), fixture.named(shownAfter));
            QVERIFY(fixture.available(QStringLiteral("mnuCut")));
        }
    }

    // One drop after another on the same window.
    void sequence()
    {
        MainWindowFixture &fixture = m_shared.fresh();
        fixture.open();
        const QString start = fixture.treeDump();
        // Each step is source|target. All run on one window, so each starts from the tree the
        // previous drop left: sub1 first goes to Reference and later returns to Working with
        // Accounts.
        const QStringList steps{u"sub1|Reference"_s,         u"topic1|sub2"_s,     u"Reference|Getting Started"_s,
                                u"sub2|Keyboard Shortcuts"_s, u"topic1|topic2"_s,   u"sub2|sub1"_s,
                                u"sub1|Working with Accounts"_s, u"Getting Started|Reference"_s,
                                u"Reference|Getting Started"_s, u"sub2|topic6"_s};
        for (const QString &step : steps) {
            dragAndDrop(fixture, step.section(QLatin1Char('|'), 0, 0), step.section(QLatin1Char('|'), 1, 1));
            QCOMPARE(fixture.script().messages(), QStringList());
            checkTreeMatchesDisk(fixture);
        }
        // The steps taken together do not bring the tree back to where it started.
        QVERIFY(fixture.treeDump() != start);
    }

    // Real drag events on the tree's viewport: a drag that does not come
    // from the tree (here the very data the tree gives a drag of a node, from
    // another program) is refused at its entry, which the view itself would
    // accept, and neither the handlers nor the view move or add anything.
    void dragsFromElsewhere()
    {
        MainWindowFixture &fixture = m_shared.fresh();
        fixture.open();
        const State before = state(fixture);
        TreeNode *dragged = fixture.node(u"topic10"_s);
        fixture.press(dragged);
        // Drag data made by the tree's own model for topic10, so the events differ from an
        // internal drag only in not coming from a drag the tree started.
        std::unique_ptr<QMimeData> data(fixture.tree()->model()->mimeData({indexOf(*fixture.tree(), dragged)}));
        QVERIFY(data);
        const QPoint position = positionOf(fixture, fixture.named(u"Getting Started"_s));
        QWidget *viewport = fixture.tree()->viewport();
        // The viewport accepts drops in general, so any refusal below comes from checking where
        // the drag came from.
        QVERIFY(viewport->acceptDrops());
        QDragEnterEvent enter(position, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        // Accepted beforehand, so only the event handling can have cleared the flag; the check
        // below then proves the entry was refused.
        enter.accept();
        QApplication::sendEvent(viewport, &enter);
        QVERIFY(!enter.isAccepted());
        QDragMoveEvent move(position, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QVERIFY(!move.isAccepted());
        // Getting Started, under the pointer, must not be marked.
        QVERIFY(!fixture.named(u"Getting Started"_s)->isSelected());
        QDropEvent dropped(position, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &dropped);
        QVERIFY(!dropped.isAccepted());
        QCOMPARE(fixture.script().messages(), QStringList());
        checkUnchanged(fixture, before);
    }

    // The tree starts a drag from a pressed node, but not while the project is locked.
    void dragStart_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::newRow("open") << false;
        QTest::newRow("locked") << true;
    }
    void dragStart()
    {
        QFETCH(bool, locked);
        MainWindowFixture &fixture = m_shared.fresh();
        if (locked)
            fixture.lockProject(u"lock1"_s, u"1.2.2024 10:00:00"_s, u"For the German team"_s);
        fixture.open();
        // Dragging is enabled exactly when the project is not locked.
        QCOMPARE(fixture.tree()->dragEnabled(), !locked);
        TreeNode *node = fixture.node(u"topic10"_s);
        const QPoint position = positionOf(fixture, node);
        QWidget *viewport = fixture.tree()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, position);
        // The first move readies the drag, a move beyond the drag distance starts it.
        QTest::mouseMove(viewport, position + QPoint(1, 0));
        // A move of three times the start-drag distance from the press point is well past the
        // threshold.
        QTest::mouseMove(viewport, position + QPoint(0, 3 * QApplication::startDragDistance()));
        // The view makes its drag as its child; the platform here ends it at once.
        QCOMPARE(fixture.tree()->findChildren<QDrag *>().isEmpty(), locked);
        // The release ends the press, so no held button carries over on the shared window.
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, position);
    }
};

// QTEST_MAIN creates the application object the widgets need and runs the private slots in order,
// initTestCase first and each data function before its test.
QTEST_MAIN(tst_maindragdrop)
#include "tst_maindragdrop.moc"
