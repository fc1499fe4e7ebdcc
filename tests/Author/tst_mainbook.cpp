/*
 * Tests Delete Book on the book node's pop-up menu. Each test builds its own fixture project and
 * may rewrite the sample on disk before the window opens. The helpers take the chapter entities
 * and references out of book.xml and, optionally, the entries of the project file's chapter list,
 * so that the book looks empty. Each test scripts the pop-up item, and any answer to the question,
 * before the right-click press that opens the pop-up. It then checks the messages shown, whether
 * the project stays open, the files left on disk and the tree.
 */
#include "common/ProjectFiles.h"
#include "common/TestSupport.h"
#include "platform/ui/TreeView.h"
#include "store/ProjectLock.h"
#include "support/MainWindowFixture.h"
#include "support/OtherProgram.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QtTest>

namespace {

// Writes text as UTF-16 bytes. A failed QVERIFY here only returns from this helper; the failure is
// recorded and the calling test goes on.
void writeText(const QString &path, const QString &text)
{
    QVERIFY(TestSupport::writeAll(path, ProjectFiles::utf16Bytes(text)));
}

// The sample without chapters in its book file and, unless kept, in its
// project file's chapter list.
void emptyTheBook(const MainWindowFixture &fixture, bool keepList)
{
    QString book = fixture.projectText(QStringLiteral("book.xml"));
    // Removes both forms, for example `<!ENTITY chapter1 SYSTEM "chapter1.xml">` and `&chapter1;`.
    // Each `\d` matches a single digit, so only chapter1 to chapter9 are matched.
    book.remove(QRegularExpression(QStringLiteral("<!ENTITY chapter\\d SYSTEM \"chapter\\d.xml\">|&chapter\\d;")));
    writeText(fixture.projectFolder() + QStringLiteral("book.xml"), book);
    // With keepList the chapters remain only in the project file's list, which is the second row
    // of notEmpty.
    if (keepList)
        return;
    QString project = TestSupport::readUtf16(fixture.projectFile());
    // Removes every chapter entry whose title, id and file hold no markup, which leaves the list
    // empty.
    project.remove(QRegularExpression(QStringLiteral("<chapter><title>[^<]*</title><id>[^<]*</id><file>[^<]*</file></chapter>")));
    writeText(fixture.projectFile(), project);
}

// Answers Yes to the question and right-clicks the first top-level item, which is the book node.
void deleteBook(MainWindowFixture &fixture)
{
    fixture.script().choosePopupItem(QStringLiteral("mnuDeleteBook")).answer(Dialogs::Yes);
    fixture.press(static_cast<TreeNode *>(fixture.tree()->topLevelItem(0)), Qt::RightButton);
}

} // namespace

// Delete Book on the book node.
class tst_mainbook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Qt's test mode moves standard locations into test folders, so settings written by the
        // window stay apart from the user's own.
        QStandardPaths::setTestModeEnabled(true);
        Dialogs::setProgramTitle(QStringLiteral("Author"));
    }

    // A book with chapters, in the tree or only in the chapter list, stays.
    void notEmpty_data()
    {
        // emptyTree is true when book.xml has lost its chapters but the project file still lists
        // them.
        QTest::addColumn<bool>("emptyTree");
        QTest::newRow("chapters in the tree") << false;
        QTest::newRow("chapters in the list only") << true;
    }
    void notEmpty()
    {
        QFETCH(bool, emptyTree);
        MainWindowFixture fixture;
        if (emptyTree)
            emptyTheBook(fixture, true);
        author::frmMain &window = fixture.open();
        // The book node alone, with one node, shows exactly when book.xml was emptied; otherwise
        // its chapters show under it.
        QCOMPARE(fixture.treeNodes() == 1, emptyTree);
        // No answer is scripted: the refusal comes before any question, so only the message is
        // expected.
        fixture.script().choosePopupItem(QStringLiteral("mnuDeleteBook"));
        fixture.press(static_cast<TreeNode *>(fixture.tree()->topLevelItem(0)), Qt::RightButton);
        QCOMPARE(fixture.script().messages(), QStringList{QStringLiteral("Book is not empty and may be not deleted!")});
        QVERIFY(window.ProjectIsOpen());
        QVERIFY(QFile::exists(fixture.projectFile()));
        QVERIFY(QFile::exists(fixture.projectFolder() + QStringLiteral("book.xml")));
    }

    // Yes deletes the book and project files; the folder, holding more than
    // the book, stays, and so do the image folders with their pictures. No
    // keeps all.
    void emptyBook_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes") << int(Dialogs::Yes);
        QTest::newRow("No") << int(Dialogs::No);
    }
    void emptyBook()
    {
        QFETCH(int, answer);
        MainWindowFixture fixture;
        // Empties both book.xml and the chapter list, so the book counts as empty.
        emptyTheBook(fixture, false);
        author::frmMain &window = fixture.open();
        QCOMPARE(fixture.treeNodes(), 1);
        fixture.script().choosePopupItem(QStringLiteral("mnuDeleteBook")).answer(answer);
        fixture.press(static_cast<TreeNode *>(fixture.tree()->topLevelItem(0)), Qt::RightButton);
        QCOMPARE(fixture.script().messages(), QStringList{QStringLiteral("Delete book?")});
        // Yes deletes: No is the default. The question follows the pop-up menu.
        QCOMPARE(fixture.script().shown().at(1).style, int(Dialogs::YesNo | Dialogs::Exclamation | Dialogs::DefaultButton2));
        // Only Yes deletes; the expected state of every check below is derived from this flag.
        const bool deleted = answer == Dialogs::Yes;
        QCOMPARE(window.ProjectIsOpen(), !deleted);
        QCOMPARE(QFile::exists(fixture.projectFile()), !deleted);
        QCOMPARE(QFile::exists(fixture.projectFolder() + QStringLiteral("book.xml")), !deleted);
        // Chapter files are not deleted with the book, even though book.xml no longer names them.
        QVERIFY(QFile::exists(fixture.projectFolder() + QStringLiteral("chapter1.xml")));
        QVERIFY(QFileInfo(fixture.projectFolder() + QStringLiteral("img/en")).isDir());
        QCOMPARE(fixture.treeNodes(), deleted ? 0 : 1);
        // After a deletion the Output item is unavailable. With No this check always passes.
        QVERIFY(!fixture.available(QStringLiteral("mnuOutput")) || !deleted);
    }

    // Another program holds the project, in a process of its own: Delete Book
    // is refused, naming it, and the project stays open; once that program
    // has closed the project, the book goes.
    void refusedWhileAnotherProgramHoldsIt()
    {
        MainWindowFixture fixture;
        emptyTheBook(fixture, false);
        author::frmMain &window = fixture.open();
        // Starts the helper in its own process with the project file and the "hold-project"
        // action.
        const std::unique_ptr<QProcess> other = OtherProgram::start(
            QStringLiteral(OTHER_PROGRAM), {QStringLiteral("Author"), fixture.projectFile(), QStringLiteral("--do"), QStringLiteral("hold-project")});
        // The wait also ends if the helper exits, so a helper that failed ends the wait at once
        // and fails at the next line.
        QVERIFY(QTest::qWaitFor([&] { return other->canReadLine() || other->state() == QProcess::NotRunning; },
                                TestSupport::WaitLimit));
        // "held" confirms the helper holds the project before the delete is tried; without this
        // the press could run first.
        QCOMPARE(other->readLine(), QByteArray("held\n"));
        fixture.script().choosePopupItem(QStringLiteral("mnuDeleteBook"));
        fixture.press(static_cast<TreeNode *>(fixture.tree()->topLevelItem(0)), Qt::RightButton);
        // The refusal names the holder by its process id and the host name, after a blank line.
        QCOMPARE(fixture.script().messages(),
                 QStringList{QStringLiteral("The book can not be deleted: another program uses the project.\r\n\r\n"
                                            "Translator (process %1) on computer %2")
                                 .arg(other->processId())
                                 .arg(QSysInfo::machineHostName())});
        QVERIFY(window.ProjectIsOpen());
        QVERIFY(QFile::exists(fixture.projectFolder() + QStringLiteral("book.xml")));

        // Ends the helper's standard input. finished() then waits for its exit, and exit code 0
        // means it ran to its end.
        other->closeWriteChannel();
        QCOMPARE(OtherProgram::finished(*other).exitCode, 0);
        // Cleared so that the messages below hold only the new question.
        fixture.script().clear();
        deleteBook(fixture);
        QCOMPARE(fixture.script().messages(), QStringList{QStringLiteral("Delete book?")});
        QVERIFY(!QFile::exists(fixture.projectFile()));
        // Both the lock file and the live file of the project are gone after the deletion.
        QVERIFY(!QFile::exists(ProjectLock::pathFor(fixture.projectFile())));
        QVERIFY(!QFile::exists(ProjectLock::livePathFor(fixture.projectFile())));
    }

    // Another program gives the book a chapter while the question is open:
    // the project file decides, and nothing is deleted.
    void chapterAddedWhileAsked()
    {
        MainWindowFixture fixture;
        // The original bytes are kept before emptying, so they can be written back while the
        // question is open.
        const QByteArray project = TestSupport::readAll(fixture.projectFile());
        const QByteArray book = TestSupport::readAll(fixture.projectFolder() + QStringLiteral("book.xml"));
        emptyTheBook(fixture, false);
        author::frmMain &window = fixture.open();
        QCOMPARE(fixture.treeNodes(), 1);
        // The callback runs with the answer, while the question is open, and restores the full
        // project file and book.xml.
        fixture.script().choosePopupItem(QStringLiteral("mnuDeleteBook")).answer(Dialogs::Yes, [&] {
            QVERIFY(TestSupport::writeAll(fixture.projectFile(), project));
            QVERIFY(TestSupport::writeAll(fixture.projectFolder() + QStringLiteral("book.xml"), book));
        });
        fixture.press(static_cast<TreeNode *>(fixture.tree()->topLevelItem(0)), Qt::RightButton);
        // The question is followed by the refusal, so the restored files were read again after
        // Yes.
        QCOMPARE(fixture.script().messages(),
                 (QStringList{QStringLiteral("Delete book?"), QStringLiteral("Book is not empty and may be not deleted!")}));
        // The window ends with no project open, while both files keep the restored bytes.
        QVERIFY(!window.ProjectIsOpen());
        QCOMPARE(TestSupport::readAll(fixture.projectFile()), project);
        QCOMPARE(TestSupport::readAll(fixture.projectFolder() + QStringLiteral("book.xml")), book);
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(tst_mainbook)
#include "tst_mainbook.moc"
