#include "common/TestSupport.h"
#include "platform/fs/FileAttributes.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/ui/TreeView.h"
#include "store/ChangeJournal.h"
#include "store/ProjectLock.h"
#include "store/cProject.h"
#include "store/mCommon.h"
#include "support/MainWindowFixture.h"

#include <QStandardPaths>
#include <QSysInfo>
#include <QtTest>
#include <unistd.h>

namespace {

const QString InUseQuestion = QStringLiteral(
    "Project is used by other application or has not been closed correctly. "
    "Are you sure, that project is not used by any application?");

// The question when this window holds the project.
QString inUseHere()
{
    return InUseQuestion + QStringLiteral("\r\n\r\nHeld by Author (process %1) on computer %2")
                               .arg(QCoreApplication::applicationPid())
                               .arg(QSysInfo::machineHostName());
}

const QString LockNotice = QStringLiteral(
    "Project has been exported and still is locked.\r\n\r\nSTAMP: 1.2.2024 10:00:00\r\nCOMMENT: For the German team"
    "\r\n\r\nTherefore, project is read-only.");

const QString UnlockQuestion = QStringLiteral(
    "Project lock properties:\r\n\r\nSTAMP: 1.2.2024 10:00:00\r\nCOMMENT: For the German team\r\n\r\n"
    "If you unlock project, it will be not possible to import languages from exported projects any longer."
    "\r\n\r\nAre you sure you want to unlock project?");

// The commands a project switches on, without and with an export lock.
const QStringList ProjectCommands{QStringLiteral("mnuOutput"), QStringLiteral("mnuVerify"),
                                  QStringLiteral("mnuBackup"), QStringLiteral("mnuExportImport")};

QString lockID(const QString &projectFile)
{
    cProject project;
    project.Load(projectFile);
    return project.GetLockID();
}

// A change cut short between two renames: the chapter file's old content
// aside (renamed, or kept under a second name by a link, as a change keeps
// it), its new one waiting in a work file. The new content.
QByteArray cutShortChange(const MainWindowFixture &fixture, bool linked = false)
{
    const QString chapter = fixture.projectFolder() + QStringLiteral("chapter1.xml");
    const auto utf16 = [](const QString &text) {
        return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    };
    const QByteArray text = TestSupport::readAll(chapter).replace(utf16(QStringLiteral(">Welcome to HomeLedger<")),
                                                                  utf16(QStringLiteral(">Welcome, new<")));
    const QString aside = fixture.projectFolder() + QStringLiteral(".chapter1.xml.Ef34Gh");
    [&] {
        QVERIFY(TestSupport::writeAll(fixture.projectFolder() + QStringLiteral(".chapter1.xml.Ab12Cd"), text));
        QVERIFY(linked ? ::link(QFile::encodeName(chapter).constData(), QFile::encodeName(aside).constData()) == 0
                       : QFile::rename(chapter, aside));
        QVERIFY(TestSupport::writeAll(ChangeJournal::pathFor(fixture.projectFile()),
                                      "Vellumor change journal 1\nchange\tImport of the language \"Deutsch\"\n"
                                      "file\tSample/chapter1.xml\tSample/.chapter1.xml.Ab12Cd\tSample/.chapter1.xml.Ef34Gh\n"));
    }();
    return text;
}

// Nothing of a finished change is left beside the project.
void checkNothingLeft(const MainWindowFixture &fixture)
{
    for (const QString &left : {fixture.projectFolder() + QStringLiteral(".chapter1.xml.Ab12Cd"),
                                fixture.projectFolder() + QStringLiteral(".chapter1.xml.Ef34Gh"),
                                ChangeJournal::pathFor(fixture.projectFile())})
        QVERIFY2(!QFile::exists(left), qPrintable(left));
}

} // namespace

// Opening, closing and unlocking projects: the in-use marker and the export lock.
class tst_mainprojects : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        Dialogs::setProgramTitle(QStringLiteral("Author"));
    }

    // The marker is set while the project is open and cleared by each way of closing it.
    void markerFollowsTheOpenProject_data()
    {
        QTest::addColumn<QString>("closing");
        QTest::newRow("New") << "mnuNew";
        QTest::newRow("File > Exit") << "mnuExit";
        QTest::newRow("closing the window") << "";
    }
    void markerFollowsTheOpenProject()
    {
        QFETCH(QString, closing);
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        QVERIFY(FileAttributes::isReadOnly(fixture.projectFile()));
        if (closing.isEmpty())
            QVERIFY(window.close());
        else
            fixture.item(closing)->trigger();
        QVERIFY(!FileAttributes::isReadOnly(fixture.projectFile()));
        QVERIFY(!window.ProjectIsOpen());
        QCOMPARE(fixture.treeNodes(), 0);
        QCOMPARE(mCommon::CurrentLanguage, QString());
        // A later close of the window leaves the file alone.
        FileAttributes::setReadOnly(fixture.projectFile());
        window.close();
        QVERIFY(FileAttributes::isReadOnly(fixture.projectFile()));
        QCOMPARE(fixture.script().messages(), QStringList());
    }

    // A marked file asks first: No changes nothing, Yes opens it again.
    void markedFileAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(Dialogs::No);
        QTest::newRow("Yes") << int(Dialogs::Yes);
    }
    void markedFileAsks()
    {
        QFETCH(int, answer);
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        fixture.tree()->setCurrentItem(fixture.tree()->topLevelItem(0));
        fixture.script().chooseOpenFile(fixture.projectFile()).answer(answer);
        fixture.item(QStringLiteral("mnuOpen"))->trigger();
        QCOMPARE(fixture.script().messages(), QStringList{inUseHere()});
        QCOMPARE(fixture.script().shown().last().style, int(Dialogs::YesNo | Dialogs::Exclamation | Dialogs::DefaultButton2));
        QVERIFY(window.ProjectIsOpen());
        QVERIFY(FileAttributes::isReadOnly(fixture.projectFile()));
        // No keeps the tree as it was; Yes builds it anew.
        QCOMPARE(fixture.tree()->currentItem() == fixture.tree()->topLevelItem(0), answer == Dialogs::No);
    }

    // A project marked by a program that ended without closing it opens after Yes.
    void leftMarkedOpensAfterYes()
    {
        MainWindowFixture fixture;
        FileAttributes::setReadOnly(fixture.projectFile());
        fixture.script().answer(Dialogs::Yes);
        author::frmMain &window = fixture.start({fixture.projectFile()});
        QCOMPARE(fixture.script().messages(), QStringList{InUseQuestion});
        QVERIFY(window.ProjectIsOpen());
        QVERIFY(fixture.treeNodes() > 1);
    }

    // A project left marked by a holder that has ended (its slot of the live
    // file is free), whatever process number it names and on whichever
    // computer, is taken over with a note instead of the question, and held
    // by this one. An entry an earlier version wrote holds no slot: nobody
    // can tell, so the question names it, and Yes takes the project over.
    void leftByEndedHolderTakenOver_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("asked");
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        QTest::newRow("its process number now another process's")
            << "slot\t1\t1\t" + host + "\tAuthor\t\n"
            << QStringLiteral("Project was left open by Author (process 1) on computer %1, which has ended. "
                              "The project is taken over.")
                   .arg(QSysInfo::machineHostName())
            << false;
        QTest::newRow("on another computer")
            << QByteArray("slot\t3\t4711\telsewhere.example\tTranslator\t\n")
            << QStringLiteral("Project was left open by Translator (process 4711) on computer elsewhere.example, which "
                              "has ended. The project is taken over.")
            << false;
        QTest::newRow("written by an earlier version")
            << "holder\t1\t" + host + "\tAuthor\t\n"
            << InUseQuestion + QStringLiteral("\r\n\r\nHeld by Author (process 1) on computer %1").arg(QSysInfo::machineHostName())
            << true;
    }
    void leftByEndedHolderTakenOver()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, told);
        QFETCH(bool, asked);
        MainWindowFixture fixture;
        QVERIFY(TestSupport::writeAll(ProjectLock::pathFor(fixture.projectFile()), "writebits\t220\n" + entry));
        FileAttributes::setReadOnly(fixture.projectFile());
        if (asked)
            fixture.script().answer(Dialogs::Yes);
        author::frmMain &window = fixture.start({fixture.projectFile()});
        QCOMPARE(fixture.script().messages(), QStringList{told});
        QVERIFY(window.ProjectIsOpen());
        const ProjectLock::Holders holders = ProjectLock::holdersOf(fixture.projectFile());
        QCOMPARE(holders.live.size(), 1);
        QVERIFY(holders.self());
        QVERIFY(holders.ended.isEmpty() && holders.unjudged.isEmpty());
        // Closing gives back the write bits the first marker took.
        QVERIFY(window.close());
        QCOMPARE(QFile::permissions(fixture.projectFile()) & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther),
                 QFile::WriteOwner | QFile::WriteGroup);
        QVERIFY(!QFile::exists(ProjectLock::pathFor(fixture.projectFile())));
        QVERIFY(!QFile::exists(ProjectLock::livePathFor(fixture.projectFile())));
    }

    // A change cut short between two renames: the open finishes it, says so,
    // and shows the project as the change left it.
    void interruptedChangeFinishedOnOpen()
    {
        MainWindowFixture fixture;
        const QByteArray text = cutShortChange(fixture);
        author::frmMain &window = fixture.start({fixture.projectFile()});
        QCOMPARE(fixture.script().messages(),
                 QStringList{QStringLiteral("The last change of the project (Import of the language \"Deutsch\") was "
                                            "interrupted before it was complete. It has been finished now.")});
        QVERIFY(window.ProjectIsOpen());
        QCOMPARE(TestSupport::readAll(fixture.projectFolder() + QStringLiteral("chapter1.xml")), text);
        checkNothingLeft(fixture);
        QVERIFY(fixture.named(QStringLiteral("Welcome, new")));
    }

    // A change another program left cut short while this window holds the
    // project, its old chapter file kept under a second name as a change
    // keeps it: the window's next look at the files finishes it, and so
    // does the next write of this program. The user is told once, and the
    // window shows the files as the change left them, though this program
    // put them in place.
    void interruptedChangeFinishedWhileOpen_data()
    {
        QTest::addColumn<bool>("byWrite");
        QTest::newRow("by the window's look at the files") << false;
        QTest::newRow("by a write") << true;
    }
    void interruptedChangeFinishedWhileOpen()
    {
        QFETCH(bool, byWrite);
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        QVERIFY(window.ProjectIsOpen());
        QVERIFY(!fixture.named(QStringLiteral("Welcome, new")));
        fixture.script().clear();
        const QByteArray text = cutShortChange(fixture, true);
        if (byWrite) {
            cProject project;
            QVERIFY(project.Load(fixture.projectFile()));
            project.getNewAnchorID();
        }
        window.FollowFiles();
        const QStringList told{QStringLiteral("An earlier change of the project (Import of the language \"Deutsch\") was "
                                              "interrupted: the program that made it ended before it was complete. It was "
                                              "finished now.")};
        QCOMPARE(fixture.script().messages(), told);
        QCOMPARE(TestSupport::readAll(fixture.projectFolder() + QStringLiteral("chapter1.xml")), text);
        checkNothingLeft(fixture);
        QVERIFY(fixture.named(QStringLiteral("Welcome, new")));
        window.FollowFiles();
        QCOMPARE(fixture.script().messages(), told);
    }

    void openDialog()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start();
        fixture.item(QStringLiteral("mnuOpen"))->trigger();
        QCOMPARE(fixture.script().shown().size(), 1);
        QCOMPARE(fixture.script().shown().first().kind, ScriptedDialogs::Kind::OpenFile);
        QCOMPARE(fixture.script().shown().first().text,
                 QStringLiteral("Vellumor project files (*.vlp)|*.vlp|All files (*.*)|*.*"));
        QVERIFY(!window.ProjectIsOpen());
        fixture.script().chooseOpenFile(fixture.projectFile());
        fixture.button(QStringLiteral("tlbCommon"), QStringLiteral("Open"))->trigger();
        QVERIFY(window.ProjectIsOpen());
        QCOMPARE(fixture.script().messages(), QStringList());
    }

    // The open project's state: caption, tree, commands as the lock allows, drag.
    void openShowsTheProject_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::newRow("without a lock") << false;
        QTest::newRow("with an export lock") << true;
    }
    void openShowsTheProject()
    {
        QFETCH(bool, locked);
        MainWindowFixture fixture;
        if (locked)
            fixture.lockProject(QStringLiteral("lock1"), QStringLiteral("1.2.2024 10:00:00"),
                                QStringLiteral("For the German team"));
        author::frmMain &window = fixture.start({fixture.projectFile()});
        QCOMPARE(fixture.script().messages(), locked ? QStringList{LockNotice} : QStringList());
        if (locked)
            QCOMPARE(fixture.script().shown().first().style, int(Dialogs::Exclamation));
        QCOMPARE(fixture.tree()->dragEnabled(), !locked);
        QCOMPARE(fixture.tree()->topLevelItem(0)->text(0), QStringLiteral("HomeLedger Help"));
        for (const QString &command : ProjectCommands)
            QVERIFY2(fixture.available(command), qPrintable(command));
        for (const QString &command : {QStringLiteral("mnuExport"), QStringLiteral("mnuNewLanguage"),
                                       QStringLiteral("mnuContextHelp")})
            QCOMPARE(fixture.available(command), !locked);
        for (const QString &command : {QStringLiteral("mnuImport"), QStringLiteral("mnuUnlock")})
            QCOMPARE(fixture.available(command), locked);
        QCOMPARE(window.dEdit->baseUrl(), window.CurrentProject.GetProjectFolder());
        // No topic is shown after an open: the editor holds an empty page.
        QVERIFY(window.dEdit->document().body()->innerHTML().isEmpty());
        QVERIFY(!window.CurrentTopic.TreeNode());
    }

    void unlock_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(Dialogs::No);
        QTest::newRow("Yes") << int(Dialogs::Yes);
    }
    // Yes removes the lock and reopens the project without notice or in-use question.
    void unlock()
    {
        QFETCH(int, answer);
        MainWindowFixture fixture;
        fixture.lockProject(QStringLiteral("lock1"), QStringLiteral("1.2.2024 10:00:00"),
                            QStringLiteral("For the German team"));
        author::frmMain &window = fixture.start({fixture.projectFile()});
        fixture.script().clear();
        fixture.script().answer(answer);
        fixture.item(QStringLiteral("mnuUnlock"))->trigger();
        QCOMPARE(fixture.script().messages(), QStringList{UnlockQuestion});
        QCOMPARE(fixture.script().shown().first().style, int(Dialogs::YesNo | Dialogs::Exclamation | Dialogs::DefaultButton2));
        const bool unlocked = answer == Dialogs::Yes;
        QCOMPARE(lockID(fixture.projectFile()).isEmpty(), unlocked);
        QVERIFY(window.ProjectIsOpen());
        QVERIFY(FileAttributes::isReadOnly(fixture.projectFile()));
        QCOMPARE(fixture.tree()->dragEnabled(), unlocked);
        QCOMPARE(fixture.available(QStringLiteral("mnuExport")), unlocked);
        QCOMPARE(fixture.available(QStringLiteral("mnuUnlock")), !unlocked);
        QVERIFY(fixture.treeNodes() > 1);
    }

    // An error a store call raises inside a command reaches the user with its
    // number and text, and the program goes on.
    void errorOfACommandIsShown()
    {
        MainWindowFixture fixture;
        fixture.lockProject(QStringLiteral("lock1"), QStringLiteral("1.2.2024 10:00:00"),
                            QStringLiteral("For the German team"));
        author::frmMain &window = fixture.start({fixture.projectFile()});
        fixture.script().clear();
        QVERIFY(QFile::remove(fixture.projectFile()));
        // The lock is read from the file before the question names it.
        fixture.item(QStringLiteral("mnuUnlock"))->trigger();
        QCOMPARE(fixture.script().messages(),
                 QStringList{QStringLiteral("Run-time error '75':\r\n\r\nFile not found: ") + fixture.projectFile()});
        QCOMPARE(fixture.script().shown().last().style, int(Dialogs::OKOnly | Dialogs::Critical));
        QVERIFY(window.ProjectIsOpen());
    }

    // Without a lock, Unlock does nothing.
    void unlockWithoutLock()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        window.UnlockProject();
        QCOMPARE(fixture.script().messages(), QStringList());
        QVERIFY(window.ProjectIsOpen());
    }

    // A project file that does not load, or a book that does not parse, leaves
    // no project open, the marker cleared and every project command off.
    void failedOpens_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("project file not valid") << "Sample.vlp" << QByteArray("<project>") << QString();
        QTest::newRow("chapter file does not parse") << "Sample/chapter2.xml" << QByteArray("<chapter id=\"c\"><title")
                                                     << QString();
        // A well-formed chapter whose topic lacks what the tree needs.
        QTest::newRow("topic without identifier")
            << "Sample/chapter2.xml"
            << QByteArray("<chapter><title lang=\"en\">C</title><topic><title lang=\"en\">T</title></topic></chapter>")
            << QStringLiteral("Book can not be read! The project can not be opened.\r\n\r\n\"chapter2.xml\", line 1, column 43: "
                              "Attribute \"id\" not found in element \"topic\"");
        // Two topics with one identifier: the tree could show only one of them.
        QTest::newRow("topic identifier given twice")
            << "Sample/chapter2.xml"
            << QByteArray("<chapter><title lang=\"en\">C</title><topic id=\"topic91\"><title lang=\"en\" state=\"\">T</title></topic>"
                          "<topic id=\"topic91\"><title lang=\"en\" state=\"\">U</title></topic></chapter>")
            << QStringLiteral("Book can not be read! The project can not be opened.\r\n\r\n\"chapter2.xml\", line 1, column 119: "
                              "Duplicate identifier \"topic91\" in element \"topic\"");
    }
    void failedOpens()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        QVERIFY(window.ProjectIsOpen());
        QVERIFY(TestSupport::writeAll(QFileInfo(fixture.projectFile()).dir().filePath(file), content));
        FileAttributes::setNormal(fixture.projectFile());
        window.OpenProject(fixture.projectFile());
        QCOMPARE(fixture.script().messages().size(), 1);
        if (!message.isEmpty())
            QCOMPARE(fixture.script().messages().first(), message);
        QVERIFY(!window.ProjectIsOpen());
        QVERIFY(!FileAttributes::isReadOnly(fixture.projectFile()));
        QCOMPARE(window.windowTitle(), QStringLiteral("Vellumor Author"));
        QCOMPARE(fixture.treeNodes(), 0);
        QCOMPARE(mCommon::CurrentLanguage, QString());
        QVERIFY(window.dEdit->browseMode());
        QVERIFY(window.dEdit->document().body()->innerHTML().contains(QStringLiteral("Open or create project")));
        for (const QString &command : ProjectCommands + QStringList{QStringLiteral("mnuExport"),
                                                                     QStringLiteral("mnuNewLanguage"),
                                                                     QStringLiteral("mnuContextHelp")})
            QVERIFY2(!fixture.available(command), qPrintable(command));
        QVERIFY(fixture.available(QStringLiteral("mnuNew")));
        QVERIFY(fixture.available(QStringLiteral("mnuOpen")));
        // Closing afterwards leaves the file alone.
        FileAttributes::setReadOnly(fixture.projectFile());
        window.close();
        QVERIFY(FileAttributes::isReadOnly(fixture.projectFile()));
    }

    void missingFileKeepsTheOpenProject()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        window.OpenProject(fixture.projectFile() + QStringLiteral(".missing"));
        QCOMPARE(fixture.script().messages(),
                 QStringList{QStringLiteral("File does not exist!\r\n") + fixture.projectFile() + QStringLiteral(".missing")});
        QVERIFY(window.ProjectIsOpen());
        QVERIFY(FileAttributes::isReadOnly(fixture.projectFile()));
        window.OpenProject(QString());
        QCOMPARE(fixture.script().messages().size(), 1);
        QVERIFY(window.ProjectIsOpen());
    }
};

QTEST_MAIN(tst_mainprojects)
#include "tst_mainprojects.moc"
