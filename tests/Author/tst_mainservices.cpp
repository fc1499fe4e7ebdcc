// The project services of Author's Tools menu: each launcher over the open
// project, the save question first where the command asks it.
#include "common/FullDisk.h"
#include "common/ProjectFiles.h"
#include "common/TestSupport.h"
#include "platform/fs/FileAttributes.h"
#include "platform/ui/TreeView.h"
#include "platform/zip/ZipArchive.h"
#include "store/cProject.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The message texts compared below, including their wording as shown by the program.
const QString ExportFailed = QStringLiteral("Error! Export was not successfull!");
const QString Exported = QStringLiteral("Export was successfull!");
const QString LockPrompt = QStringLiteral("Project will be locked now. As long as project stays locked, it is possible to "
                                          "import languages to it. You may add comment to lock now.");

// Every file beside and below the project file but the lock of the window
// that holds the project open.
QMap<QString, QByteArray> projectState(const MainWindowFixture &fixture)
{
    // The snapshot is taken from the folder above the project folder, so it holds the project file
    // and everything below it.
    QMap<QString, QByteArray> state = ProjectFiles::snapshot(fixture.projectFolder() + QStringLiteral(".."));
    // These files are left out because they are tied to the open window rather than the project,
    // and would make two snapshots differ.
    state.remove(QStringLiteral(".Sample.vlp.lock"));
    state.remove(QStringLiteral(".Sample.vlp.live"));
    return state;
}

} // namespace

// Tests each launcher in the Tools menu and Export over an open copy of the sample, checking
// dialogs, answers and the files on disk.
class tst_mainservices : public QObject
{
    Q_OBJECT

    static QStringList listed(QDialog &form)
    {
        // Collects the texts of the lstExisting list in their order, so a test can compare the
        // whole list.
        QStringList texts;
        auto *list = form.findChild<QListWidget *>(QStringLiteral("lstExisting"));
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        Dialogs::setProgramTitle(QStringLiteral("Author"));
    }

    void launcherOverOpenProject_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("asksToSave");
        QTest::addColumn<bool>("locked");
        QTest::addRow("Verify") << QStringLiteral("mnuVerify") << QStringLiteral("frmVerify")
                                << QStringLiteral("Verification Results") << true << false;
        QTest::addRow("Add New Language") << QStringLiteral("mnuNewLanguage") << QStringLiteral("frmNewLanguage")
                                          << QStringLiteral("Add New Language") << false << false;
        QTest::addRow("Backup") << QStringLiteral("mnuBackup") << QStringLiteral("frmBackup") << QStringLiteral("Backup")
                                << true << false;
        // Import's row locks the project first, since Import is offered over a locked project, as
        // exportsProject shows after an export.
        QTest::addRow("Import Language") << QStringLiteral("mnuImport") << QStringLiteral("frmImport")
                                         << QStringLiteral("Import Language") << true << true;
    }

    // The dialog opens over the open project; with a changed topic the
    // save question comes first where the command asks it (Cancel opens
    // nothing), Add New Language asks none.
    void launcherOverOpenProject()
    {
        QFETCH(QString, item);
        QFETCH(QString, form);
        QFETCH(QString, caption);
        QFETCH(bool, asksToSave);
        QFETCH(bool, locked);
        MainWindowFixture fixture;
        // The lock is written before the window opens the project.
        if (locked)
            fixture.lockProject(QStringLiteral("RAD1"), QStringLiteral("stamp"), QString());
        author::frmMain &window = fixture.start({fixture.projectFile()});
        // Messages from opening the project would otherwise be counted as shown by the launcher.
        fixture.script().clear();
        QVERIFY(fixture.available(item));
        fixture.item(item)->trigger();
        // For a form, the recorded text is the form's object name and the caption its window
        // title.
        QCOMPARE(fixture.script().shown().first().text, form);
        QCOMPARE(fixture.script().shown().first().caption, caption);

        fixture.script().clear();
        // A current topic that is marked changed is what makes the save question appear.
        window.CurrentTopic.setTreeNode(fixture.firstTopic());
        window.TopicChanged = true;
        if (asksToSave)
            fixture.script().answer(Dialogs::Cancel);
        fixture.item(item)->trigger();
        // With a save question, the question is the first thing shown; without one, the form opens
        // at once.
        QCOMPARE(fixture.script().shown().first().kind,
                 asksToSave ? ScriptedDialogs::Kind::Message : ScriptedDialogs::Kind::Form);
        if (asksToSave)
            QCOMPARE(fixture.script().shown().size(), 1);
        // Every queued answer was used, so the Cancel answer was used by the question.
        QCOMPARE(fixture.script().pending(), 0);
    }

    // Backup on a copy of the sample: the archive holds the project's files.
    void backsUpProject()
    {
        MainWindowFixture fixture;
        fixture.start({fixture.projectFile()});
        // The archive is written beside the project file, outside the project folder.
        const QString archive = fixture.projectFolder() + QStringLiteral("../backup.zip");
        // The scripted save dialog returns this path to the Backup command.
        fixture.script().chooseSaveFile(archive);
        fixture.item(QStringLiteral("mnuBackup"))->trigger();
        QCOMPARE(fixture.script().messages(), QStringList{QStringLiteral("Backup was successfully created!")});
        QList<ZipEntry> entries;
        QVERIFY(ZipArchive(archive).list(entries));
        QStringList names;
        for (const ZipEntry &entry : entries)
            names << entry.name;
        // Entry names are relative to the folder holding the project file, so the project file
        // sits at the root and its files under Sample/.
        for (const QString &name : {QStringLiteral("Sample.vlp"), QStringLiteral("Sample/book.xml"),
                                    QStringLiteral("Sample/helpcontextid.xml"), QStringLiteral("Sample/img/de/main_window.png")})
            QVERIFY2(names.contains(name), qPrintable(name));
    }

    // Add New Language on a copy of the sample: the project's languages
    // listed, French added to the project file and the chapter files.
    void addsLanguageToOpenProject()
    {
        MainWindowFixture fixture;
        fixture.start({fixture.projectFile()});
        QStringList existing;
        // The handler reads the listed languages before the addition changes them.
        fixture.script().onForm([&](QDialog &form) {
            existing = listed(form);
            auto *combo = form.findChild<QComboBox *>(QStringLiteral("cmbLangs"));
            const int index = combo->findText(QStringLiteral("French"));
            QVERIFY(index >= 0);
            combo->setCurrentIndex(index);
            // setCurrentIndex does not emit activated, which Qt emits only for a user's choice, so
            // it is emitted here by hand.
            emit combo->activated(index);
            // Queued before the click, because Add asks for confirmation while the form is shown.
            fixture.script().answer(Dialogs::Yes);
            form.findChild<QPushButton *>(QStringLiteral("cmdAdd"))->click();
        });
        fixture.item(QStringLiteral("mnuNewLanguage"))->trigger();
        QCOMPARE(existing, (QStringList{QStringLiteral("English (en)"), QStringLiteral("German (de)")}));
        QCOMPARE(fixture.script().messages(),
                 QStringList{QStringLiteral("You are going to add French language to the book. Are you sure?")});
        cProject reopened;
        // A fresh load from disk shows the language was saved, not only held by the window.
        QVERIFY(reopened.Load(fixture.projectFile()));
        QCOMPARE(reopened.getLanguageName(QStringLiteral("fr")), QStringLiteral("French"));
        const QString text = ProjectFiles::utf16Text(fixture.projectFolder() + QStringLiteral("chapter1.xml"));
        // Topics in the chapter files get an empty French block.
        QVERIFY(text.contains(QStringLiteral("<onelang lang=\"fr\"></onelang></topic>")));
    }

    // Export on a copy of the sample without identifiers: the lock with the
    // comment, every main-language block numbered, the package holding the
    // project's files as they are now, the window showing the project locked.
    void exportsProject()
    {
        MainWindowFixture fixture;
        // With the identifiers removed, any numbering found later must have come from this export.
        QVERIFY(ProjectFiles::removeTransIds(fixture.projectFolder()));
        fixture.start({fixture.projectFile()});
        const QString package = fixture.projectFolder() + QStringLiteral("../package.zip");
        // The answers are used in order: Yes to the question, the typed lock comment, then the
        // package path for the save dialog.
        fixture.script().answer(Dialogs::Yes).type(QStringLiteral("for the German team")).chooseSaveFile(package);
        QVERIFY(fixture.available(QStringLiteral("mnuExport")));
        fixture.item(QStringLiteral("mnuExport"))->trigger();
        QVERIFY(fixture.script().messages().contains(Exported));
        QCOMPARE(fixture.script().pending(), 0);
        // The lock prompt is the third dialog shown, after two earlier ones.
        QCOMPARE(fixture.script().shown().at(2).text, LockPrompt);
        QCOMPARE(fixture.script().shown().at(2).caption, QStringLiteral("Lock Comment"));

        cProject project;
        QVERIFY(project.Load(fixture.projectFile()));
        QVERIFY(project.GetLockID().size() >= 8);
        QCOMPARE(project.GetLockDescription(), QStringLiteral("for the German team"));
        const QString chapter = ProjectFiles::utf16Text(fixture.projectFolder() + QStringLiteral("chapter1.xml"));
        // Only main-language blocks are numbered: English index blocks get a transid, German ones
        // none.
        QVERIFY(chapter.contains(QStringLiteral("<onelang lang=\"en\"><index transid=\"1trans\"><primary>")));
        QVERIFY(!chapter.contains(QStringLiteral("<onelang lang=\"de\"><index transid=")));

        ZipArchive archive(package);
        QList<ZipEntry> entries;
        QVERIFY(archive.list(entries));
        // Taken after the export, so it holds the files as the package should have them, the
        // package itself included.
        const auto files = ProjectFiles::snapshot(fixture.projectFolder() + QStringLiteral(".."));
        QStringList names;
        for (const ZipEntry &entry : entries)
            names << entry.name;
        QStringList expected = files.keys();
        expected.removeAll(QStringLiteral("package.zip"));
        // The locks of the open project are no files of the project.
        expected.removeAll(QStringLiteral(".Sample.vlp.lock"));
        expected.removeAll(QStringLiteral(".Sample.vlp.live"));
        // Snapshot keys come sorted out of the map, so the entry names are sorted to compare the
        // lists.
        names.sort();
        QCOMPARE(names, expected);
        QTemporaryDir extracted;
        // Extracting into an empty folder with overwriting refused, then comparing each entry byte
        // for byte with the file on disk.
        QVERIFY(archive.extract(extracted.path(), ZipArchive::Overwrite::Refuse));
        for (const QString &name : std::as_const(names))
            QCOMPARE(TestSupport::readAll(extracted.filePath(name)), files.value(name));

        // The project stays open and now counts as locked: Import is offered and Export is not.
        QVERIFY(fixture.window().ProjectIsOpen());
        QVERIFY(fixture.available(QStringLiteral("mnuImport")));
        QVERIFY(!fixture.available(QStringLiteral("mnuExport")));
    }

    // An exported project, unlocked and exported again: no chapter file is
    // rewritten, only the lock is written.
    void numberedProjectRewritesNoChapterFile()
    {
        MainWindowFixture fixture;
        fixture.start({fixture.projectFile()});
        const QString package = fixture.projectFolder() + QStringLiteral("../package.zip");
        // The first export numbers the blocks and locks the project; the following Yes answers the
        // unlock question.
        fixture.script().answer(Dialogs::Yes).type(QString()).chooseSaveFile(package);
        fixture.window().ShowExport();
        fixture.script().answer(Dialogs::Yes);
        fixture.window().UnlockProject();
        // Only the project folder is captured, so the project file beside it, which holds the
        // lock, may change.
        const auto before = ProjectFiles::snapshot(fixture.projectFolder());
        fixture.script().clear();
        fixture.script().answer(Dialogs::Yes).type(QString()).chooseSaveFile(package);
        fixture.window().ShowExport();
        QVERIFY(fixture.script().messages().contains(Exported));
        // The second export finds every block numbered already, and no chapter file changes.
        QCOMPARE(ProjectFiles::snapshot(fixture.projectFolder()), before);
    }

    // Cancel in the save dialog, or a package that cannot be written: the
    // failure told once (by the archive dialog when it failed there), and
    // the project as it was, neither locked nor numbered, so that it can be
    // exported again.
    void packageNotWritten_data()
    {
        QTest::addColumn<bool>("cancelled");
        // The message must begin with this heading.
        QTest::addColumn<QString>("told"); // the failure's heading
        QTest::newRow("save dialog cancelled") << true << ExportFailed;
        QTest::newRow("package cannot be written") << false << QStringLiteral("Error! Backup was not created!");
    }
    void packageNotWritten()
    {
        QFETCH(bool, cancelled);
        QFETCH(QString, told);
        MainWindowFixture fixture;
        QVERIFY(ProjectFiles::removeTransIds(fixture.projectFolder()));
        fixture.start({fixture.projectFile()});
        const auto before = projectState(fixture);
        fixture.script().answer(Dialogs::Yes).type(QString());
        // The cancel row queues no save path; the other row chooses a path inside a folder that
        // does not exist, so the package cannot be written.
        if (!cancelled)
            fixture.script().chooseSaveFile(fixture.projectFolder() + QStringLiteral("../missing/package.zip"));
        fixture.window().ShowExport();
        // Only the failure messages are kept, so any other message shown does not change the
        // count.
        const QStringList failed = fixture.script().messages().filter(QRegularExpression(u"^Error!"_s));
        QCOMPARE(failed.size(), 1);
        // The heading and the closing sentence are each separated from the rest by a blank line.
        QVERIFY2(failed.first().startsWith(told + QStringLiteral("\r\n\r\n"))
                     && failed.first().endsWith(QStringLiteral("\r\n\r\nNothing has been changed.")),
                 qPrintable(failed.first()));
        QVERIFY(!fixture.script().messages().contains(Exported));
        // Neither the lock nor the numbering is written, so the export can be run again.
        QCOMPARE(projectState(fixture), before);
        QVERIFY(fixture.available(QStringLiteral("mnuExport")));
        QVERIFY(!fixture.available(QStringLiteral("mnuImport")));
    }

    // A disk that refuses the export's writes: the message names the file
    // the user knows and the system's reason, and nothing has been changed.
    void fullDisk()
    {
        MainWindowFixture fixture;
        QVERIFY(ProjectFiles::removeTransIds(fixture.projectFolder()));
        fixture.start({fixture.projectFile()});
        const auto before = projectState(fixture);
        fixture.script().answer(Dialogs::Yes).type(QString());
        fixture.script().chooseSaveFile(fixture.projectFolder() + QStringLiteral("../package.zip"));
        {
            // The disk refuses writes only while this object lives, which covers just the export.
            const FullDisk full;
            fixture.window().ShowExport();
        }
        // The heading is escaped so that it is matched as plain text.
        const QStringList failed = fixture.script().messages().filter(QRegularExpression(u"^"_s + QRegularExpression::escape(ExportFailed)));
        QCOMPARE(failed.size(), 1);
        // The path must start with a slash, and the system's reason for the failed write must
        // follow it.
        QVERIFY2(QRegularExpression(u"\r\n\r\nCannot write /[^\r]+: No space left on device\r\n\r\nNothing has been changed\\.$"_s)
                     .match(failed.first())
                     .hasMatch(),
                 qPrintable(failed.first()));
        QVERIFY(!fixture.script().messages().contains(Exported));
        QCOMPARE(projectState(fixture), before);
        // No partial package is left where the user chose to write it.
        QVERIFY(!QFileInfo::exists(fixture.projectFolder() + QStringLiteral("../package.zip")));
    }

    void nothingWritten_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("message");
        QTest::addRow("locked") << QStringLiteral("lock") << QList<int>{}
                                << QStringLiteral("Project has been already exported and it is locked!");
        QTest::addRow("No to unfinished topics")
            << QString() << QList<int>{Dialogs::No}
            << QStringLiteral("English language includes 12 uncompleted topics! Export project anyway?");
        // Yes to the unfinished topics, then No to the missing images.
        QTest::addRow("No to missing images")
            << QStringLiteral("image") << QList<int>{Dialogs::Yes, Dialogs::No}
            << QStringLiteral("Images\n\n@FOLDER@img/en/main_window.png\r\n@FOLDER@img/en/main_window.png\r\n\nare missing in "
                              "English language! Export project anyway?");
    }

    // A locked project, or No to a question: every file as it was.
    void nothingWritten()
    {
        QFETCH(QString, change);
        QFETCH(QList<int>, answers);
        QFETCH(QString, message);
        MainWindowFixture fixture;
        if (change == QLatin1String("lock"))
            fixture.lockProject(QStringLiteral("RAD1"), QStringLiteral("stamp"), QString());
        else if (change == QLatin1String("image"))
            QVERIFY(QFile::remove(fixture.projectFolder() + QStringLiteral("img/en/main_window.png")));
        fixture.start({fixture.projectFile()});
        fixture.script().clear();
        // While the project is open its file is read-only; it is set normal before the snapshot
        // and again before the comparison, so both see it alike.
        FileAttributes::setNormal(fixture.projectFile());
        const auto before = projectState(fixture);
        for (int answer : answers)
            fixture.script().answer(answer);
        fixture.window().ShowExport();
        // The question looked for is at an index from the answer count: none gives 1, one gives 1,
        // two gives 2.
        QCOMPARE(fixture.script().shown().at(int(answers.size()) + (answers.isEmpty() ? 1 : 0)).text,
                 QString(message).replace(QStringLiteral("@FOLDER@"), fixture.projectFolder()));
        // All queued answers were used, so no question went unasked.
        QCOMPARE(fixture.script().pending(), 0);
        FileAttributes::setNormal(fixture.projectFile());
        // Every file is as it was, whichever question ended the export.
        QCOMPARE(projectState(fixture), before);
    }
};

// Creates the application and runs each private slot with its data rows.
QTEST_MAIN(tst_mainservices)
#include "tst_mainservices.moc"
