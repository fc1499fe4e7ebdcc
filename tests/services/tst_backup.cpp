/*
 * Drives the archive dialog through scripted dialogs: the save-file answer is scripted, the form
 * is shown modally, and the test checks what was shown, which messages came up, the archive
 * written and the progress bar. The rows run the same steps with the Author and the Translator
 * profile, which differ in captions and message texts. Failing and cancelled runs are checked to
 * leave an archive of the chosen name, the chosen folder and the project files as they were. The
 * last tests cover an empty list and a progress bar that is stepped past its maximum.
 */
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "platform/sys/ProgramProfile.h"
#include "platform/zip/ZipArchive.h"
#include "services/ArchiveList.h"
#include "services/frmBackup.h"
#include "store/cProject.h"
#include "support/MessageStyles.h"
#include "support/SampleCopy.h"

#include <QLabel>
#include <QProgressBar>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// An archive that cannot be listed yields a marker name, so a comparison fails and shows it rather
// than matching an empty list.
QStringList entryNames(const QString &archivePath)
{
    ZipArchive archive(archivePath);
    QList<ZipEntry> entries;
    if (!archive.list(entries))
        return {u"(unreadable)"_s};
    QStringList names;
    for (const ZipEntry &entry : entries)
        names << entry.name;
    return names;
}

// Any name but "Author" selects the Translator profile.
const ProgramProfile &profileNamed(const QString &program)
{
    return program == QLatin1String("Author") ? ProgramProfile::author() : ProgramProfile::translator();
}

} // namespace

// The archive dialog of both programs: the archive holds the list's files,
// each program tells its outcome in its own words, and whatever goes wrong
// leaves an archive of the chosen name as it was.
class tst_backup : public QObject
{
    Q_OBJECT
private slots:
    // Qt's test mode moves standard locations to test folders, so the runs don't touch the user's
    // real settings or data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void written_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("caption"); // set by the caller; "" for none
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("Author's backup") << u"Author"_s << QString() << QStringList{u"Backup was successfully created!"_s};
        QTest::newRow("Author's export: the caller tells") << u"Author"_s << u"Export"_s << QStringList();
        QTest::newRow("Translator's backup / export")
            << u"Translator"_s << QString() << QStringList{u"Backup / Export was successfull!"_s};
        QTest::newRow("Translator tells whatever the caption")
            << u"Translator"_s << u"Export"_s << QStringList{u"Backup / Export was successfull!"_s};
    }

    void written()
    {
        QFETCH(QString, program);
        QFETCH(QString, caption);
        QFETCH(QStringList, messages);
        SampleCopy sample;
        QVERIFY(sample.copied());
        cProject project;
        QVERIFY(project.Load(sample.projectFile()));
        const QString list = ArchiveList::ofProject(project);
        const QString archive = sample.root() + u"/backup"_s; // used as typed: no extension added
        // The save-file answer must be scripted before the form is shown, since the scripted
        // dialogs answer while the form runs.
        ScopedScriptedDialogs script;
        script.chooseSaveFile(archive);
        frmBackup form(profileNamed(program));
        form.Files(list);
        if (!caption.isEmpty())
            form.FormCaption(caption);
        QCOMPARE(script.showModal(form), int(QDialog::Accepted));
        // The first entry recorded is the form itself; message boxes come after it.
        QCOMPARE(script.shown().first().text, u"frmBackup"_s);
        // Without a caller's caption the form takes the profile's backup caption.
        QCOMPARE(script.shown().first().caption, caption.isEmpty() ? profileNamed(program).backupTexts.caption : caption);
        // The Author stays silent when the caller has set a caption, while the Translator always
        // tells its outcome.
        QCOMPARE(script.messages(), messages);
        if (!messages.isEmpty())
            QCOMPARE(messageStyle(script, 0), int(Dialogs::Exclamation));
        QStringList expected;
        // The entries must be exactly the expanded list, names and order alike.
        for (const ZipInput &input : ArchiveList::files(list))
            expected << input.name;
        QCOMPARE(entryNames(archive), expected);
        const auto *bar = form.findChild<QProgressBar *>(u"pbWork"_s);
        // The bar's maximum is the number of entries, and a finished run leaves it full.
        QCOMPARE(bar->maximum(), int(expected.size()));
        QCOMPARE(bar->value(), bar->maximum());
    }

    // A language folder without images yet is an entry of its own, so a
    // project restored from the backup has it.
    void emptyImageFolderRestored()
    {
        SampleCopy sample;
        QVERIFY(sample.copied());
        // The new language folder is empty, so only a folder entry can carry it into the archive.
        QVERIFY(QDir().mkpath(sample.file(u"img/fr"_s)));
        cProject project;
        QVERIFY(project.Load(sample.projectFile()));
        QTemporaryDir work;
        const QString archive = work.filePath(u"backup.zip"_s);
        ScopedScriptedDialogs script;
        script.chooseSaveFile(archive);
        frmBackup form(ProgramProfile::author());
        form.Files(ArchiveList::ofProject(project));
        QCOMPARE(script.showModal(form), int(QDialog::Accepted));
        // A folder entry is named with a trailing slash.
        QVERIFY(entryNames(archive).contains(u"Sample/img/fr/"_s));
        const QString restored = work.filePath(u"restored"_s);
        QVERIFY(QDir().mkpath(restored));
        ZipArchive zip(archive);
        QVERIFY2(zip.extract(restored, ZipArchive::Overwrite::Refuse), qPrintable(zip.errorString()));
        QVERIFY(QFileInfo(restored + u"/Sample/img/fr"_s).isDir());
        // The other images still come back beside the empty folder.
        QVERIFY(QFileInfo::exists(restored + u"/Sample/img/de/main_window.png"_s));
    }

    void captions_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("waitText");
        QTest::newRow("Author") << u"Author"_s << u"Backup"_s << u"Creating backup. Please wait."_s;
        QTest::newRow("Translator") << u"Translator"_s << u"Backup / Export"_s << u"Creating backup / export. Please wait."_s;
    }

    void captions()
    {
        QFETCH(QString, program);
        QFETCH(QString, caption);
        QFETCH(QString, waitText);
        frmBackup form(profileNamed(program));
        // The title and wait text come from the profile alone, before any list is given.
        QCOMPARE(form.windowTitle(), caption);
        QCOMPARE(form.findChild<QLabel *>(u"Label4"_s)->text(), waitText);
        // Message replaces the wait text as given.
        form.Message(u"Finishing export. Please wait."_s);
        QCOMPARE(form.findChild<QLabel *>(u"Label4"_s)->text(), u"Finishing export. Please wait."_s);
    }

    void notWritten_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("Author, cancelled") << u"Author"_s << true << QStringList();
        QTest::newRow("Translator, cancelled") << u"Translator"_s << true << QStringList();
        QTest::newRow("Author, failed") << u"Author"_s << false << QStringList{u"Error! Backup was not created!"_s};
        QTest::newRow("Translator, failed")
            << u"Translator"_s << false << QStringList{u"Error! Backup / Export was not successfull!"_s};
    }

    // Cancel says nothing and writes nothing; a run that fails (here the
    // chosen name is a folder) says so, and why; what had that name stays as
    // it was.
    void notWritten()
    {
        QFETCH(QString, program);
        QFETCH(bool, cancel);
        QFETCH(QStringList, messages);
        SampleCopy sample;
        QVERIFY(sample.copied());
        const QString archive = sample.root() + u"/old.zip"_s;
        // An older file stands for an archive that must survive the run untouched.
        QVERIFY(TestSupport::writeAll(archive, "an older archive"));
        ScopedScriptedDialogs script;
        // In the cancelled rows no save name is scripted, and the run is expected to end rejected
        // and silent.
        if (!cancel)
            script.chooseSaveFile(sample.projectFolder());
        frmBackup form(profileNamed(program));
        form.Files(sample.file(u"book.xml"_s) + u";"_s + sample.projectFile());
        // The book's bytes, read before the run, show afterwards that a listed source was not
        // changed.
        const QByteArray book = TestSupport::readAll(sample.file(u"book.xml"_s));
        QCOMPARE(script.showModal(form), int(QDialog::Rejected));
        QCOMPARE(script.messages().size(), messages.size());
        if (!messages.isEmpty()) {
            // The Part's line, then the archive and the system's reason, and
            // that nothing has been changed.
            const QString shown = script.messages().first();
            // Only the start and end are fixed, since the middle holds the system's reason, which
            // varies.
            QVERIFY2(shown.startsWith(messages.first() + u"\r\n\r\nThe archive \""_s + sample.projectFolder()
                                      + u"\" cannot be written: "_s)
                         && shown.endsWith(u"!\r\n\r\nNothing has been changed."_s),
                     qPrintable(shown));
            QCOMPARE(messageStyle(script, 0), int(Dialogs::Critical));
        }
        QCOMPARE(TestSupport::readAll(archive), QByteArray("an older archive"));
        // The folder chosen as the archive name is still a folder after the failed write.
        QVERIFY(QFileInfo(sample.projectFolder()).isDir());
        QCOMPARE(TestSupport::readAll(sample.file(u"book.xml"_s)), book);
    }

    // A listed file that is not there (a chapter file another program
    // deleted) fails the run, naming it: an archive without it would stand
    // as a whole backup. No archive of that name is made.
    void missingFileFails_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("failed");
        QTest::newRow("Author") << u"Author"_s << u"Error! Backup was not created!"_s;
        QTest::newRow("Translator") << u"Translator"_s << u"Error! Backup / Export was not successfull!"_s;
    }

    void missingFileFails()
    {
        QFETCH(QString, program);
        QFETCH(QString, failed);
        SampleCopy sample;
        QVERIFY(sample.copied());
        const QString chapter = sample.file(u"chapter2.xml"_s);
        // The list given below still names the removed chapter, as a list made before the deletion
        // would.
        QVERIFY(QFile::remove(chapter));
        const QString archive = sample.root() + u"/backup.zip"_s;
        ScopedScriptedDialogs script;
        script.chooseSaveFile(archive);
        frmBackup form(profileNamed(program));
        form.Files(sample.file(u"chapter1.xml"_s) + u";"_s + chapter + u";"_s + sample.file(u"img/"_s) + u";"_s
                   + sample.projectFile());
        QCOMPARE(script.showModal(form), int(QDialog::Rejected));
        QCOMPARE(script.messages().size(), 1);
        // The reason names the missing file with the system's "No such file or directory".
        QCOMPARE(script.messages().first(),
                 failed + u"\r\n\r\nCannot read "_s + chapter + u": No such file or directory\r\n\r\nNothing has been changed."_s);
        QCOMPARE(messageStyle(script, 0), int(Dialogs::Critical));
        // No partial archive is left behind.
        QVERIFY(!QFile::exists(archive));
    }

    // An empty list writes no archive and still counts as done.
    void emptyList()
    {
        QTemporaryDir folder;
        ScopedScriptedDialogs script;
        script.chooseSaveFile(folder.filePath(u"empty.zip"_s));
        frmBackup form(ProgramProfile::author());
        // A list of only a separator holds no items; the run still counts as done.
        form.Files(u";"_s);
        QCOMPARE(script.showModal(form), int(QDialog::Accepted));
        QCOMPARE(script.messages(), QStringList{u"Backup was successfully created!"_s});
        // With nothing to write no archive file appears, though success is reported.
        QVERIFY(!QFile::exists(folder.filePath(u"empty.zip"_s)));
    }

    void progressStopsAtItsMaximum()
    {
        frmBackup form(ProgramProfile::translator());
        auto *bar = form.findChild<QProgressBar *>(u"pbWork"_s);
        // With a range of 0 to 2, the four steps below go past it; the value must stop at 2.
        bar->setRange(0, 2);
        bar->setValue(0);
        for (int step = 0; step < 4; ++step)
            form.IncrProgressBar();
        QCOMPARE(bar->value(), 2);
    }
};

QTEST_MAIN(tst_backup)
#include "tst_backup.moc"
