// Commands of an Author window decide from the project's files as they are
// when the command runs, not from what the window showed: another program,
// in a process of its own (as this user, and as nobody), changed the project
// between the window's view and the command. No dialog waits for the user
// while a lock of the project is held (ScriptedDialogs fails a test that
// shows one so).
#include "support/MainWindowFixture.h"
#include "support/OtherProgram.h"
#include "support/SharedMainWindow.h"
#include "support/SharedPrograms.h"
#include "common/ProjectFiles.h"
#include "common/TestSupport.h"

#include "Author/frmMain.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ui/CommandGuard.h"
#include "platform/zip/ZipArchive.h"
#include "store/cProject.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString Book = u"HomeLedger Help"_s;
const QString Accounts = u"Working with Accounts"_s;
const QString Unfinished = u"English language includes 12 uncompleted topics! Export project anyway?"_s;
// What the window says when it opens the project again after an export.
const QString Locked = u"Project has been exported and still is locked."_s;

// One row's project: a fresh copy of the sample, handed to nobody for the
// rows of an unprivileged other program, open in the shared window.
struct Shared
{
    MainWindowFixture &fixture;
    QString home; // the other program's, when it runs as nobody
    author::frmMain &window;

    Shared(MainWindowFixture &fresh, bool nobody)
        : fixture(fresh)
        , home(nobody ? OtherProgram::handToNobody(fresh) : QString())
        , window(fresh.open())
    {
        if (nobody && home.isEmpty())
            qFatal("The project could not be handed to nobody.");
    }

    // The other program, run to its end: arguments after the project file.
    // Meanwhile the window is busy, as inside a command, so it does not
    // follow the change: the change comes after the window's last look.
    OtherProgram::Run other(const QStringList &arguments) const
    {
        QStringList all{u"Author"_s, fixture.projectFile()};
        all << arguments;
        OtherProgram::Run run;
        CommandGuard::attempt(
            [&] { run = OtherProgram::finished(*OtherProgram::start(QStringLiteral(OTHER_PROGRAM), all, home)); });
        return run;
    }
    OtherProgram::Run command(const QString &verb, const QString &first, const QString &second = {}) const
    {
        QStringList arguments{u"--do"_s, verb, first};
        if (!second.isEmpty())
            arguments << second;
        return other(arguments);
    }

    // This window's command on the node titled node, its title dialog given
    // title: run as a command is, without the look at the files before it.
    void onNode(const QString &node, void (author::frmMain::*command)(), const QString &title = {})
    {
        window.clickOnTopic(fixture.named(node));
        if (!title.isEmpty())
            fixture.typeTitle(title);
        CommandGuard::attempt([this, command] { (window.*command)(); });
    }
    // Delete Chapter on the node titled node, answered Yes.
    void deleteChapter(const QString &node)
    {
        fixture.script().answer(Dialogs::Yes);
        onNode(node, &author::frmMain::mnuDeleteChapter_Click);
    }
    // The export, the unfinished topics answered Yes; meanwhile runs while
    // the package's name is asked.
    void exportTo(const QString &package, const std::function<void()> &meanwhile)
    {
        fixture.script().answer(Dialogs::Yes).type(u"mine"_s).chooseSaveFile(package, meanwhile);
        CommandGuard::attempt([this] { window.ShowExport(); });
    }

    QString beside(const QString &name) const { return QFileInfo(fixture.projectFile()).absolutePath() + u'/' + name; }
    QMap<QString, QByteArray> state() const { return ProjectFiles::snapshot(QFileInfo(fixture.projectFile()).absolutePath()); }
    // The file of the chapter the project file lists under title.
    QString chapterFile(const QString &title) const
    {
        const QRegularExpression entry(u"<chapter><title>%1</title><id>[^<]*</id><file>([^<]*)</file>"_s.arg(title));
        return entry.match(TestSupport::readUtf16(fixture.projectFile())).captured(1);
    }
};

void addUsers()
{
    QTest::addColumn<bool>("nobody");
}

// One row with the other program as this user, one with it as nobody.
void bothUsers()
{
    addUsers();
    QTest::newRow("as this user") << false;
    QTest::newRow("other program as nobody") << true;
}

// The export lock of the project of projectFile.
QString lockOf(const QString &projectFile)
{
    cProject project;
    return project.Load(projectFile) ? project.GetLockID() : QString();
}

} // namespace

class tst_sharedcommands : public QObject
{
    Q_OBJECT

    SharedMainWindow m_shared;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        Dialogs::setProgramTitle(u"Author"_s);
    }

    // A chapter or subchapter that looks empty in this window, into which
    // another program inserted a topic, is not deleted: the message says
    // what it holds now, and no file changes.
    void deleteOnlyWhatTheFileShowsEmpty_data()
    {
        addUsers();
        QTest::addColumn<bool>("subchapter");
        QTest::newRow("chapter") << false << false;
        QTest::newRow("chapter, other program as nobody") << true << false;
        QTest::newRow("subchapter") << false << true;
    }
    void deleteOnlyWhatTheFileShowsEmpty()
    {
        QFETCH(bool, nobody);
        if (nobody && ::geteuid() != 0)
            QSKIP("Gives the project to nobody: needs root.");
        QFETCH(bool, subchapter);
        Shared shared(m_shared.fresh(), nobody);
        if (subchapter)
            shared.onNode(Accounts, &author::frmMain::mnuInsertChapter_Click, u"Fresh"_s);
        else
            shared.onNode(Book, &author::frmMain::mnuInsertChapterToBook_Click, u"Fresh"_s);
        QVERIFY(shared.fixture.named(u"Fresh"_s));
        const OtherProgram::Run other = shared.command(u"insert-topic-into"_s, u"Fresh"_s, u"Theirs"_s);
        QCOMPARE(other.messages, QStringList());
        QCOMPARE(other.exitCode, 0);
        const auto before = shared.state();
        shared.fixture.script().clear();

        shared.deleteChapter(u"Fresh"_s);

        QCOMPARE(shared.fixture.script().messages(),
                 (QStringList{u"Delete chapter \"Fresh\"?"_s,
                              u"Chapter \"Fresh\" is not empty and may be not deleted!\r\nIt holds now: \"Theirs\".\r\n\r\n"
                              "Nothing has been changed."_s}));
        QCOMPARE(shared.state(), before);
        QVERIFY(shared.fixture.named(u"Fresh"_s));
    }

    // Another program retitled a chapter this window shows under its old
    // title: the window finds it by its identifier. A delete says that it
    // was retitled and changes nothing; a topic of it opens and saves.
    void chapterFoundByIdentifier_data()
    {
        addUsers();
        QTest::addColumn<bool>("deleted");
        QTest::newRow("delete the retitled chapter") << false << true;
        QTest::newRow("save a topic of the retitled chapter, other program as nobody") << true << false;
    }
    void chapterFoundByIdentifier()
    {
        QFETCH(bool, nobody);
        if (nobody && ::geteuid() != 0)
            QSKIP("Gives the project to nobody: needs root.");
        QFETCH(bool, deleted);
        Shared shared(m_shared.fresh(), nobody);
        const QString chapter = deleted ? u"Fresh"_s : Accounts;
        if (deleted)
            shared.onNode(Book, &author::frmMain::mnuInsertChapterToBook_Click, chapter);
        const OtherProgram::Run other = shared.command(u"retitle-chapter"_s, chapter, u"Renamed"_s);
        QCOMPARE(other.exitCode, 0);
        const auto before = shared.state();
        shared.fixture.script().clear();

        if (deleted) {
            shared.deleteChapter(chapter);
            QCOMPARE(shared.fixture.script().messages(),
                     (QStringList{u"Delete chapter \"Fresh\"?"_s,
                                  u"Chapter \"Fresh\" has been retitled \"Renamed\" meanwhile!\r\n\r\nNothing has been changed."_s}));
            QCOMPARE(shared.state(), before);
            QVERIFY(!shared.chapterFile(u"Renamed"_s).isEmpty());
        } else {
            QVERIFY(SharedPrograms::openTopic(shared.window, SharedPrograms::Topic));
            QVERIFY(SharedPrograms::write(shared.window, SharedPrograms::EnglishStart, u"Saved under the old title."_s));
            QVERIFY(shared.window.mnuSave_Click());
            QCOMPARE(shared.fixture.script().messages(), QStringList());
            QVERIFY(shared.fixture.storedTopic(SharedPrograms::Chapter, SharedPrograms::Topic)
                        .contains(u">Saved under the old title.</p>"_s));
            QCOMPARE(shared.chapterFile(u"Renamed"_s), SharedPrograms::Chapter);
        }
    }

    // Another program added French after this window opened the project: a
    // topic, subchapter or chapter inserted here has a French title too.
    void insertionsTakeTheLanguagesOfTheFile_data()
    {
        bothUsers();
    }
    void insertionsTakeTheLanguagesOfTheFile()
    {
        QFETCH(bool, nobody);
        if (nobody && ::geteuid() != 0)
            QSKIP("Gives the project to nobody: needs root.");
        Shared shared(m_shared.fresh(), nobody);
        const OtherProgram::Run other = shared.command(u"add-language"_s, u"French"_s);
        QCOMPARE(other.exitCode, 0);
        shared.fixture.script().clear();

        shared.onNode(u"Getting Started"_s, &author::frmMain::mnuInsertTopic_Click, u"Topic"_s);
        shared.onNode(u"Getting Started"_s, &author::frmMain::mnuInsertChapter_Click, u"Sub"_s);
        shared.onNode(Book, &author::frmMain::mnuInsertChapterToBook_Click, u"Chapter"_s);

        QCOMPARE(shared.fixture.script().messages(), QStringList());
        const QString topic = shared.fixture.named(u"Topic"_s)->Key();
        QVERIFY(shared.fixture.storedTopic(u"chapter1.xml"_s, topic).contains(u"<title lang=\"fr\" state=\"uncomplete\""_s));
        QVERIFY(shared.fixture.projectText(u"chapter1.xml"_s).contains(u"<title lang=\"fr\">Sub</title>"_s));
        QVERIFY(shared.fixture.projectText(shared.chapterFile(u"Chapter"_s)).contains(u"<title lang=\"fr\">Chapter</title>"_s));
    }

    // Another program inserted a chapter after this window opened the
    // project: a language added here reaches that chapter too.
    void newLanguageReachesEveryChapterOfTheFile_data()
    {
        bothUsers();
    }
    void newLanguageReachesEveryChapterOfTheFile()
    {
        QFETCH(bool, nobody);
        if (nobody && ::geteuid() != 0)
            QSKIP("Gives the project to nobody: needs root.");
        Shared shared(m_shared.fresh(), nobody);
        const OtherProgram::Run other = shared.command(u"insert-chapter"_s, Accounts, u"Theirs"_s);
        QCOMPARE(other.exitCode, 0);
        shared.fixture.script().clear();
        SharedPrograms::addLanguage(shared.fixture.script(), u"Italian"_s);

        shared.window.ShowNewLanguage();

        QCOMPARE(shared.fixture.script().messages(),
                 QStringList{u"You are going to add Italian language to the book. Are you sure?"_s});
        const QString theirs = shared.chapterFile(u"Theirs"_s);
        QVERIFY(!theirs.isEmpty());
        QVERIFY(shared.fixture.projectText(theirs).contains(u"<title lang=\"it\">Theirs</title>"_s));
    }

    // Another program exports while this window asks where its package
    // goes: this export is refused, and the other program's lock, which
    // ties its package to the project, stays.
    void exportKeepsAnotherProgramsLock_data()
    {
        bothUsers();
    }
    void exportKeepsAnotherProgramsLock()
    {
        QFETCH(bool, nobody);
        if (nobody && ::geteuid() != 0)
            QSKIP("Gives the project to nobody: needs root.");
        Shared shared(m_shared.fresh(), nobody);
        const QString theirs = shared.beside(u"home/theirs.zip"_s);
        QVERIFY(QDir().mkpath(QFileInfo(theirs).absolutePath()));
        OtherProgram::Run other;
        QMap<QString, QByteArray> exported;
        shared.exportTo(shared.beside(u"mine.zip"_s), [&] {
            other = shared.command(u"export"_s, theirs);
            exported = shared.state();
        });

        QCOMPARE(other.exitCode, 0);
        const QStringList messages = shared.fixture.script().messages();
        QCOMPARE(messages.size(), 3);
        QCOMPARE(messages.mid(0, 2),
                 (QStringList{Unfinished, u"Project has been already exported and it is locked!\r\n\r\nNothing has been changed."_s}));
        QVERIFY(messages.at(2).startsWith(Locked));
        QVERIFY(!QFileInfo::exists(shared.beside(u"mine.zip"_s)));
        QTemporaryDir unpacked;
        QVERIFY(ZipArchive(theirs).extract(unpacked.path(), ZipArchive::Overwrite::Replace));
        QVERIFY(!lockOf(shared.fixture.projectFile()).isEmpty());
        QCOMPARE(lockOf(unpacked.filePath(u"Sample.vlp"_s)), lockOf(shared.fixture.projectFile()));
        // The window opened the project again and shows it locked.
        QVERIFY(!shared.window.CurrentProject.GetLockID().isEmpty());
    }

    // The export asks for its package before it takes any lock: another
    // program saves meanwhile without waiting, no work file lies beside a
    // chapter while the user is asked, and the export then numbers the
    // chapter as the other program left it.
    void exportAsksBeforeItLocks_data()
    {
        bothUsers();
    }
    void exportAsksBeforeItLocks()
    {
        QFETCH(bool, nobody);
        if (nobody && ::geteuid() != 0)
            QSKIP("Gives the project to nobody: needs root.");
        Shared shared(m_shared.fresh(), nobody);
        const QString text = u"Saved while the export asked."_s;
        OtherProgram::Run other;
        QStringList workFiles{u"not looked at"_s};
        shared.exportTo(shared.beside(u"mine.zip"_s), [&] {
            workFiles = ProjectFiles::workFiles(shared.fixture.projectFolder());
            other = shared.other({SharedPrograms::Topic, SharedPrograms::EnglishStart, text});
        });

        QCOMPARE(other.messages, QStringList());
        QCOMPARE(other.exitCode, 0);
        QCOMPARE(workFiles, QStringList());
        const QStringList messages = shared.fixture.script().messages();
        QCOMPARE(messages.size(), 3);
        QCOMPARE(messages.mid(0, 2), (QStringList{Unfinished, u"Export was successfull!"_s}));
        QVERIFY(messages.at(2).startsWith(Locked));
        QVERIFY(QFileInfo::exists(shared.beside(u"mine.zip"_s)));
        const QString saved = shared.fixture.storedTopic(SharedPrograms::Chapter, SharedPrograms::Topic);
        QVERIFY(saved.contains(u">"_s + text + u"</p>"_s));
        QVERIFY(saved.contains(u"trans\">"_s + text));
        QCOMPARE(ProjectFiles::workFiles(shared.fixture.projectFolder()), QStringList());
    }
};

QTEST_MAIN(tst_sharedcommands)
#include "tst_sharedcommands.moc"
