/*
 * Tests the Import Project dialog by packing a copy of the sample project into a zip and driving
 * frmImport with scripted dialogs that pick the package, pick the destination folder and answer
 * its questions. The accepted runs check that the folder is handed back and the extracted files
 * match the sample byte for byte. Each rejected run checks four things: the dialog is rejected
 * with an empty folder, the expected messages appear, every scripted answer is used, and no file
 * changes in either the work folder or the sample.
 */
#include "common/ScriptedDialogs.h"
#include "common/ProjectFiles.h"
#include "common/TestSupport.h"
#include "platform/zip/ZipArchive.h"
#include "services/ArchiveList.h"
#include "services/frmImport.h"
#include "store/cProject.h"
#include "store/cString.h"
#include "support/MessageStyles.h"
#include "support/SampleCopy.h"

#include <QProgressBar>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The sample packed as a backup packs it.
bool packSample(const SampleCopy &sample, const QString &package)
{
    // Loads the sample's project file and zips every file ArchiveList lists for that project;
    // returns false if either the load or the write fails.
    cProject project;
    return project.Load(sample.projectFile())
           && ZipArchive(package).write(ArchiveList::files(ArchiveList::ofProject(project)));
}

} // namespace

// "Import Project": a package extracted into a chosen folder, the folder
// handed back; every way out before the end extracts nothing and hands
// back "".
class tst_packageimport : public QObject
{
    Q_OBJECT
private slots:
    // Test mode moves the standard locations to test-only ones, so the tests leave the user's real
    // settings and data alone.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void extracted()
    {
        SampleCopy sample;
        QVERIFY(sample.copied());
        QTemporaryDir work;
        const QString package = work.filePath(u"Sample.zip"_s);
        QVERIFY(packSample(sample, package));
        const QString destination = work.filePath(u"out"_s);
        QVERIFY(QDir().mkpath(destination));
        ScopedScriptedDialogs script;
        script.chooseOpenFile(package).chooseFolder(destination);
        cString folder;
        // Starts from a non-empty value, so the later comparison shows that the form really wrote
        // the destination.
        folder.setValue(u"stale"_s);
        frmImport form(ProgramProfile::translator());
        form.DestinationFolder(folder);
        QCOMPARE(script.showModal(form), int(QDialog::Accepted));
        QCOMPARE(folder.Value(), destination);
        QCOMPARE(script.messages(), QStringList());
        // The scripted record shows the open-file caption first, then its filter text, then the
        // folder browser caption, in the order the form asks.
        QCOMPARE(script.shown().first().caption, u"Import Project"_s);
        QCOMPARE(script.shown().at(1).text, u"ZIP file (*.zip)|*.zip|All files (*.*)|*.*"_s);
        QCOMPARE(script.shown().at(2).caption, u"Select destination folder for extracted project"_s);
        QMap<QString, QByteArray> expected = ProjectFiles::snapshot(sample.root());
        QCOMPARE(ProjectFiles::snapshot(destination), expected);
        const auto *bar = form.findChild<QProgressBar *>(u"pbWork"_s);
        // A full bar with a maximum above zero shows progress was counted and reached the end.
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(bar->maximum() > 0);
    }

    void nothingExtracted_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("file dialog cancelled") << u"file"_s << QStringList();
        // @PACKAGE@ is replaced with the row's real package path before the comparison.
        QTest::newRow("missing file") << u"missing"_s << QStringList{u"File does not exist!\r\n@PACKAGE@.gone"_s};
        QTest::newRow("folder browser cancelled") << u"folder"_s << QStringList{u"No folder for extracting was selected!"_s};
        QTest::newRow("overwrite declined")
            << u"declined"_s << QStringList{u"1 files in the selected folder will be overwritten. Continue?"_s};
        QTest::newRow("open project's files")
            << u"open"_s << QStringList{u"The package holds files of the project that is open! Nothing was extracted."_s};
        QTest::newRow("open project's folder, no project file")
            << u"folder only"_s << QStringList{u"The package holds files of the project that is open! Nothing was extracted."_s};
        // "*" marks rows whose text comes from the archive layer; only the count and the Critical
        // style are checked.
        QTest::newRow("not a zip archive") << u"broken"_s << QStringList{u"*"_s};
        QTest::newRow("an entry leading outside") << u"hostile"_s << QStringList{u"*"_s};
        QTest::newRow("an empty package")
            << u"empty"_s << QStringList{u"The package \"@PACKAGE@\" holds no files! Nothing was extracted."_s};
    }

    void nothingExtracted()
    {
        QFETCH(QString, step);
        QFETCH(QStringList, messages);
        SampleCopy sample;
        QVERIFY(sample.copied());
        QTemporaryDir work;
        QString package = work.filePath(u"Sample.zip"_s);
        QVERIFY(packSample(sample, package));
        const QString destination = work.filePath(u"out"_s);
        QVERIFY(QDir().mkpath(destination));
        // A Sample.vlp already in the destination makes the form ask about overwriting; the
        // snapshot of work also proves it keeps its "kept" bytes.
        QVERIFY(TestSupport::writeAll(destination + u"/Sample.vlp"_s, "kept"));
        cProject open;
        QString target = destination;
        if (step == QLatin1String("open") || step == QLatin1String("folder only")) {
            // The package's files would land on the project open now.
            target = sample.root();
            QVERIFY(open.Load(sample.projectFile()));
        }
        if (step == QLatin1String("folder only")) {
            package = work.filePath(u"book.zip"_s);
            // Only book.xml under Sample/, with no project file, so the clash with the open
            // project comes from the folder alone.
            QVERIFY(ZipArchive(package).write({{u"Sample/book.xml"_s, sample.file(u"book.xml"_s)}}));
        } else if (step == QLatin1String("broken")) {
            QVERIFY(TestSupport::writeAll(package, "not a zip archive"));
        } else if (step == QLatin1String("hostile")) {
            QVERIFY(TestSupport::writeAll(work.filePath(u"x.txt"_s), "x"));
            package = work.filePath(u"hostile.zip"_s);
            // The entry name climbs out of the destination folder.
            QVERIFY(ZipArchive(package).write({{u"Sample/../../x.txt"_s, work.filePath(u"x.txt"_s)}}));
        } else if (step == QLatin1String("empty")) {
            // No entries: nothing but the end record.
            QVERIFY(TestSupport::writeAll(package, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')));
        }
        messages.replaceInStrings(u"@PACKAGE@"_s, package);
        const QMap<QString, QByteArray> before = ProjectFiles::snapshot(work.path());
        const QMap<QString, QByteArray> sampleBefore = ProjectFiles::snapshot(sample.root());
        ScopedScriptedDialogs script;
        // Leaving a step unscripted makes that dialog come back cancelled: "file" scripts nothing,
        // and "missing" and "folder" get no folder choice.
        if (step != QLatin1String("file"))
            script.chooseOpenFile(step == QLatin1String("missing") ? package + u".gone"_s : package);
        if (step != QLatin1String("file") && step != QLatin1String("missing") && step != QLatin1String("folder"))
            script.chooseFolder(target);
        if (step == QLatin1String("declined"))
            script.answer(Dialogs::No);
        cString folder;
        frmImport form(ProgramProfile::translator());
        // For rows other than "open" and "folder only", this hands over a cProject that was never
        // loaded.
        form.SetProject(open);
        form.DestinationFolder(folder);
        QCOMPARE(script.showModal(form), int(QDialog::Rejected));
        QCOMPARE(folder.Value(), QString());
        if (messages == QStringList{u"*"_s}) {
            // The archive layer's own words; the box says it failed.
            QCOMPARE(script.messages().size(), 1);
            QCOMPARE(messageStyle(script, 0), int(Dialogs::Critical));
        } else {
            QCOMPARE(script.messages(), messages);
        }
        // Nothing left pending shows the form asked every scripted question, so it stopped at the
        // intended step and no earlier.
        QCOMPARE(script.pending(), 0);
        QCOMPARE(ProjectFiles::snapshot(work.path()), before);
        QCOMPARE(ProjectFiles::snapshot(sample.root()), sampleBefore);
    }

    // Yes to the question writes over the folder's files.
    void overwriteAgreed()
    {
        SampleCopy sample;
        QVERIFY(sample.copied());
        QTemporaryDir work;
        const QString package = work.filePath(u"Sample.zip"_s);
        QVERIFY(packSample(sample, package));
        // An older Sample.vlp in the target folder makes the overwrite question come up.
        QVERIFY(TestSupport::writeAll(work.filePath(u"Sample.vlp"_s), "older"));
        ScopedScriptedDialogs script;
        script.chooseOpenFile(package).chooseFolder(work.path()).answer(Dialogs::Yes);
        cString folder;
        frmImport form(ProgramProfile::translator());
        form.DestinationFolder(folder);
        QCOMPARE(script.showModal(form), int(QDialog::Accepted));
        QCOMPARE(folder.Value(), work.path());
        // Yes writes over the folder's files: No is the default.
        QCOMPARE(messageStyle(script, 0), int(Dialogs::YesNo | Dialogs::Exclamation | Dialogs::DefaultButton2));
        // Answering Yes replaced the older file with the package's copy of the project file.
        QCOMPARE(TestSupport::readAll(work.filePath(u"Sample.vlp"_s)), TestSupport::readAll(sample.projectFile()));
    }
};

QTEST_MAIN(tst_packageimport)
#include "tst_packageimport.moc"
