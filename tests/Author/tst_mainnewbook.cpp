/*
 * Drives Insert Book on the empty tree of a freshly started author window, then checks the files
 * it writes, the hidden lock files, the window afterwards, a reopen, a Delete Book, and failures
 * that must leave nothing behind. The helpers in the anonymous namespace script the popup and the
 * new-book dialog through fixture.script(). chooseInsertBook queues the popup choice, the dialog
 * filling and the save-file answer, and only then presses the tree, so the queued answers are used
 * in that order. verifyEmptyState is the common check that no project is open. Failure rows put a
 * program folder or a failing rename in place for the rest of the test.
 */
#include "common/ChildAsUser.h"
#include "common/FailingRename.h"
#include "common/ProgramFolderAt.h"
#include "common/ProjectFiles.h"
#include "common/TestSupport.h"
#include "platform/fs/FileAttributes.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/TreeView.h"
#include "store/ProjectLock.h"
#include "store/cStack.h"
#include "store/mCommon.h"
#include "support/MainWindowFixture.h"
#include "support/OtherProgram.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Used both to fill the dialog and in the expected book XML and the tree node's text.
const QString Title = u"User's Manual"_s;

// A right press where the tree has no node.
void pressEmptyTree(MainWindowFixture &fixture)
{
    // The started window has no project, so point (30, 30) of the viewport lies under no node; the
    // right press and release open the tree's popup.
    QTest::mousePress(fixture.tree()->viewport(), Qt::RightButton, {}, QPoint(30, 30));
    QTest::mouseRelease(fixture.tree()->viewport(), Qt::RightButton, {}, QPoint(30, 30));
}

void choose(QDialog &form, const char *comboName, const QString &name)
{
    auto *combo = form.findChild<QComboBox *>(QLatin1String(comboName));
    // findText gives -1 for a name that is not listed, and the check then fails with that name.
    const int index = combo->findText(name);
    QVERIFY2(index >= 0, qPrintable(name));
    combo->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so
    // it is emitted here for the dialog to react as it would to a user.
    emit combo->activated(index);
}

void setText(QDialog &form, const char *name, const QString &text)
{
    form.findChild<QLineEdit *>(QLatin1String(name))->setText(text);
}

void click(QDialog &form, const char *name)
{
    form.findChild<QPushButton *>(QLatin1String(name))->click();
}

// Insert Book chosen on the empty tree; the new-book dialog gets the book's
// values with main language English and the further languages, and the
// project file path; then runs after, still inside the dialog.
void chooseInsertBook(MainWindowFixture &fixture, const QString &path, const QStringList &further = {},
                const std::function<void()> &after = {})
{
    // The script answers in the order queued: popup item, dialog handler, then save-file path;
    // pressing the tree afterwards sets the run going.
    fixture.script()
        .choosePopupItem(u"mnuInsertBook"_s)
        .onForm([further, after](QDialog &form) {
            setText(form, "txtTitle", Title);
            setText(form, "txtAuthor", u"A. Writer"_s);
            setText(form, "txtDate", u"13.12.2026"_s);
            setText(form, "txtTime", u"10:00:00"_s);
            choose(form, "cmbMainLang", u"English"_s);
            for (const QString &name : further) {
                choose(form, "cmbOtherLang", name);
                click(form, "cmdAdd");
            }
            // after runs once Insert is clicked, still inside the handler, so a failure row can
            // put something on disk after the dialog's own checks.
            click(form, "cmdInsert");
            if (after)
                after();
        })
        .chooseSaveFile(path);
    pressEmptyTree(fixture);
}

// The folders below folder, relative, sorted.
QStringList folders(const QString &folder)
{
    QStringList found;
    // The walk is recursive; the sorted relative paths, such as img/en, do not depend on the order
    // of the walk.
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

// Whether the window has no project: empty tree, plain caption, project commands off.
void verifyEmptyState(MainWindowFixture &fixture)
{
    QVERIFY(!fixture.window().ProjectIsOpen());
    QCOMPARE(fixture.treeNodes(), 0);
    QCOMPARE(fixture.window().windowTitle(), u"Vellumor Author"_s);
    // With no project open, the current language is empty as well.
    QCOMPARE(mCommon::CurrentLanguage, QString());
    for (const QString &item : {u"mnuOutput"_s, u"mnuVerify"_s, u"mnuBackup"_s, u"mnuNewLanguage"_s})
        QVERIFY2(!fixture.available(item), qPrintable(item));
}

} // namespace

// Insert Book on the empty tree of the start page: the new project's files,
// the window afterwards, and failures that leave the empty state.
class tst_mainnewbook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Test mode sends standard paths to test locations, so the runs do not read or write the
        // user's own settings.
        QStandardPaths::setTestModeEnabled(true);
        Dialogs::setProgramTitle(u"Author"_s);
    }

    // The files byte for byte as the formats give them, the image folders
    // main language first, the book node shown with the project commands on
    // and the project held as an opened one is (marked in use, this program
    // listed in its lock file); the project then opens the usual way.
    void insertBook_data()
    {
        QTest::addColumn<QStringList>("further");
        QTest::addColumn<QStringList>("abbreviations");
        QTest::addColumn<bool>("ordinaryUser");
        // abbreviations has the main language first, then one entry per further language in the
        // same order; insertBook pairs further[i] with abbreviations[i + 1], for example German
        // with de.
        QTest::newRow("main language only") << QStringList() << QStringList{u"en"_s} << false;
        QTest::newRow("German and French") << QStringList{u"German"_s, u"French"_s}
                                           << QStringList{u"en"_s, u"de"_s, u"fr"_s} << false;
        QTest::newRow("German, by an ordinary user") << QStringList{u"German"_s} << QStringList{u"en"_s, u"de"_s} << true;
    }
    void insertBook()
    {
        QFETCH(QStringList, further);
        QFETCH(QStringList, abbreviations);
        QFETCH(bool, ordinaryUser);
        // Root passes every file mode: the row runs again as a user who is not.
        if (ordinaryUser && ChildAsUser::handedTo(ChildAsUser::nobody()))
            return;
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start();
        window.show();
        QTemporaryDir projects;
        const QString path = projects.filePath(u"Manual.vlp"_s);
        const QString folder = projects.filePath(u"Manual/"_s);
        chooseInsertBook(fixture, path, further);
        QCOMPARE(fixture.script().messages(), QStringList());
        QCOMPARE(fixture.script().unanswered(), QStringList());
        // On the empty tree, the first popup offered Insert Book and nothing else.
        QCOMPARE(fixture.script().shown().first().items, QStringList{u"mnuInsertBook"_s});

        // With German and French, languages gains two language elements (de, fr) and titles gains
        // two title elements with those lang values.
        QString languages = u"<main><name>English</name><abrev>en</abrev></main>"_s;
        QString titles = u"<title lang=\"en\">User's Manual</title>"_s;
        for (qsizetype i = 0; i < further.size(); ++i) {
            languages += u"<language><name>"_s + further[i] + u"</name><abrev>"_s + abbreviations[i + 1]
                + u"</abrev></language>"_s;
            titles += u"<title lang=\""_s + abbreviations[i + 1] + u"\">User's Manual</title>"_s;
        }
        // utf16Bytes gives the file's encoding, so this is an exact byte comparison; every id
        // counter starts at 0 and the file ends with CR LF.
        QCOMPARE(TestSupport::readAll(path),
                 ProjectFiles::utf16Bytes(ProjectFiles::NewProjectDocType()
                                          + u"<project><version>1.0</version><files><book>book.xml</book></files>"
                                            "<languages>"_s
                                          + languages
                                          + u"</languages><topicid>0</topicid><subchapterid>0</subchapterid>"
                                            "<chapterid>0</chapterid><anchorid>0</anchorid></project>\r\n"_s));
        QCOMPARE(TestSupport::readAll(folder + u"book.xml"_s),
                 ProjectFiles::utf16Bytes(ProjectFiles::NewBookDocType() + u"<book>"_s + titles
                                          + u"<author>A. Writer</author><version>1.0</version><date>13.12.2026</date>"
                                            "<time>10:00:00</time></book>\r\n"_s));
        QVERIFY(TestSupport::readAll(path).startsWith(QByteArray("\xff\xfe<\0?\0x\0", 8)));
        // book.xml is the only file in the project folder; the image folders hold no files.
        QCOMPARE(ProjectFiles::snapshot(folder).keys(), QStringList{u"book.xml"_s});
        // The hidden .live and .lock files stand next to the project file while it is held open.
        QCOMPARE(QDir(projects.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{u".Manual.vlp.live"_s, u".Manual.vlp.lock"_s, u"Manual.vlp"_s}));
        // One img folder plus one img/<abbreviation> per language, sorted as folders() sorts: for
        // en and de that gives img, img/de, img/en.
        QStringList imageFolders{u"img"_s};
        for (const QString &abbreviation : abbreviations)
            imageFolders << u"img/"_s + abbreviation;
        imageFolders.sort();
        QCOMPARE(folders(folder), imageFolders);

        QVERIFY(window.ProjectIsOpen());
        // The project file stays read-only while open; insertedBookHeldAsOpened shows that closing
        // makes it writable again.
        QVERIFY(FileAttributes::isReadOnly(path));
        QCOMPARE(ProjectLock::holdersOf(path).live.size(), 1);
        QVERIFY(ProjectLock::holdersOf(path).self());
        QCOMPARE(mCommon::CurrentLanguage, u"en"_s);
        // The caption joins the program name, the project path and the current language, for
        // example "... - <path> (en)".
        QCOMPARE(window.windowTitle(), u"Vellumor Author - "_s + path + u" (en)"_s);
        QCOMPARE(fixture.treeNodes(), 1);
        // topLevelItem returns the base item type; the single node is read as a TreeNode for its
        // text and Tag.
        auto *root = static_cast<TreeNode *>(fixture.tree()->topLevelItem(0));
        QCOMPARE(root->text(), Title);
        QCOMPARE(root->Tag, u"book"_s);
        QCOMPARE(fixture.tree()->selectedNode(), root);
        QCOMPARE(window.CurrentChapter.TreeNode(), root);
        for (const QString &item : {u"mnuOutput"_s, u"mnuVerify"_s, u"mnuBackup"_s, u"mnuNewLanguage"_s,
                                    u"mnuContextHelp"_s, u"mnuExport"_s})
            QVERIFY2(fixture.available(item), qPrintable(item));
        // Import stays off even with the project open.
        QVERIFY(!fixture.available(u"mnuImport"_s));
        // Kept so the tree after reopening can be compared with the tree Insert Book built.
        const QString created = fixture.treeDump();

        // The book node now offers the other book items.
        fixture.script().clear();
        fixture.press(root, Qt::RightButton);
        QCOMPARE(fixture.script().shown().size(), 1);
        const QStringList offered = fixture.script().shown().first().items;
        QVERIFY(!offered.contains(u"mnuInsertBook"_s));
        for (const QString &item : {u"mnuInsertChapterToBook"_s, u"mnuDeleteBook"_s, u"mnuBookProperties"_s})
            QVERIFY2(offered.contains(item), qPrintable(item));

        // Closed and opened again, it is the same book.
        window.mnuNew_Click();
        QVERIFY(!window.ProjectIsOpen());
        window.OpenProject(path);
        QVERIFY(window.ProjectIsOpen());
        QCOMPARE(fixture.script().messages(), QStringList());
        QCOMPARE(fixture.treeDump(), created);
        // Reopening makes the file read-only again.
        QVERIFY(FileAttributes::isReadOnly(path));
        cStack listed;
        window.CurrentProject.getLanguages(listed);
        // popOrder yields the abbreviations main language first, matching the row's list.
        QCOMPARE(listed.popOrder(), abbreviations);
    }

    // A new book is held as an opened project is: another program, in a
    // process of its own, that opens it is asked whether it is in use,
    // naming this one; its close leaves the mark and this program's entry,
    // and this program's close takes them away.
    void insertedBookHeldAsOpened()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start();
        window.show();
        QTemporaryDir projects;
        const QString path = projects.filePath(u"Manual.vlp"_s);
        chooseInsertBook(fixture, path);
        QVERIFY(window.ProjectIsOpen());
        // The other program runs as a separate process, so it sees the lock from a different
        // process id; it opens the project and closes it again.
        const std::unique_ptr<QProcess> other =
            OtherProgram::start(QStringLiteral(OTHER_PROGRAM), {u"Author"_s, path, u"--do"_s, u"open-and-close"_s});
        const OtherProgram::Run run = OtherProgram::finished(*other);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.messages.size(), 1);
        // The in-use message must name this process's pid as the holder.
        QVERIFY2(run.messages.first().startsWith(u"Project is used by other application"_s)
                     && run.messages.first().contains(
                         u"Held by Author (process %1)"_s.arg(QCoreApplication::applicationPid())),
                 qPrintable(run.messages.first()));
        // The other program's close left both the read-only mark and this program's entry.
        QVERIFY(FileAttributes::isReadOnly(path));
        QVERIFY(ProjectLock::holdersOf(path).self());
        window.mnuNew_Click();
        // Only this program's close clears the mark and removes the lock file.
        QVERIFY(!FileAttributes::isReadOnly(path));
        QVERIFY(!QFileInfo::exists(ProjectLock::pathFor(path)));
    }

    // A failure after the dialog is told; the window stays empty and nothing
    // of the project is left, hidden files included: only what stood in
    // its way stays. Cancel writes nothing and tells nothing.
    // A book Insert Book made, deleted again by Delete Book, goes whole, its
    // folders with it: Insert Book of the same name then makes it anew.
    void insertedBookDeletedWhole()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start();
        window.show();
        QTemporaryDir projects;
        const QString path = projects.filePath(u"Manual.vlp"_s);
        chooseInsertBook(fixture, path, {u"German"_s});
        QVERIFY(window.ProjectIsOpen());
        // The projects folder's files and folders as first made, compared by key after the book is
        // inserted again.
        const QMap<QString, QByteArray> made = ProjectFiles::snapshotWithFolders(projects.path());
        fixture.script().clear();
        // The popup choice is queued together with a Yes to the delete question.
        fixture.script().choosePopupItem(u"mnuDeleteBook"_s).answer(Dialogs::Yes);
        fixture.press(static_cast<TreeNode *>(fixture.tree()->topLevelItem(0)), Qt::RightButton);
        QCOMPARE(fixture.script().messages(), QStringList{u"Delete book?"_s});
        verifyEmptyState(fixture);
        // Nothing is left, hidden lock files included.
        QCOMPARE(QDir(projects.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        fixture.script().clear();
        chooseInsertBook(fixture, path, {u"German"_s});
        QCOMPARE(fixture.script().messages(), QStringList());
        QVERIFY(window.ProjectIsOpen());
        // A second Insert Book of the same name yields the same set of files and folders.
        QCOMPARE(ProjectFiles::snapshotWithFolders(projects.path()).keys(), made.keys());
    }

    void failureLeavesEmptyState_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("cancelled") << u"cancel"_s << QString() << QStringList();
        // The test itself writes a file named Manual where the project folder goes, and that file
        // is the only thing expected to remain.
        QTest::newRow("project folder taken after the check")
            << u"folder"_s << u"Error! Project was not created!\r\n\r\nFolder \"%1/Manual/\" can not be created!"_s
            << QStringList{u"Manual"_s};
        QTest::newRow("project file not written")
            << u"project file"_s
            << u"Error! Project was not created!\r\n\r\nThe file %1/Manual.vlp cannot be replaced: The disk refused the rename."_s
            << QStringList();
        QTest::newRow("project folder not put in place")
            << u"project folder"_s
            << u"Error! Project was not created!\r\n\r\nThe file %1/Manual cannot be replaced: The disk refused the rename."_s
            << QStringList();
        // The program folder's langs.xml gives English the abbreviation "..", which cannot be a
        // folder name.
        QTest::newRow("abbreviation that is no folder name")
            << u"abbreviation"_s << u"Error! Project was not created!\r\n\r\n\"..\" is not a valid file name!"_s
            << QStringList();
    }
    void failureLeavesEmptyState()
    {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        QFETCH(QStringList, written);
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start();
        window.show();
        QTemporaryDir projects;
        QTemporaryDir programFolder;
        std::unique_ptr<ProgramFolderAt> at;
        // A langs.xml with English as its only language; at keeps the program folder pointed here
        // until the test ends.
        if (failure == u"abbreviation"_s) {
            QVERIFY(TestSupport::writeAll(programFolder.filePath(u"langs.xml"_s),
                                          "<langs><l><name>English</name><abbrev>..</abbrev></l></langs>"));
            at = std::make_unique<ProgramFolderAt>(programFolder.path());
        }
        std::unique_ptr<FailingRename> failing;
        // failing is held to the end of the test; each row's message shows the rename of that path
        // being refused.
        if (failure == u"project file"_s)
            failing = std::make_unique<FailingRename>(u"/Manual.vlp"_s);
        else if (failure == u"project folder"_s)
            failing = std::make_unique<FailingRename>(u"/Manual"_s);
        const QString path = projects.filePath(u"Manual.vlp"_s);
        // Cancel is clicked without filling the dialog, and no save-file answer is queued.
        if (failure == u"cancel"_s) {
            fixture.script().choosePopupItem(u"mnuInsertBook"_s).onForm([](QDialog &form) { click(form, "cmdCancel"); });
            pressEmptyTree(fixture);
        } else {
            chooseInsertBook(fixture, path, {}, [&] {
                if (failure == u"folder"_s)
                    QVERIFY(TestSupport::writeAll(projects.filePath(u"Manual"_s), "taken"));
            });
        }
        // Every queued answer was used, the save-file answer included.
        QCOMPARE(fixture.script().pending(), 0);
        // %1 becomes the temporary folder, so the message names the real path, for example
        // <tmp>/Manual.vlp.
        QCOMPARE(fixture.script().messages(), message.isEmpty() ? QStringList() : QStringList{message.arg(projects.path())});
        verifyEmptyState(fixture);
        QStringList left;
        // The listing is recursive and includes hidden entries, so a lock file or partial folder
        // left behind would appear here.
        QDirIterator it(projects.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            left << QDir(projects.path()).relativeFilePath(it.next());
        left.sort();
        QCOMPARE(left, written);
    }
};

QTEST_MAIN(tst_mainnewbook)
#include "tst_mainnewbook.moc"
