/*
 * Tests inserting and deleting chapters and subchapters through the tree's pop-up menus. All tests
 * run on one shared main window, and each takes it through m_shared.fresh() reset to the sample
 * project. Helpers read the id counters from the project file, run a pop-up command with a
 * scripted title, and take byte snapshots of the project files. Most tests end by comparing the
 * tree with one rebuilt from disk. The crash tests run a reference insertion to record the states
 * before and after and how many renames it makes. They then kill one run at each rename and check
 * that recovery lands on one of the two states.
 */
#include "common/CountedRenames.h"
#include "common/FailingRename.h"
#include "common/ProjectFiles.h"
#include "common/TestSupport.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/fs/Utf16Writer.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/ui/TreeView.h"
#include "store/mCommon.h"
#include "support/SharedMainWindow.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The sample's second chapter file; every subchapter insertion row works on nodes stored in it.
const QString Chapter2 = QStringLiteral("chapter2.xml");

// Returns the first `<name>digits</name>` value of the project file, for example 4 for
// `<chapterid>4</chapterid>`. The leading `<` keeps chapterid from matching inside subchapterid. A
// missing tag gives 0, because an empty capture converts to 0.
int counter(const MainWindowFixture &fixture, const QString &name)
{
    const QRegularExpression value(QStringLiteral("<%1>(\\d+)</%1>").arg(name));
    return value.match(TestSupport::readUtf16(fixture.projectFile())).captured(1).toInt();
}

// Chooses item from the pop-up of node, typing title into the title dialog.
void command(MainWindowFixture &fixture, const QString &node, const QString &item, const QString &title = {})
{
    // The choice is scripted before the press, which opens the pop-up. A null title (the default)
    // scripts no title dialog. An empty but non-null title is typed as it is.
    fixture.script().choosePopupItem(item);
    if (!title.isNull())
        fixture.typeTitle(title);
    fixture.press(fixture.named(node), Qt::RightButton);
}

// The project files as they are on disk.
struct Files
{
    // One byte array per file, in the order that files() fills them.
    QByteArray project, book, chapter2, chapter3;
    // The defaulted comparison is equal only when all four byte arrays match.
    bool operator==(const Files &) const = default;
};

// Every file and folder beside and below the project file but the locks of
// the window that holds the project open.
QMap<QString, QByteArray> projectState(const MainWindowFixture &fixture)
{
    // Folders are part of the snapshot, so an empty folder left behind also counts as a
    // difference.
    QMap<QString, QByteArray> state = ProjectFiles::snapshotWithFolders(QFileInfo(fixture.projectFile()).path());
    state.remove(QStringLiteral(".Sample.vlp.lock"));
    state.remove(QStringLiteral(".Sample.vlp.live"));
    return state;
}

void insertBasics(MainWindowFixture &fixture)
{
    // Reference is the sample's last top-level chapter, so Basics becomes a new top-level chapter
    // at the end.
    command(fixture, QStringLiteral("Reference"), QStringLiteral("mnuInsertChapterAfter"), QStringLiteral("Basics"));
}

Files files(const MainWindowFixture &fixture)
{
    const QString folder = fixture.projectFolder();
    return {TestSupport::readAll(fixture.projectFile()), TestSupport::readAll(folder + QStringLiteral("book.xml")),
            TestSupport::readAll(folder + Chapter2), TestSupport::readAll(folder + QStringLiteral("chapter3.xml"))};
}

} // namespace

// Inserting and deleting subchapters and top-level chapters from the pop-ups.
class tst_mainchapters : public QObject
{
    Q_OBJECT

    SharedMainWindow m_shared;
    // A chapter inserted to its end: the project before and after.
    ChangeStates m_insertion;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        Dialogs::setProgramTitle(QStringLiteral("Author"));
    }

    void subchapterInsertions_data()
    {
        // node is the item right-clicked, item is the pop-up command, parent is the node whose
        // children are compared, and siblings is their expected order after Basics is added.
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QStringList>("siblings");
        QTest::newRow("before the first") << "Categories and Budgets" << "mnuInsertChapterBefore"
                                          << "Working with Accounts"
                                          << QStringList{QStringLiteral("Creating an Account"),
                                                         QStringLiteral("Recording Transactions"), QStringLiteral("Basics"),
                                                         QStringLiteral("Categories and Budgets"),
                                                         QStringLiteral("Importing Bank Statements")};
        QTest::newRow("after") << "Categories and Budgets" << "mnuInsertChapterAfter" << "Working with Accounts"
                               << QStringList{QStringLiteral("Creating an Account"),
                                              QStringLiteral("Recording Transactions"),
                                              QStringLiteral("Categories and Budgets"), QStringLiteral("Basics"),
                                              QStringLiteral("Importing Bank Statements")};
        QTest::newRow("into a top-level chapter") << "Working with Accounts" << "mnuInsertChapter"
                                                  << "Working with Accounts"
                                                  << QStringList{QStringLiteral("Creating an Account"),
                                                                 QStringLiteral("Recording Transactions"),
                                                                 QStringLiteral("Categories and Budgets"),
                                                                 QStringLiteral("Importing Bank Statements"),
                                                                 QStringLiteral("Basics")};
        // Inserting into a subchapter appends Basics after its existing children.
        QTest::newRow("into a subchapter holding one") << "Categories and Budgets" << "mnuInsertChapter"
                                                       << "Categories and Budgets"
                                                       << QStringList{QStringLiteral("Managing Categories"),
                                                                      QStringLiteral("Budgets"), QStringLiteral("Basics")};
        QTest::newRow("before a subchapter's subchapter") << "Budgets" << "mnuInsertChapterBefore"
                                                          << "Categories and Budgets"
                                                          << QStringList{QStringLiteral("Managing Categories"),
                                                                         QStringLiteral("Basics"), QStringLiteral("Budgets")};
    }
    void subchapterInsertions()
    {
        QFETCH(QString, node);
        QFETCH(QString, item);
        QFETCH(QString, parent);
        QFETCH(QStringList, siblings);
        MainWindowFixture &fixture = m_shared.fresh();
        fixture.open();
        // The new subchapter takes the next number: a counter of 3 gives "sub4".
        const int subchapters = counter(fixture, QStringLiteral("subchapterid"));
        QStringList captions;
        fixture.script().choosePopupItem(item);
        // Fills the dialog directly, instead of through typeTitle, so that the dialog's caption
        // and label can be recorded first.
        fixture.script().onForm([&captions](QDialog &form) {
            captions << form.windowTitle() << form.findChild<QLabel *>(QStringLiteral("lblDesc"))->text();
            form.findChild<QLineEdit *>(QStringLiteral("txtTitle"))->setText(QStringLiteral("Basics"));
            form.findChild<QPushButton *>(QStringLiteral("cmdInsert"))->click();
        });
        fixture.press(fixture.named(node), Qt::RightButton);
        // No message means the insertion was not refused.
        QCOMPARE(fixture.script().messages(), QStringList());
        QCOMPARE(captions, (QStringList{QStringLiteral("Chapter Title"), QStringLiteral("Insert new chapter title")}));
        QCOMPARE(MainWindowFixture::childTexts(fixture.named(parent)), siblings);
        const QString id = QStringLiteral("sub%1").arg(subchapters + 1);
        QCOMPARE(counter(fixture, QStringLiteral("subchapterid")), subchapters + 1);
        TreeNode *added = fixture.node(id);
        QVERIFY(added);
        // Subchapters carry the same tag as top-level chapters.
        QCOMPARE(added->Tag, QStringLiteral("chapter"));
        QCOMPARE(fixture.tree()->currentItem(), added);
        // The title is written once for each language, en and de, with the same text.
        QVERIFY(fixture.projectText(Chapter2).contains(
            QStringLiteral("<subchapter id=\"%1\"><title lang=\"en\">Basics</title><title lang=\"de\">Basics</title></subchapter>")
                .arg(id)));
        // The tree after the insertion matches the tree rebuilt from the files on disk.
        QCOMPARE(fixture.treeDump(), fixture.treeDumpFromDisk());
    }

    // A new top-level chapter: its file, its entity and reference, its entry last in the list.
    void chapterInsertions_data()
    {
        // The first two rows insert next to a chapter and the last inserts into the book node.
        // Only the tree position differs between them; the list entry always goes last.
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("chapters");
        QTest::newRow("before the first") << "Getting Started" << "mnuInsertChapterBefore"
                                          << QStringList{QStringLiteral("Basics"), QStringLiteral("Getting Started"),
                                                         QStringLiteral("Working with Accounts"), QStringLiteral("Reference")};
        QTest::newRow("after a middle one") << "Working with Accounts" << "mnuInsertChapterAfter"
                                            << QStringList{QStringLiteral("Getting Started"),
                                                           QStringLiteral("Working with Accounts"), QStringLiteral("Basics"),
                                                           QStringLiteral("Reference")};
        QTest::newRow("into the book") << "HomeLedger Help" << "mnuInsertChapterToBook"
                                       << QStringList{QStringLiteral("Getting Started"),
                                                      QStringLiteral("Working with Accounts"), QStringLiteral("Reference"),
                                                      QStringLiteral("Basics")};
    }
    void chapterInsertions()
    {
        QFETCH(QString, node);
        QFETCH(QString, item);
        QFETCH(QStringList, chapters);
        MainWindowFixture &fixture = m_shared.fresh();
        fixture.open();
        // The next chapter id follows the counter: a counter of 4 gives chapter5 and its file
        // chapter5.xml.
        const int next = counter(fixture, QStringLiteral("chapterid")) + 1;
        command(fixture, node, item, QStringLiteral("Basics"));
        QCOMPARE(fixture.script().messages(), QStringList());
        QCOMPARE(MainWindowFixture::childTexts(fixture.named(QStringLiteral("HomeLedger Help"))), chapters);
        QCOMPARE(counter(fixture, QStringLiteral("chapterid")), next);
        const QString id = QStringLiteral("chapter%1").arg(next);
        // A new chapter file holds just the root with both titles and a CRLF, stored as UTF-16.
        const QString text = QStringLiteral("<chapter><title lang=\"en\">Basics</title><title lang=\"de\">Basics</title></chapter>\r\n");
        QCOMPARE(TestSupport::readAll(fixture.projectFolder() + id + QStringLiteral(".xml")), ProjectFiles::utf16Bytes(text));
        const QString book = fixture.projectText(QStringLiteral("book.xml"));
        QVERIFY(book.contains(QStringLiteral("<!ENTITY %1 SYSTEM \"%1.xml\">").arg(id)));
        QVERIFY(book.contains(QStringLiteral("&%1;").arg(id)));
        // The entry sits directly before `</files>`, which is last in the list whatever its place
        // in the tree.
        QVERIFY(TestSupport::readUtf16(fixture.projectFile())
                    .contains(QStringLiteral("<chapter><title>Basics</title><id>%1</id><file>%1.xml</file></chapter></files>").arg(id)));
        TreeNode *added = fixture.named(QStringLiteral("Basics"));
        QCOMPARE(fixture.tree()->currentItem(), added);
        // The new node's key is the chapter id.
        QCOMPARE(added->Key(), id);
        QCOMPARE(fixture.treeDump(), fixture.treeDumpFromDisk());
    }

    // A new chapter file of a project shared in a group (664, the group's)
    // is made as the project's files are, though the project is marked.
    void newChapterSharesProjectMode()
    {
        MainWindowFixture &fixture = m_shared.fresh();
        const QByteArray projectFile = QFile::encodeName(fixture.projectFile());
        // A group other than the process's effective one, so that a new file carrying this group
        // can only have taken it from the project file.
        const gid_t group = ::getegid() + 4242;
        QVERIFY(::chmod(projectFile.constData(), 0664) == 0);
        // Passing uid_t(-1) to chown leaves the owner unchanged and changes only the group.
        QVERIFY(::chown(projectFile.constData(), uid_t(-1), group) == 0);
        fixture.open();
        const int next = counter(fixture, QStringLiteral("chapterid")) + 1;
        command(fixture, QStringLiteral("Reference"), QStringLiteral("mnuInsertChapterAfter"), QStringLiteral("Basics"));
        QCOMPARE(fixture.script().messages(), QStringList());
        struct stat info;
        const QString chapter = fixture.projectFolder() + QStringLiteral("chapter%1.xml").arg(next);
        QVERIFY(::stat(QFile::encodeName(chapter).constData(), &info) == 0);
        // The mask 07777 keeps the permission, set-id and sticky bits and drops the file type
        // bits.
        QCOMPARE(info.st_mode & 07777, 0664u);
        QCOMPARE(info.st_gid, group);
    }

    // Cancelled and refused insertions write nothing and take no identifier.
    void refusedInsertions_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        // The first message covers clashes among subchapters, their siblings and their children.
        // The second covers top-level chapters. The rows use other letter cases, so the comparison
        // ignores case.
        const QString name = QStringLiteral("Chapter with same name already exists! Chapter can not be inserted!");
        const QString title = QStringLiteral("Chapter with same title already exists! Chapter can not be inserted!");
        // A null title cancels the dialog, and an empty one is refused without any message.
        QTest::newRow("subchapter, cancelled") << "Budgets" << "mnuInsertChapterAfter" << QString() << QString();
        QTest::newRow("subchapter, empty title") << "Budgets" << "mnuInsertChapterAfter" << "" << QString();
        QTest::newRow("subchapter, its own title") << "Budgets" << "mnuInsertChapterAfter" << "BUDGETS" << name;
        QTest::newRow("subchapter, a sibling topic's title") << "Budgets" << "mnuInsertChapterBefore"
                                                             << "managing categories" << name;
        QTest::newRow("subchapter, a child's title") << "Working with Accounts" << "mnuInsertChapter"
                                                     << "Creating an account" << name;
        QTest::newRow("chapter, cancelled") << "Reference" << "mnuInsertChapterAfter" << QString() << QString();
        QTest::newRow("chapter, another chapter's title") << "Reference" << "mnuInsertChapterAfter"
                                                          << "getting started" << title;
        QTest::newRow("chapter into the book, the first's title") << "HomeLedger Help" << "mnuInsertChapterToBook"
                                                                  << "GETTING STARTED" << title;
    }
    void refusedInsertions()
    {
        QFETCH(QString, node);
        QFETCH(QString, item);
        QFETCH(QString, title);
        QFETCH(QString, message);
        MainWindowFixture &fixture = m_shared.fresh();
        fixture.open();
        // The files and the tree are captured after opening, so anything written by the refused
        // command shows as a difference.
        const Files before = files(fixture);
        const QString tree = fixture.treeDump();
        fixture.script().choosePopupItem(item);
        if (title.isNull())
            fixture.cancelTitle();
        else
            fixture.typeTitle(title);
        fixture.press(fixture.named(node), Qt::RightButton);
        QCOMPARE(fixture.script().messages(), message.isEmpty() ? QStringList() : QStringList{message});
        QVERIFY(files(fixture) == before);
        QCOMPARE(fixture.treeDump(), tree);
        // chapter5.xml would be the file of the next new chapter; its absence shows that no file
        // was created for one.
        QVERIFY(!QFile::exists(fixture.projectFolder() + QStringLiteral("chapter5.xml")));
    }

    // An empty chapter goes after the question; the node that takes over is
    // clicked: a topic is shown, a chapter becomes the current chapter.
    void deletions_data()
    {
        // Each row inserts an empty chapter named "Empty" next to or into target, then deletes it.
        // successor is the node expected to be current afterwards, and topic tells whether that
        // node is a topic.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("successor");
        QTest::addColumn<bool>("topic");
        QTest::newRow("subchapter, last child") << "Budgets" << "mnuInsertChapter" << "Budget Warnings" << true;
        QTest::newRow("subchapter, after a topic") << "Categories and Budgets" << "mnuInsertChapterBefore"
                                                   << "Recording Transactions" << true;
        QTest::newRow("subchapter, only child") << "Outer" << "mnuInsertChapter" << "Outer" << false;
        QTest::newRow("chapter, first") << "Getting Started" << "mnuInsertChapterBefore" << "Getting Started" << false;
        QTest::newRow("chapter, last") << "HomeLedger Help" << "mnuInsertChapterToBook" << "Reference" << false;
    }
    void deletions()
    {
        QFETCH(QString, target);
        QFETCH(QString, item);
        QFETCH(QString, successor);
        QFETCH(bool, topic);
        MainWindowFixture &fixture = m_shared.fresh();
        author::frmMain &window = fixture.open();
        // The "Outer" row first creates Outer as a subchapter of Reference, so that Empty becomes
        // its only child.
        if (target == QLatin1String("Outer"))
            command(fixture, QStringLiteral("Reference"), QStringLiteral("mnuInsertChapter"), target);
        // Taken after Outer exists and before Empty is added, so the files after the deletion can
        // be compared with it.
        const Files before = files(fixture);
        command(fixture, target, item, QStringLiteral("Empty"));
        QVERIFY(fixture.named(QStringLiteral("Empty")));
        // Cleared so that the messages hold only the delete question.
        fixture.script().clear();
        fixture.script().choosePopupItem(QStringLiteral("mnuDeleteChapter")).answer(Dialogs::Yes);
        fixture.press(fixture.named(QStringLiteral("Empty")), Qt::RightButton);
        QCOMPARE(fixture.script().messages(), QStringList{QStringLiteral("Delete chapter \"Empty\"?")});
        // Yes deletes: No is the default. The question follows the pop-up menu.
        QCOMPARE(fixture.script().shown().at(1).style, int(Dialogs::YesNo | Dialogs::Exclamation | Dialogs::DefaultButton2));
        QVERIFY(!fixture.named(QStringLiteral("Empty")));
        QCOMPARE(fixture.tree()->currentItem()->text(0), successor);
        if (topic)
            QCOMPARE(window.CurrentTopic.TreeNode()->text(), successor);
        else
            QCOMPARE(window.CurrentChapter.TreeNode()->text(), successor);
        // The files are as before but for the counters.
        const Files after = files(fixture);
        // book.xml comes back byte for byte, even after a top-level chapter was added and removed.
        QCOMPARE(after.book, before.book);
        // A rewrite ends the file with its root's end tag.
        const auto content = [](QByteArray bytes) {
            // Drops one final UTF-16LE CR LF, so a rewritten file compares equal to its original.
            return bytes.endsWith(QByteArray("\r\0\n\0", 4)) ? bytes.chopped(4) : bytes;
        };
        QCOMPARE(content(after.chapter2), content(before.chapter2));
        QCOMPARE(content(after.chapter3), content(before.chapter3));
        // Neither Empty's list entry nor its title remains in the project file.
        QVERIFY(!TestSupport::readUtf16(fixture.projectFile()).contains(QLatin1String("Empty")));
        QVERIFY(!QFile::exists(fixture.projectFolder() + QStringLiteral("chapter5.xml")));
        // No work files are left in the project folder after the deletion.
        QCOMPARE(ProjectFiles::workFiles(fixture.projectFolder()), QStringList());
        QCOMPARE(fixture.treeDump(), fixture.treeDumpFromDisk());
    }

    // A chapter holding anything, a single topic or subchapter too, stays
    // with its files.
    void notEmptyNotDeleted_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("item");
        // Budgets already has children in the sample, so nothing is inserted first.
        QTest::newRow("a subchapter with several children") << "Budgets" << QString();
        QTest::newRow("a subchapter with one topic") << "Single" << "mnuInsertTopic";
        QTest::newRow("a subchapter with one subchapter") << "Single" << "mnuInsertChapter";
        QTest::newRow("a chapter with one topic") << "Lone" << "mnuInsertTopic";
    }
    void notEmptyNotDeleted()
    {
        QFETCH(QString, target);
        QFETCH(QString, item);
        MainWindowFixture &fixture = m_shared.fresh();
        fixture.open();
        // Single is created as a subchapter of Reference and Lone as a top-level chapter after it.
        // Each then gets one child named "Inside".
        if (target == QLatin1String("Single"))
            command(fixture, QStringLiteral("Reference"), QStringLiteral("mnuInsertChapter"), target);
        if (target == QLatin1String("Lone"))
            command(fixture, QStringLiteral("Reference"), QStringLiteral("mnuInsertChapterAfter"), target);
        if (!item.isEmpty())
            command(fixture, target, item, QStringLiteral("Inside"));
        QCOMPARE(fixture.script().messages(), QStringList());
        // The folder snapshot and the project file are taken separately, because the project file
        // lies beside the folder and not inside it.
        const QMap<QString, QByteArray> before = ProjectFiles::snapshot(fixture.projectFolder());
        const QByteArray projectBefore = TestSupport::readAll(fixture.projectFile());
        fixture.script().choosePopupItem(QStringLiteral("mnuDeleteChapter")).answer(Dialogs::Yes);
        fixture.press(fixture.named(target), Qt::RightButton);
        QCOMPARE(fixture.script().messages(),
                 QStringList{QStringLiteral("Chapter \"%1\" is not empty and may be not deleted!").arg(target)});
        QVERIFY(ProjectFiles::snapshot(fixture.projectFolder()) == before);
        QCOMPARE(TestSupport::readAll(fixture.projectFile()), projectBefore);
        QVERIFY(fixture.named(target));
        QCOMPARE(fixture.treeDump(), fixture.treeDumpFromDisk());
    }

    // Answered No, the question deletes nothing.
    void deletionDeclined()
    {
        MainWindowFixture &fixture = m_shared.fresh();
        fixture.open();
        command(fixture, QStringLiteral("Reference"), QStringLiteral("mnuInsertChapterAfter"), QStringLiteral("Empty"));
        fixture.script().choosePopupItem(QStringLiteral("mnuDeleteChapter")).answer(Dialogs::No);
        fixture.press(fixture.named(QStringLiteral("Empty")), Qt::RightButton);
        QVERIFY(fixture.named(QStringLiteral("Empty")));
        // chapter5.xml is Empty's file, since Empty is the first chapter inserted into the fresh
        // sample.
        QVERIFY(QFile::exists(fixture.projectFolder() + QStringLiteral("chapter5.xml")));
    }

    // A run killed at any rename of Insert Chapter: after the next open the
    // project is wholly as it was, its chapter counter included, or wholly
    // with the new chapter, and nothing else is left.
    void insertionKilledAtEveryRename_data()
    {
        // Runs one insertion to completion on a fresh window. It records the project state before
        // and after and the number of renames. The lambda reports success when no message was
        // shown.
        MainWindowFixture &fixture = m_shared.fresh();
        fixture.open();
        m_insertion = CountedRenames::reference([&] { return projectState(fixture); }, [&] {
            insertBasics(fixture);
            return fixture.script().messages().isEmpty();
        });
        // Guards against a reference run that changed nothing, which would make every row below
        // pass trivially.
        QVERIFY(!m_insertion.after.isEmpty() && m_insertion.after != m_insertion.before);
        QTest::addColumn<int>("stopAt");
        // One row for each rename, numbered from 1 to the count recorded by the reference run.
        for (int stopAt = 1; stopAt <= m_insertion.renames; ++stopAt)
            QTest::addRow("killed at rename %d", stopAt) << stopAt;
    }
    void insertionKilledAtEveryRename()
    {
        QFETCH(int, stopAt);
        MainWindowFixture &fixture = m_shared.fresh();
        fixture.open();
        // Passes when the insertion is stopped at rename stopAt; recovery then runs on the project
        // file.
        QVERIFY(CountedRenames::killedAt(stopAt, [&] { insertBasics(fixture); }));
        fixture.script().clear();
        QVERIFY(mCommon::RecoverInterruptedChange(fixture.projectFile()));
        // The first rename puts the journal in place: a kill before it leaves the old project.
        QCOMPARE(projectState(fixture), stopAt == 1 ? m_insertion.before : m_insertion.after);
        // A run stopped at the first rename shows no message; one stopped at a later rename ends
        // in the after state with one message.
        QCOMPARE(fixture.script().messages().size(), stopAt == 1 ? 0 : 1);
    }

    // A book rewrite that fails leaves the chapter with its file, its entry
    // in the book and in the chapter list.
    void failedBookRewriteKeepsChapter()
    {
        MainWindowFixture &fixture = m_shared.fresh();
        fixture.open();
        command(fixture, QStringLiteral("Reference"), QStringLiteral("mnuInsertChapterAfter"), QStringLiteral("Empty"));
        const Files before = files(fixture);
        const QByteArray chapter = TestSupport::readAll(fixture.projectFolder() + QStringLiteral("chapter5.xml"));
        QVERIFY(!chapter.isEmpty());
        fixture.script().clear();
        {
            // Renames onto book.xml fail only inside this block, so the reopened project below is
            // unaffected.
            FailingRename refusing(QStringLiteral("book.xml"));
            fixture.script().choosePopupItem(QStringLiteral("mnuDeleteChapter")).answer(Dialogs::Yes);
            fixture.press(fixture.named(QStringLiteral("Empty")), Qt::RightButton);
        }
        // The question and one error message.
        QCOMPARE(fixture.script().messages().size(), 2);
        QVERIFY(files(fixture) == before);
        QCOMPARE(TestSupport::readAll(fixture.projectFolder() + QStringLiteral("chapter5.xml")), chapter);
        QVERIFY(fixture.named(QStringLiteral("Empty")));
        QCOMPARE(fixture.treeDump(), fixture.treeDumpFromDisk());
    }

    // A chapter list entry naming a file outside the project folder: deleting
    // its chapter removes no file there.
    void entryOutsideTheFolderKeepsItsFile()
    {
        MainWindowFixture &fixture = m_shared.fresh();
        fixture.open();
        command(fixture, QStringLiteral("Reference"), QStringLiteral("mnuInsertChapterAfter"), QStringLiteral("Empty"));
        // The New command runs before the project file is edited on disk; the project is opened
        // again after the edit.
        fixture.window().mnuNew_Click();
        // This path lies beside the project file, one level above the project folder, and so is
        // reached from the folder as ../chapter5.xml.
        const QString outside = QFileInfo(fixture.projectFile()).path() + QStringLiteral("/chapter5.xml");
        QVERIFY(QFile::copy(fixture.projectFolder() + QStringLiteral("chapter5.xml"), outside));
        const QByteArray outsideText = TestSupport::readAll(outside);
        QString project = TestSupport::readUtf16(fixture.projectFile());
        QVERIFY(project.contains(QLatin1String("<file>chapter5.xml</file>")));
        // Points Empty's list entry at the copy outside the folder.
        project.replace(QLatin1String("<file>chapter5.xml</file>"), QLatin1String("<file>../chapter5.xml</file>"));
        QVERIFY(Utf16Writer::replace(fixture.projectFile(), project));
        fixture.script().clear();
        // The two clears drop the messages of New and then those of the reopening, so only the
        // deletion's messages remain.
        fixture.open();
        fixture.script().clear();
        fixture.script().choosePopupItem(QStringLiteral("mnuDeleteChapter")).answer(Dialogs::Yes);
        fixture.press(fixture.named(QStringLiteral("Empty")), Qt::RightButton);
        QCOMPARE(TestSupport::readAll(outside), outsideText);
    }

    // A file of the new chapter's name that the book does not list stays as
    // it is: the chapter takes the next free name.
    void newChapterKeepsUnlistedFile()
    {
        MainWindowFixture &fixture = m_shared.fresh();
        fixture.open();
        const QString stray = fixture.projectFolder() + QStringLiteral("chapter5.xml");
        // chapter5.xml would be the next chapter's file, but the book does not list it.
        QVERIFY(TestSupport::writeAll(stray, "kept"));
        command(fixture, QStringLiteral("HomeLedger Help"), QStringLiteral("mnuInsertChapterToBook"), QStringLiteral("Fresh"));
        QCOMPARE(fixture.script().messages(), QStringList());
        QCOMPARE(TestSupport::readAll(stray), QByteArray("kept"));
        // The new chapter skips the taken name and uses chapter6.xml for its file, its book entry
        // and its list entry.
        QVERIFY(fixture.projectText(QStringLiteral("chapter6.xml")).contains(QLatin1String(">Fresh</title>")));
        QVERIFY(fixture.projectText(QStringLiteral("book.xml")).contains(QLatin1String("chapter6.xml")));
        QVERIFY(TestSupport::readUtf16(fixture.projectFile()).contains(QLatin1String("<file>chapter6.xml</file>")));
        QVERIFY(fixture.named(QStringLiteral("Fresh")));
        QCOMPARE(fixture.treeDump(), fixture.treeDumpFromDisk());
    }

    // A subchapter titled like the start of another goes alone; the topic
    // shown in the other stays.
    void prefixTitles()
    {
        MainWindowFixture &fixture = m_shared.fresh();
        author::frmMain &window = fixture.open();
        // Builds Outer > Introduction, with Intro inserted before Introduction. Inside becomes
        // Introduction's topic and is the current topic.
        command(fixture, QStringLiteral("Reference"), QStringLiteral("mnuInsertChapter"), QStringLiteral("Outer"));
        command(fixture, QStringLiteral("Outer"), QStringLiteral("mnuInsertChapter"), QStringLiteral("Introduction"));
        command(fixture, QStringLiteral("Introduction"), QStringLiteral("mnuInsertChapterBefore"), QStringLiteral("Intro"));
        command(fixture, QStringLiteral("Introduction"), QStringLiteral("mnuInsertTopic"), QStringLiteral("Inside"));
        QCOMPARE(fixture.script().messages(), QStringList());
        QCOMPARE(window.CurrentTopic.TreeNode()->text(), QStringLiteral("Inside"));
        fixture.script().choosePopupItem(QStringLiteral("mnuDeleteChapter")).answer(Dialogs::Yes);
        // Deletes Intro, whose title is the start of Introduction's title.
        fixture.press(fixture.named(QStringLiteral("Intro")), Qt::RightButton);
        QVERIFY(!fixture.named(QStringLiteral("Intro")));
        QCOMPARE(window.CurrentChapter.TreeNode()->text(), QStringLiteral("Introduction"));
        QCOMPARE(window.CurrentTopic.TreeNode()->text(), QStringLiteral("Inside"));
        // The editor still shows Inside's text after the deletion.
        QCOMPARE(window.dEdit->document().body()->firstChild()->innerText(), QStringLiteral("Inside"));
        // Editing is on; Save waits for a change.
        QVERIFY(fixture.available(QStringLiteral("mnuCut")));
        QVERIFY(!fixture.available(QStringLiteral("mnuSave")));
        QCOMPARE(fixture.treeDump(), fixture.treeDumpFromDisk());
    }

    // The chapter list holds 20 chapters at most: the 21st is refused before
    // the title dialog, and nothing is written.
    void twentyFirstChapter()
    {
        MainWindowFixture &fixture = m_shared.fresh();
        fixture.open();
        // The sample has three top-level chapters, and i from 4 to 20 adds 17 more, for 20.
        for (int i = 4; i <= 20; ++i)
            command(fixture, QStringLiteral("HomeLedger Help"), QStringLiteral("mnuInsertChapterToBook"),
                    QStringLiteral("Chapter %1").arg(i));
        QCOMPARE(fixture.script().messages(), QStringList());
        QCOMPARE(fixture.named(QStringLiteral("HomeLedger Help"))->Children(), 20);
        const Files before = files(fixture);
        const int chapters = counter(fixture, QStringLiteral("chapterid"));
        fixture.script().choosePopupItem(QStringLiteral("mnuInsertChapterToBook"));
        fixture.press(fixture.named(QStringLiteral("HomeLedger Help")), Qt::RightButton);
        QCOMPARE(fixture.script().messages(),
                 QStringList{QStringLiteral("A book can not hold more than 20 chapters! Chapter can not be inserted!")});
        // No scripted step is left over: the pop-up choice was used, and no title dialog was
        // scripted or needed.
        QCOMPARE(fixture.script().pending(), 0);
        QVERIFY(files(fixture) == before);
        // The refusal does not advance the chapter counter.
        QCOMPARE(counter(fixture, QStringLiteral("chapterid")), chapters);
        QCOMPARE(fixture.treeDump(), fixture.treeDumpFromDisk());
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(tst_mainchapters)
#include "tst_mainchapters.moc"
