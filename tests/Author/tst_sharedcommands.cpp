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
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/ui/CommandGuard.h"
#include "platform/ui/TreeView.h"
#include "platform/zip/ZipArchive.h"
#include "services/ContextRecords.h"
#include "store/cProject.h"
#include "store/tree/cSAXTreeBuilder.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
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

    // The other program on a step that holds a lock (OtherSteps), started
    // and waited for until it says it holds it or ends.
    std::unique_ptr<QProcess> holding(const QStringList &step) const
    {
        QStringList all{u"Author"_s, fixture.projectFile(), u"--do"_s};
        all << step;
        std::unique_ptr<QProcess> process = OtherProgram::start(QStringLiteral(OTHER_PROGRAM), all, home);
        QProcess &started = *process;
        CommandGuard::attempt([&started] {
            QTest::qWaitFor([&started] { return started.canReadLine() || started.state() == QProcess::NotRunning; },
                            TestSupport::WaitLimit);
        });
        return process;
    }

    // This window's command on the node titled node, its title dialog given
    // title, after meanwhile ran while the dialog was open: run as a
    // command is, without the look at the files before it.
    void onNode(const QString &node, void (author::frmMain::*command)(), const QString &title = {},
                const std::function<void()> &meanwhile = {})
    {
        window.clickOnTopic(fixture.named(node));
        if (!title.isEmpty())
            fixture.script().onForm([title, meanwhile](QDialog &form) {
                if (meanwhile)
                    meanwhile();
                form.findChild<QLineEdit *>(u"txtTitle"_s)->setText(title);
                form.findChild<QPushButton *>(u"cmdInsert"_s)->click();
            });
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

// The commands of the window by the names the rows give them.
using Command = void (author::frmMain::*)();
Command commandNamed(const QString &name)
{
    static const QMap<QString, Command> commands{
        {u"insert topic into"_s, &author::frmMain::mnuInsertTopic_Click},
        {u"insert topic after"_s, &author::frmMain::mnuInsertTopicAfter_Click},
        {u"insert chapter into"_s, &author::frmMain::mnuInsertChapter_Click},
        {u"insert chapter into the book"_s, &author::frmMain::mnuInsertChapterToBook_Click},
        {u"chapter properties"_s, &author::frmMain::mnuChapterProperties_Click},
        {u"delete topic"_s, &author::frmMain::mnuDeleteTopic_Click},
    };
    return commands.value(name);
}

// A row of a command run across another program's step: the node the
// command is chosen on, the title typed (none: a question answered Yes)
// while the other program takes its step.
void commandStepColumns()
{
    addUsers();
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("step");
}

// ... refused, with its message.
void refusalColumns()
{
    commandStepColumns();
    QTest::addColumn<QString>("message");
}

const QString Unchanged = u"\r\n\r\nNothing has been changed."_s;

// The sample's context records: "file topic form number".
const QStringList SampleRecords{
    u"chapter1.xml topic3 frmMain 100"_s,         u"chapter2.xml topic4 frmAccount 200"_s,
    u"chapter2.xml topic5 frmTransaction 300"_s,  u"chapter2.xml topic6 frmCategories 400"_s,
    u"chapter2.xml topic7 frmBudget 500"_s,       u"chapter2.xml topic9 frmImport 600"_s,
    u"chapter3.xml topic11 frmPrint 700"_s};

// Every context record of the project's chapter files, sorted, as SampleRecords.
QStringList contextRecords(const QString &projectFolder)
{
    QStringList lines;
    const QDir folder(projectFolder);
    for (const QString &file : folder.entryList({u"chapter*.xml"_s}, QDir::Files)) {
        ContextRecords records;
        if (!records.read(folder.filePath(file)))
            lines << file + u" does not parse"_s;
        for (const ContextRecords::Record &record : records.records())
            lines << QStringList{file, record.topic, record.name, record.number}.join(u' ');
    }
    lines.sort();
    return lines;
}

// The names of an archive's entries.
QStringList entryNames(const QString &archive)
{
    QList<ZipEntry> entries;
    QStringList names;
    if (ZipArchive(archive).list(entries))
        for (const ZipEntry &entry : std::as_const(entries))
            names << entry.name;
    return names;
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
                                  u"Chapter \"Fresh\" has been retitled \"Renamed\" by another program meanwhile!\r\n\r\nNothing has been changed."_s}));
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

    // Backup gathers the project's files once its archive is named, under
    // the project's lock: a chapter another program inserted while the
    // name was asked is in the package whole, and the unpacked backup opens.
    void backupTakesTheFilesAsTheyAreOnceNamed_data()
    {
        bothUsers();
    }
    void backupTakesTheFilesAsTheyAreOnceNamed()
    {
        QFETCH(bool, nobody);
        if (nobody && ::geteuid() != 0)
            QSKIP("Gives the project to nobody: needs root.");
        Shared shared(m_shared.fresh(), nobody);
        const QString backup = shared.beside(u"backup.zip"_s);
        OtherProgram::Run other;
        shared.fixture.script().chooseSaveFile(backup, [&] { other = shared.command(u"insert-chapter"_s, Accounts, u"Theirs"_s); });
        CommandGuard::attempt([&shared] { shared.window.ShowBackup(); });

        QCOMPARE(other.exitCode, 0);
        QCOMPARE(shared.fixture.script().messages(), QStringList{u"Backup was successfully created!"_s});
        const QString theirs = shared.chapterFile(u"Theirs"_s);
        QVERIFY(!theirs.isEmpty());
        QVERIFY2(entryNames(backup).contains(u"Sample/"_s + theirs), qPrintable(entryNames(backup).join(u", "_s)));
        QTemporaryDir unpacked;
        QVERIFY(ZipArchive(backup).extract(unpacked.path(), ZipArchive::Overwrite::Replace));
        TreeView tree;
        QVERIFY(cSAXTreeBuilder::BuildMainTree(tree, unpacked.filePath(u"Sample/book.xml"_s)));
        QCOMPARE(tree.findItems(u"Theirs"_s, Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
        QCOMPARE(shared.fixture.script().messages().size(), 1);
    }

    // The context help window's OK writes only the forms changed in it onto
    // the map as it is then: a form another program added while the window
    // was open stays. A form of the same name added by both is refused,
    // saying so; the window stays open and the map keeps the other's.
    void contextHelpMapTakesOnlyTheFormsChangedHere_data()
    {
        addUsers();
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("forms");
        const QStringList both{u"frmMine|Mine|910"_s, u"frmTheirs|Theirs|920"_s};
        QTest::newRow("both kept") << false << u"frmTheirs"_s << QStringList() << both;
        QTest::newRow("both kept, other program as nobody") << true << u"frmTheirs"_s << QStringList() << both;
        QTest::newRow("one name taken by both")
            << false << u"FRMMINE"_s
            << QStringList{u"Form with same name already exists!\r\nAnother program has added the form \"FRMMINE\" meanwhile."_s
                           + Unchanged}
            << QStringList{u"FRMMINE|Theirs|920"_s};
    }
    void contextHelpMapTakesOnlyTheFormsChangedHere()
    {
        QFETCH(bool, nobody);
        if (nobody && ::geteuid() != 0)
            QSKIP("Gives the project to nobody: needs root.");
        QFETCH(QString, theirs);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, forms);
        Shared shared(m_shared.fresh(), nobody);
        ScriptedDialogs &script = shared.fixture.script();
        OtherProgram::Run other;
        script.onForm([&](QDialog &form) {
            script.onForm([](QDialog &record) {
                record.findChild<QLineEdit *>(u"txtName"_s)->setText(u"frmMine"_s);
                record.findChild<QLineEdit *>(u"txtCaption"_s)->setText(u"Mine"_s);
                record.findChild<QLineEdit *>(u"txtID"_s)->setText(u"910"_s);
                record.findChild<QPushButton *>(u"cmdInsert"_s)->click();
            });
            form.findChild<QPushButton *>(u"cmdNew"_s)->click();
            other = shared.other({u"--do"_s, u"add-form"_s, theirs, u"Theirs"_s, u"920"_s});
            form.findChild<QPushButton *>(u"cmdOK"_s)->click();
        });
        CommandGuard::attempt([&shared] { shared.window.ShowContextHelp(); });

        QCOMPARE(other.exitCode, 0);
        QCOMPARE(script.messages(), messages);
        const QString map = shared.fixture.projectText(u"helpcontextid.xml"_s);
        // Every form of the sample stays, in its place.
        QVERIFY(map.contains(u"<name>frmMain</name><caption>HomeLedger</caption><helpid>100</helpid>"_s));
        QCOMPARE(map.count(u"<form>"_s), 8 + forms.size());
        for (const QString &form : std::as_const(forms))
            QVERIFY2(map.contains(u"<form><name>%1</name><caption>%2</caption><helpid>%3</helpid></form>"_s.arg(
                         form.section(u'|', 0, 0), form.section(u'|', 1, 1), form.section(u'|', 2, 2))),
                     qPrintable(map));
    }

    // The context help window's OK changes only the context records of the
    // forms whose assignments changed in it, onto the chapter files as they
    // are then: every other record stays as the files hold it. This window
    // assigns frmOptions to "Keyboard Shortcuts" while it is open; another
    // program meanwhile:
    // - assigns a form of its own elsewhere: both records are there, and
    //   both forms in the map;
    // - removes an assignment not touched here: it stays removed;
    // - assigns frmOptions to another topic: OK is refused, saying so, and
    //   the other program's assignment stays;
    // - deletes "Keyboard Shortcuts": OK is refused, saying so;
    // - moves "Keyboard Shortcuts" to another chapter: the record goes with
    //   it, into that chapter's file.
    void contextRecordsTakeOnlyTheFormsChangedHere_data()
    {
        addUsers();
        QTest::addColumn<QStringList>("theirs");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QStringList>("forms");
        const QString mine = u"chapter3.xml topic10 frmOptions 800"_s;
        const QString budget = u"Budget Warnings"_s;
        const QString keys = u"Keyboard Shortcuts"_s;
        const QStringList sample = SampleRecords;
        QStringList both = sample;
        both << mine << u"chapter2.xml topic8 frmTheirs 920"_s;
        const QStringList theirs{u"add-form"_s, u"frmTheirs"_s, u"Theirs"_s, u"920"_s, budget};
        QTest::newRow("both assigned") << false << theirs << QStringList() << both << QStringList{u"frmTheirs"_s};
        QTest::newRow("both assigned, other program as nobody")
            << true << theirs << QStringList() << both << QStringList{u"frmTheirs"_s};
        QStringList removed = sample;
        removed.removeAll(u"chapter2.xml topic9 frmImport 600"_s);
        removed << mine;
        QTest::newRow("removed there stays removed")
            << false << QStringList{u"unassign-form"_s, u"frmImport"_s} << QStringList() << removed << QStringList();
        QTest::newRow("the same form assigned there")
            << false << QStringList{u"assign-form"_s, u"frmOptions"_s, budget}
            << QStringList{u"Form \"frmOptions\" can not be assigned!\r\nAnother program has assigned it to the topic "
                           u"\"Budget Warnings\" meanwhile."_s + Unchanged}
            << (sample + QStringList{u"chapter2.xml topic8 frmOptions 800"_s}) << QStringList();
        QTest::newRow("its topic deleted there")
            << false << QStringList{u"delete-topic"_s, keys}
            << QStringList{u"Form \"frmOptions\" can not be assigned!\r\nTopic \"Keyboard Shortcuts\" has been deleted "
                           u"by another program meanwhile!"_s + Unchanged}
            << sample << QStringList();
        QTest::newRow("its topic moved there")
            << false << QStringList{u"move"_s, keys, u"Getting Started"_s} << QStringList()
            << (sample + QStringList{u"chapter1.xml topic10 frmOptions 800"_s}) << QStringList();
    }
    void contextRecordsTakeOnlyTheFormsChangedHere()
    {
        QFETCH(bool, nobody);
        if (nobody && ::geteuid() != 0)
            QSKIP("Gives the project to nobody: needs root.");
        QFETCH(QStringList, theirs);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, records);
        QFETCH(QStringList, forms);
        Shared shared(m_shared.fresh(), nobody);
        ScriptedDialogs &script = shared.fixture.script();
        OtherProgram::Run other;
        script.onForm([&](QDialog &form) {
            QVERIFY(SharedPrograms::clickNode(form, "trvForms", u"frmOptions"_s));
            QVERIFY(SharedPrograms::clickNode(form, "trvTopics", u"Keyboard Shortcuts"_s));
            form.findChild<QPushButton *>(u"cmdAdd"_s)->click();
            other = shared.other(QStringList{u"--do"_s} + theirs);
            form.findChild<QPushButton *>(u"cmdOK"_s)->click();
            // A refused OK leaves the window open.
            if (form.isVisible())
                form.findChild<QPushButton *>(u"cmdCancel"_s)->click();
        });
        CommandGuard::attempt([&shared] { shared.window.ShowContextHelp(); });

        QCOMPARE(other.exitCode, 0);
        QCOMPARE(script.messages().join(u"\n"_s), messages.join(u"\n"_s));
        records.sort();
        QCOMPARE(contextRecords(shared.fixture.projectFolder()), records);
        const QString map = shared.fixture.projectText(u"helpcontextid.xml"_s);
        QCOMPARE(map.count(u"<form>"_s), 8 + forms.size());
        for (const QString &form : std::as_const(forms))
            QVERIFY2(map.contains(u"<name>%1</name>"_s.arg(form)), qPrintable(map));
        // Each record stands in its topic, before its English block.
        const QString moved = u"<context><id>800</id><name>frmOptions</name></context><onelang lang=\"en\">"_s;
        for (const QString &record : std::as_const(records))
            if (record.endsWith(u" 800"_s))
                QVERIFY(shared.fixture.projectText(record.section(u' ', 0, 0)).contains(moved));
    }

    // Load File replaces the map under the map's lock: it waits while
    // another program holds it, and no write of that program falls
    // between. (The other program holds the lock until a process waits
    // for it.)
    void loadedMapWaitsForTheMapsLock()
    {
        Shared shared(m_shared.fresh(), false);
        const QString map = shared.fixture.projectFolder() + u"helpcontextid.xml"_s;
        const QString chosen = shared.beside(u"chosen.xml"_s);
        const QByteArray bytes = "<forms><form><name>frmChosen</name><caption>Chosen</caption><helpid>5</helpid></form></forms>";
        QVERIFY(TestSupport::writeAll(chosen, bytes));
        std::unique_ptr<QProcess> holder = shared.holding({u"hold"_s, map});
        QCOMPARE(holder->readLine(), QByteArray("holding\n"));
        ScriptedDialogs &script = shared.fixture.script();
        script.onForm([&script, &chosen](QDialog &form) {
            script.chooseOpenFile(chosen);
            form.findChild<QPushButton *>(u"cmdLoad"_s)->click();
            form.findChild<QPushButton *>(u"cmdCancel"_s)->click();
        });
        CommandGuard::attempt([&shared] { shared.window.ShowContextHelp(); });

        const OtherProgram::Run held = OtherProgram::finished(*holder);
        QCOMPARE(held.exitCode, 0);
        QCOMPARE(script.messages(), QStringList());
        QCOMPARE(TestSupport::readAll(map), bytes);
    }

    // A dragged topic is read from its file under the move's lock: a
    // change another program saved to it while the move waited for that
    // lock moves with it.
    void moveTakesWhatWasSavedWhileItWaited_data()
    {
        bothUsers();
    }
    void moveTakesWhatWasSavedWhileItWaited()
    {
        QFETCH(bool, nobody);
        if (nobody && ::geteuid() != 0)
            QSKIP("Gives the project to nobody: needs root.");
        Shared shared(m_shared.fresh(), nobody);
        const QString text = u"Saved while the move waited."_s;
        std::unique_ptr<QProcess> saver = shared.holding(
            {u"hold-and-save"_s, shared.fixture.projectFile(), SharedPrograms::Topic, SharedPrograms::EnglishStart, text});
        QCOMPARE(saver->readLine(), QByteArray("holding\n"));
        TreeNode *reference = shared.fixture.named(u"Reference"_s);
        shared.fixture.press(shared.fixture.node(SharedPrograms::Topic));
        shared.fixture.tree()->scrollToItem(reference);
        const QPoint drop = shared.fixture.tree()->visualItemRect(reference).center();
        shared.window.trvBook_OLEDragDrop(drop.x(), drop.y());

        const OtherProgram::Run saved = OtherProgram::finished(*saver);
        QCOMPARE(saved.messages, QStringList());
        QCOMPARE(saved.exitCode, 0);
        QCOMPARE(shared.fixture.script().messages(), QStringList());
        QVERIFY(shared.fixture.storedTopic(SharedPrograms::Chapter, SharedPrograms::Topic).isEmpty());
        QVERIFY(shared.fixture.storedTopic(shared.chapterFile(u"Reference"_s), SharedPrograms::Topic)
                    .contains(u">"_s + text + u"</p>"_s));
        QCOMPARE(shared.fixture.node(SharedPrograms::Topic)->Parent(), reference);
    }

    // The title dialog's check that no sibling bears the title is made
    // again under the command's lock, from the files: another program gave
    // a sibling that title while the dialog was open. The Part's refusal
    // says what the other program did, and no file changes.
    void titleCheckedAgainUnderTheLock_data()
    {
        refusalColumns();
        const QString topicTaken = u"Topic with same name already exists! Topic can not be inserted!\r\n"_s;
        const QString added = u"Another program has added \"Theirs\" there meanwhile."_s;
        QTest::newRow("topic into a chapter")
            << false << u"Reference"_s << u"insert topic into"_s << u"Theirs"_s
            << QStringList{u"insert-topic-into"_s, u"Reference"_s, u"Theirs"_s} << topicTaken + added;
        QTest::newRow("topic beside a topic retitled, other program as nobody")
            << true << u"Keyboard Shortcuts"_s << u"insert topic after"_s << u"shortcuts"_s
            << QStringList{u"retitle-topic"_s, u"topic11"_s, u"Shortcuts"_s}
            << topicTaken + u"Another program has retitled \"Printing Reports\" \"Shortcuts\" meanwhile."_s;
        QTest::newRow("subchapter into a chapter")
            << false << u"Reference"_s << u"insert chapter into"_s << u"Theirs"_s
            << QStringList{u"insert-topic-into"_s, u"Reference"_s, u"Theirs"_s}
            << u"Chapter with same name already exists! Chapter can not be inserted!\r\n"_s + added;
        QTest::newRow("subchapter renamed")
            << false << u"Budgets"_s << u"chapter properties"_s << u"Theirs"_s
            << QStringList{u"insert-topic-into"_s, u"Categories and Budgets"_s, u"Theirs"_s}
            << u"Chapter with same name already exists! Chapter can not be renamed!\r\n"_s + added;
        QTest::newRow("chapter into the book, other program as nobody")
            << true << Book << u"insert chapter into the book"_s << u"Theirs"_s
            << QStringList{u"insert-chapter"_s, Accounts, u"Theirs"_s}
            << u"Chapter with same title already exists! Chapter can not be inserted!\r\n"_s + added;
        QTest::newRow("chapter retitled")
            << false << u"Reference"_s << u"chapter properties"_s << u"Theirs"_s
            << QStringList{u"insert-chapter"_s, Accounts, u"Theirs"_s}
            << u"Chapter with same title already exists! Properties can not be changed!\r\n"_s + added;
    }
    void titleCheckedAgainUnderTheLock()
    {
        refusedAfterTheOtherProgram();
    }

    // A title another program freed while the command's title dialog was
    // open, the window still showing it taken, is accepted: the files
    // decide, never the tree.
    void titleFreedMeanwhileAccepted_data()
    {
        commandStepColumns();
        QTest::addColumn<QString>("parent"); // where the title stands afterwards
        const QStringList reports{u"retitle-topic"_s, u"topic11"_s, u"Reports"_s};
        const QStringList start{u"retitle-chapter"_s, u"Getting Started"_s, u"Start"_s};
        QTest::newRow("topic after a topic") << false << u"Keyboard Shortcuts"_s << u"insert topic after"_s
                                             << u"Printing Reports"_s << reports << u"Reference"_s;
        QTest::newRow("topic into a chapter, other program as nobody")
            << true << u"Reference"_s << u"insert topic into"_s << u"Printing Reports"_s << reports << u"Reference"_s;
        QTest::newRow("subchapter into a chapter") << false << u"Reference"_s << u"insert chapter into"_s
                                                   << u"Printing Reports"_s << reports << u"Reference"_s;
        QTest::newRow("subchapter renamed") << false << u"Budgets"_s << u"chapter properties"_s << u"Managing Categories"_s
                                            << QStringList{u"retitle-topic"_s, u"topic6"_s, u"Categories"_s}
                                            << u"Categories and Budgets"_s;
        QTest::newRow("chapter retitled, other program as nobody")
            << true << u"Reference"_s << u"chapter properties"_s << u"Getting Started"_s << start << Book;
        QTest::newRow("chapter into the book") << false << Book << u"insert chapter into the book"_s << u"Getting Started"_s
                                               << start << Book;
    }
    void titleFreedMeanwhileAccepted()
    {
        QFETCH(bool, nobody);
        if (nobody && ::geteuid() != 0)
            QSKIP("Gives the project to nobody: needs root.");
        QFETCH(QString, node);
        QFETCH(QString, command);
        QFETCH(QString, title);
        QFETCH(QStringList, step);
        QFETCH(QString, parent);
        Shared shared(m_shared.fresh(), nobody);
        OtherProgram::Run other;
        shared.onNode(node, commandNamed(command), title,
                      [&] { other = shared.other(QStringList{u"--do"_s} + step); });

        QCOMPARE(other.exitCode, 0);
        QCOMPARE(shared.fixture.script().messages(), QStringList());
        shared.window.FollowFiles();
        QCOMPARE(shared.fixture.treeDump(), shared.fixture.treeDumpFromDisk());
        const TreeNode *titled = shared.fixture.named(title);
        QVERIFY(titled);
        QCOMPARE(titled->Parent()->text(), parent);
    }

    // A drop decides from the files under the move's lock: a title at the
    // destination that another program freed after the window showed it is
    // accepted; one it gave a topic there is refused, saying so; a project
    // it exported is not changed, and the window then shows the lock; a
    // topic it deleted is said deleted once.
    void dropDecidesFromTheFiles_data()
    {
        addUsers();
        QTest::addColumn<QStringList>("before"); // the other program's step the window follows
        QTest::addColumn<QStringList>("step");   // its step after the window's last look
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("moved");
        const QStringList shortcuts{u"insert-topic-into"_s, u"Getting Started"_s, u"Keyboard Shortcuts"_s};
        QTest::newRow("title freed") << false << QStringList{u"retitle-topic"_s, u"topic2"_s, u"Keyboard Shortcuts"_s}
                                     << QStringList{u"retitle-topic"_s, u"topic2"_s, u"Installing"_s} << QStringList()
                                     << true;
        QTest::newRow("title taken, other program as nobody")
            << true << QStringList() << shortcuts
            << QStringList{u"Topic or chapter with same name already exists in destination! Drag'n'drop canceled!\r\n"
                           "Another program has added \"Keyboard Shortcuts\" there meanwhile."_s
                           + Unchanged}
            << false;
        QTest::newRow("project exported") << false << QStringList() << QStringList{u"lock"_s, u"theirs"_s}
                                          << QStringList{u"Project has been exported by another program meanwhile and it "
                                                         "is locked!"_s
                                                         + Unchanged}
                                          << false;
        QTest::newRow("dragged topic deleted") << false << QStringList() << QStringList{u"delete-topic"_s, u"topic10"_s}
                                               << QStringList{u"Topic \"Keyboard Shortcuts\" has been deleted by another "
                                                              "program meanwhile!"_s
                                                              + Unchanged}
                                               << false;
    }
    void dropDecidesFromTheFiles()
    {
        QFETCH(bool, nobody);
        if (nobody && ::geteuid() != 0)
            QSKIP("Gives the project to nobody: needs root.");
        QFETCH(QStringList, before);
        QFETCH(QStringList, step);
        QFETCH(QStringList, messages);
        QFETCH(bool, moved);
        Shared shared(m_shared.fresh(), nobody);
        if (!before.isEmpty()) {
            QCOMPARE(shared.other(QStringList{u"--do"_s} + before).exitCode, 0);
            shared.window.FollowFiles();
        }
        TreeNode *target = shared.fixture.named(u"Getting Started"_s);
        shared.fixture.press(shared.fixture.node(u"topic10"_s));
        QCOMPARE(shared.other(QStringList{u"--do"_s} + step).exitCode, 0);
        const QMap<QString, QByteArray> files = shared.state();
        shared.fixture.tree()->scrollToItem(target);
        const QPoint drop = shared.fixture.tree()->visualItemRect(target).center();
        CommandGuard::attempt([&] { shared.window.trvBook_OLEDragDrop(drop.x(), drop.y()); });

        QCOMPARE(shared.fixture.script().messages(), messages);
        QCOMPARE(shared.state() != files, moved);
        shared.fixture.script().clear();
        shared.window.FollowFiles();
        QCOMPARE(shared.fixture.treeDump(), shared.fixture.treeDumpFromDisk());
        const QStringList followed = shared.fixture.script().messages();
        if (step.first() == u"lock"_s) {
            QCOMPARE(followed.size(), 1);
            QVERIFY(followed.first().startsWith(Locked));
            QVERIFY(!shared.fixture.tree()->dragEnabled());
        } else {
            QCOMPARE(followed, QStringList());
        }
        if (moved)
            QCOMPARE(shared.fixture.node(u"topic10"_s)->Parent()->text(), u"Getting Started"_s);
    }

    // A command whose element another program deleted, moved or retitled
    // says what happened, not only that nothing was found.
    void refusalsSayWhatAnotherProgramDid_data()
    {
        refusalColumns();
        const QString shortcuts = u"Topic \"Keyboard Shortcuts\" has been "_s;
        const QString byOther = u" by another program meanwhile!"_s;
        QTest::newRow("beside a deleted topic")
            << false << u"Keyboard Shortcuts"_s << u"insert topic after"_s << u"Mine"_s
            << QStringList{u"delete-topic"_s, u"topic10"_s} << shortcuts + u"deleted"_s + byOther;
        QTest::newRow("a deleted topic deleted, other program as nobody")
            << true << u"Keyboard Shortcuts"_s << u"delete topic"_s << QString()
            << QStringList{u"delete-topic"_s, u"topic10"_s} << shortcuts + u"deleted"_s + byOther;
        QTest::newRow("beside a moved topic")
            << false << u"Keyboard Shortcuts"_s << u"insert topic after"_s << u"Mine"_s
            << QStringList{u"move"_s, u"Keyboard Shortcuts"_s, u"Getting Started"_s}
            << shortcuts + u"moved to the chapter \"Getting Started\""_s + byOther;
        QTest::newRow("beside a retitled topic")
            << false << u"Keyboard Shortcuts"_s << u"insert topic after"_s << u"Mine"_s
            << QStringList{u"retitle-topic"_s, u"topic10"_s, u"Shortcuts"_s}
            << shortcuts + u"retitled \"Shortcuts\""_s + byOther;
        QTest::newRow("a moved subchapter renamed")
            << false << u"Budgets"_s << u"chapter properties"_s << u"Mine"_s
            << QStringList{u"move"_s, u"Budgets"_s, u"Reference"_s}
            << u"Chapter \"Budgets\" has been moved to the chapter \"Reference\""_s + byOther;
    }
    void refusalsSayWhatAnotherProgramDid()
    {
        refusedAfterTheOtherProgram();
    }

    // Translator's chapter title is checked again under its change's lock:
    // a subchapter another program moved while the title dialog was open is
    // not retitled, nor one whose new title a sibling took meanwhile; the
    // refusal says what the other program did.
    void translatedChapterTitleCheckedAgain_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("step");
        QTest::addColumn<QString>("message");
        QTest::newRow("subchapter moved")
            << u"Haushalte"_s << QStringList{u"move"_s, u"Budgets"_s, u"Reference"_s}
            << u"Error! Title was not changed!\r\nChapter \"Budgets\" has been moved to the chapter \"Referenz\" by another "
               "program meanwhile!"_s;
        QTest::newRow("title taken")
            << u"Theirs"_s << QStringList{u"insert-topic-into"_s, u"Categories and Budgets"_s, u"Theirs"_s}
            << u"Chapter with same name already exists! Chapter can not be renamed!\r\nAnother program has added \"Theirs\" "
               "there meanwhile."_s;
    }
    void translatedChapterTitleCheckedAgain()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, step);
        QFETCH(QString, message);
        Shared shared(m_shared.fresh(), false);
        ScriptedDialogs &script = shared.fixture.script();
        const std::unique_ptr<translator::frmMain> translator = SharedPrograms::translatorOn(script, shared.fixture.projectFile());
        QVERIFY(translator);
        translator->EnsureTargetToC();
        translator->PopupNode = translator->findChild<TreeView *>(u"trvOther"_s)->node(u"sub2"_s);
        QVERIFY(translator->PopupNode);
        OtherProgram::Run other;
        QMap<QString, QByteArray> before;
        script.onForm([&](QDialog &form) {
            other = shared.other(QStringList{u"--do"_s} + step);
            before = shared.state();
            form.findChild<QLineEdit *>(u"txtTitle"_s)->setText(title);
            form.findChild<QPushButton *>(u"cmdOK"_s)->click();
        });
        CommandGuard::attempt([&translator] { translator->mnuChapterProperties_Click(); });

        QCOMPARE(other.exitCode, 0);
        QCOMPARE(script.messages(), QStringList{message + Unchanged});
        QCOMPARE(shared.state(), before);
    }

    // An import that another program's Unlock took the lock from while the
    // import dialog was open is refused, saying so.
    void importSaysTheProjectWasUnlocked()
    {
        Shared shared(m_shared.fresh(), false);
        const QString package = shared.beside(u"package.zip"_s);
        shared.exportTo(package, [] {});
        QVERIFY(!shared.window.CurrentProject.GetLockID().isEmpty());
        QTemporaryDir extracted;
        QVERIFY(ZipArchive(package).extract(extracted.path(), ZipArchive::Overwrite::Replace));
        const QString copy = extracted.filePath(u"Sample.vlp"_s);
        QVERIFY(QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner));
        ScriptedDialogs &script = shared.fixture.script();
        script.clear();
        OtherProgram::Run other;
        script.chooseOpenFile(copy);
        script.onForm([&](QDialog &form) {
            other = shared.other({u"--do"_s, u"unlock"_s});
            auto *languages = form.findChild<QComboBox *>(u"cmbLangs"_s);
            languages->setCurrentIndex(languages->findText(u"German (de)"_s));
            form.findChild<QPushButton *>(u"cmdImport"_s)->click();
        });
        CommandGuard::attempt([&shared] { shared.window.ShowImport(); });

        QCOMPARE(other.exitCode, 0);
        QCOMPARE(script.messages(),
                 QStringList{u"The project has been unlocked by another program meanwhile! It is not possible to "
                             "import language from selected project!"_s
                             + Unchanged});
        QVERIFY(lockOf(shared.fixture.projectFile()).isEmpty());
    }

    // A topic's new title is decided from the chapter file at the save:
    // Author's title from the page, Translator's from its title dialog. A
    // title another program freed is taken; one it gave a topic beside this
    // one meanwhile is refused saying what happened, also once the window
    // followed the change (an untranslated topic counts with its English
    // title, as the tree shows it).
    void topicTitleDecidedFromTheFile_data()
    {
        QTest::addColumn<bool>("translator");
        QTest::addColumn<bool>("untranslated"); // topic11 without its German title
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("step");
        QTest::addColumn<bool>("beforeTitle"); // the step before the title is given, else before the save
        QTest::addColumn<bool>("followed");    // the window followed the step before the save
        QTest::addColumn<QString>("reason");   // "": the save is made
        const QStringList reports{u"retitle-topic"_s, u"topic11"_s, u"Reports"_s};
        const QStringList theirs{u"insert-topic"_s, u"topic10"_s, u"Theirs"_s};
        const QString added = u"Another program has added \"Theirs\" there meanwhile."_s;
        QTest::newRow("Author, title freed") << false << false << u"Printing Reports"_s << reports << false << false
                                             << QString();
        QTest::newRow("Author, a topic added beside it") << false << false << u"Theirs"_s << theirs << false << false << added;
        QTest::newRow("Translator, title freed") << true << true << u"Printing Reports"_s << reports << true << false
                                                 << QString();
        QTest::newRow("Translator, a topic added beside it")
            << true << false << u"Theirs"_s << theirs << false << false << added;
        QTest::newRow("Translator, a topic added beside it, followed")
            << true << false << u"Theirs"_s << theirs << false << true << added;
        QTest::newRow("Translator, a topic beside it retitled in place, followed")
            << true << true << u"Theirs"_s << QStringList{u"retitle-topic"_s, u"topic11"_s, u"Theirs"_s} << false << true
            << u"Another program has retitled \"Printing Reports\" \"Theirs\" meanwhile."_s;
    }
    void topicTitleDecidedFromTheFile()
    {
        QFETCH(bool, translator);
        QFETCH(bool, untranslated);
        QFETCH(QString, title);
        QFETCH(QStringList, step);
        QFETCH(bool, beforeTitle);
        QFETCH(bool, followed);
        QFETCH(QString, reason);
        Shared shared(m_shared.fresh(), false);
        if (untranslated) {
            const QString file = shared.fixture.projectFolder() + u"chapter3.xml"_s;
            QString text = TestSupport::readUtf16(file);
            text.remove(QRegularExpression(u"<title lang=\"de\"[^>]*>Printing Reports</title>"_s));
            QVERIFY(TestSupport::writeAll(file, QByteArray("\xff\xfe", 2)
                                                    + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2)));
        }
        ScriptedDialogs &script = shared.fixture.script();
        std::unique_ptr<translator::frmMain> other;
        const auto step_ = [&] {
            QCOMPARE(shared.other(QStringList{u"--do"_s} + step).exitCode, 0);
        };
        if (translator) {
            other = SharedPrograms::translatorOn(script, shared.fixture.projectFile());
            QVERIFY(other);
            other->EnsureTargetToC();
            QVERIFY(SharedPrograms::openTopic(*other, u"topic10"_s));
            if (beforeTitle)
                step_();
            script.onForm([title](QDialog &form) {
                form.findChild<QLineEdit *>(u"txtTitle"_s)->setText(title);
                form.findChild<QPushButton *>(u"cmdOK"_s)->click();
            });
            other->mnuTopicProperties_Click();
            QCOMPARE(script.messages(), QStringList());
        } else {
            QVERIFY(SharedPrograms::openTopic(shared.window, u"topic10"_s));
            HtmlNode *heading = shared.window.dEdit->document().body()->firstChild();
            heading->firstChild()->setNodeValue(title);
            QVERIFY(QTest::qWaitFor([&shared] { return shared.window.dEdit->isChanged(); }, TestSupport::WaitLimit));
        }
        if (!beforeTitle)
            step_();
        if (followed)
            other->FollowFiles();
        const auto before = shared.state();
        script.clear();
        bool saved = false;
        CommandGuard::attempt([&] { saved = other ? other->SaveTopic({}) : shared.window.mnuSave_Click(); });

        QCOMPARE(saved, reason.isEmpty());
        const QString taken = translator ? u"Topic with same name already exists! Title was not changed!"_s
                                         : u"Topic with same name already exists! Topic may not be saved!"_s;
        QCOMPARE(script.messages(), reason.isEmpty() ? QStringList() : QStringList{taken + u"\r\n"_s + reason + Unchanged});
        if (!reason.isEmpty())
            QCOMPARE(shared.state(), before);
    }

    // Save (and Translator's Undo and Redo) are on only for a change: a
    // topic just opened has none.
    void saveOnAChangeOnly_data()
    {
        QTest::addColumn<bool>("translator");
        QTest::newRow("Author") << false;
        QTest::newRow("Translator") << true;
    }
    void saveOnAChangeOnly()
    {
        QFETCH(bool, translator);
        Shared shared(m_shared.fresh(), false);
        const auto on = [](QMainWindow &window, const char *item) {
            return window.findChild<QAction *>(QLatin1String(item))->isEnabled();
        };
        if (!translator) {
            QVERIFY(SharedPrograms::openTopic(shared.window, SharedPrograms::Topic));
            QVERIFY(!on(shared.window, "mnuSave"));
            QVERIFY(SharedPrograms::write(shared.window, SharedPrograms::EnglishStart, u"Changed."_s));
            WAIT_VERIFY(on(shared.window, "mnuSave"), TestSupport::WaitLimit);
            QVERIFY(shared.window.mnuSave_Click());
            QVERIFY(!on(shared.window, "mnuSave"));
            return;
        }
        const std::unique_ptr<translator::frmMain> other =
            SharedPrograms::translatorOn(shared.fixture.script(), shared.fixture.projectFile());
        QVERIFY(other);
        QVERIFY(SharedPrograms::openTopic(*other, SharedPrograms::Topic));
        for (const char *item : {"mnuSave", "mnuUndo", "mnuRedo"})
            QVERIFY2(!on(*other, item), item);
        QVERIFY(on(*other, "mnuCut"));
        QVERIFY(SharedPrograms::translate(*other, SharedPrograms::GermanStart, u"Geändert."_s));
        QVERIFY(on(*other, "mnuSave"));
        QVERIFY(other->SaveTopic({}));
        QVERIFY(!on(*other, "mnuSave"));
    }

    // After its own export the window keeps its tree as it was, expanded
    // chapters and all, and the open topic, now read-only.
    void ownExportKeepsTreeAndTopic()
    {
        Shared shared(m_shared.fresh(), false);
        QVERIFY(SharedPrograms::openTopic(shared.window, u"topic10"_s));
        TreeNode *reference = shared.fixture.named(u"Reference"_s);
        reference->setExpanded(true);
        shared.exportTo(shared.beside(u"mine.zip"_s), [] {});

        QVERIFY(!lockOf(shared.fixture.projectFile()).isEmpty());
        QCOMPARE(shared.fixture.named(u"Reference"_s), reference);
        QVERIFY(reference->isExpanded());
        QCOMPARE(shared.window.CurrentTopic.ID(), u"topic10"_s);
        QVERIFY(shared.window.dEdit->browseMode());
        QVERIFY(!shared.fixture.tree()->dragEnabled());
        QVERIFY(shared.fixture.script().messages().last().startsWith(Locked));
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

private:
    // A row of refusalColumns: the window's command, the other program's
    // step taken while its title dialog or question is open; the command
    // is refused with the message, and the files stay as the other
    // program left them.
    void refusedAfterTheOtherProgram()
    {
        QFETCH(bool, nobody);
        if (nobody && ::geteuid() != 0)
            QSKIP("Gives the project to nobody: needs root.");
        QFETCH(QString, node);
        QFETCH(QString, command);
        QFETCH(QString, title);
        QFETCH(QStringList, step);
        QFETCH(QString, message);
        Shared shared(m_shared.fresh(), nobody);
        OtherProgram::Run other;
        QMap<QString, QByteArray> before;
        const auto meanwhile = [&] {
            other = shared.other(QStringList{u"--do"_s} + step);
            before = shared.state();
        };
        const int nodes = shared.fixture.treeNodes();
        if (title.isEmpty())
            shared.fixture.script().answer(Dialogs::Yes, meanwhile);
        shared.onNode(node, commandNamed(command), title, meanwhile);

        QCOMPARE(other.exitCode, 0);
        QStringList messages = shared.fixture.script().messages();
        if (title.isEmpty())
            messages.removeFirst(); // the question
        QCOMPARE(messages, QStringList{message + Unchanged});
        QCOMPARE(shared.state(), before);
        QCOMPARE(shared.fixture.treeNodes(), nodes);
    }
};

QTEST_MAIN(tst_sharedcommands)
#include "tst_sharedcommands.moc"
