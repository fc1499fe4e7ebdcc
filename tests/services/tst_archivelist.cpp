/*
 * Tests how a project is turned into a semicolon-separated list of files and folders, and how that
 * list is expanded into archive inputs with names relative to the folder that holds the project
 * file. The expected names rest on the sample project copied from examples/, with its chapter
 * files, context-help map, book file and image folders in two languages. The last test writes
 * those inputs to a zip archive, extracts it into an empty folder and compares contents and
 * permission bits with the sources.
 */
#include "common/TestSupport.h"
#include "platform/zip/ZipArchive.h"
#include "services/ArchiveList.h"
#include "store/cProject.h"
#include "support/SampleCopy.h"

#include <QDirIterator>
#include <QtTest>

using namespace Qt::StringLiterals;
#include <sys/stat.h>

namespace {

// Keeps the inputs' order, so comparisons also check the order in which the list expands.
QStringList namesOf(const QList<ZipInput> &inputs)
{
    QStringList names;
    for (const ZipInput &input : inputs)
        names << input.name;
    return names;
}

// Every file below root, relative to it.
QStringList filesBelow(const QString &root)
{
    QStringList files;
    // Hidden files count too, so an extraction that left any stray file would fail the comparison.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    // Sorted because the iterator's order is not fixed; the expected names are sorted to match.
    files.sort();
    return files;
}

// The sample's twelve images as a listed "img/" folder expands them: sorted, so de before en and
// each language alphabetical. Index 9 is en/icon_new.png, which one row below skips.
const QStringList SampleImages{
    u"Sample/img/de/account_dialog.png"_s, u"Sample/img/de/budget_chart.jpg"_s, u"Sample/img/de/icon_import.png"_s,
    u"Sample/img/de/icon_new.png"_s,       u"Sample/img/de/icon_reports.png"_s, u"Sample/img/de/main_window.png"_s,
    u"Sample/img/en/account_dialog.png"_s, u"Sample/img/en/budget_chart.jpg"_s, u"Sample/img/en/icon_import.png"_s,
    u"Sample/img/en/icon_new.png"_s,       u"Sample/img/en/icon_reports.png"_s, u"Sample/img/en/main_window.png"_s};

} // namespace

class tst_archivelist : public QObject
{
    Q_OBJECT
private slots:
    void listOfProject_data()
    {
        QTest::addColumn<bool>("contextMap");
        QTest::newRow("with the context help map") << true;
        QTest::newRow("without it") << false;
    }

    // The last chapter entry first, the map only when present, then the
    // book file, the image folder and the project file.
    void listOfProject()
    {
        QFETCH(bool, contextMap);
        SampleCopy sample;
        QVERIFY(sample.copied());
        // Removing the map file before loading makes the project see it as absent.
        if (!contextMap)
            QVERIFY(QFile::remove(sample.file(QStringLiteral("helpcontextid.xml"))));
        cProject project;
        QVERIFY(project.Load(sample.projectFile()));
        // The chapter files come out in the reverse of chapterFiles(), which lists chapter1,
        // chapter3, chapter2.
        QStringList expected{sample.file(u"chapter2.xml"_s), sample.file(u"chapter3.xml"_s), sample.file(u"chapter1.xml"_s)};
        if (contextMap)
            expected << sample.file(u"helpcontextid.xml"_s);
        expected << sample.file(u"book.xml"_s) << sample.file(u"img/"_s) << sample.projectFile();
        // ofProject gives the items joined by ';', with no trailing separator.
        QCOMPARE(ArchiveList::ofProject(project), expected.join(QLatin1Char(';')));
    }

    // Names from the project file's folder, a folder's files sorted.
    void filesOfProjectList()
    {
        SampleCopy sample;
        QVERIFY(sample.copied());
        cProject project;
        QVERIFY(project.Load(sample.projectFile()));
        const QList<ZipInput> files = ArchiveList::files(ArchiveList::ofProject(project));
        // Items keep the list's order; the image folder expands in place into its sorted files,
        // and the project file comes last.
        QCOMPARE(namesOf(files), QStringList({u"Sample/chapter2.xml"_s, u"Sample/chapter3.xml"_s, u"Sample/chapter1.xml"_s,
                                              u"Sample/helpcontextid.xml"_s, u"Sample/book.xml"_s})
                                     + SampleImages + QStringList(u"Sample.vlp"_s));
        // Each name, put below the copy's root, resolves to the same file as its source.
        for (const ZipInput &input : files)
            QCOMPARE(QFileInfo(input.sourceFile).canonicalFilePath(),
                     QFileInfo(sample.root() + QLatin1Char('/') + input.name).canonicalFilePath());
    }

    void filesOfOddLists_data()
    {
        // '@' is replaced by the copy's root in the test, so the rows can name files before the
        // copy exists.
        QTest::addColumn<QString>("list"); // "@" the sample's folder
        QTest::addColumn<QStringList>("names");
        QTest::newRow("empty") << "" << QStringList();
        QTest::newRow("empty items and a trailing separator")
            << ";@/Sample/book.xml;;@/Sample.vlp;" << QStringList{u"Sample/book.xml"_s, u"Sample.vlp"_s};
        QTest::newRow("missing items add nothing")
            << "@/Sample/nothing.xml;@/Sample/book.xml;@/Sample.vlp" << QStringList{u"Sample/book.xml"_s, u"Sample.vlp"_s};
        // The lone icon_new.png comes first as listed; the folder then adds its files without that
        // one, the images without index 9, and its second listing adds nothing.
        QTest::newRow("a file listed twice or inside a listed folder comes once")
            << "@/Sample/img/en/icon_new.png;@/Sample/img/;@/Sample/img/en/icon_new.png;@/Sample.vlp"
            << QStringList(u"Sample/img/en/icon_new.png"_s) + SampleImages.mid(0, 9) + SampleImages.mid(10)
                   + QStringList(u"Sample.vlp"_s);
        // Only the en images; stripping "Sample/img/" leaves names such as
        // "en/account_dialog.png", the folder's own name as prefix.
        QStringList folderAlone = SampleImages.mid(6);
        folderAlone.replaceInStrings(QStringLiteral("Sample/img/"), QString());
        QTest::newRow("a folder alone keeps its name") << "@/Sample/img/en/" << folderAlone;
        // A file listed alone is named by its file name only, with no folder part.
        QTest::newRow("a file alone") << "@/Sample/book.xml" << QStringList(u"book.xml"_s);
    }

    void filesOfOddLists()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, names);
        SampleCopy sample;
        QVERIFY(sample.copied());
        QCOMPARE(namesOf(ArchiveList::files(list.replace(QLatin1Char('@'), sample.root()))), names);
    }

    // The archive of a project's list holds exactly its files, byte for
    // byte, as files anyone may read and the owner write: an open project
    // file (marked read-only) comes out writable, so not as if in use.
    void archiveOfProjectExtractsAsTheProject()
    {
        SampleCopy sample;
        QVERIFY(sample.copied());
        // Making the project file read-only before it is loaded stands for a project file held
        // open; the extracted copy must still come out 0644.
        QCOMPARE(::chmod(QFile::encodeName(sample.projectFile()).constData(), 0444), 0);
        cProject project;
        QVERIFY(project.Load(sample.projectFile()));
        const QList<ZipInput> files = ArchiveList::files(ArchiveList::ofProject(project));
        QTemporaryDir out;
        ZipArchive archive(out.filePath(QStringLiteral("Sample.zip")));
        int last = 0;
        // The callback keeps the latest done count and returns true, which lets the write go on;
        // the comma expression does both.
        QVERIFY2(archive.write(files, [&last](int done, int) { return (last = done), true; }), qPrintable(archive.errorString()));
        // The final report counts every input, so progress reaches the end.
        QCOMPARE(last, int(files.size()));

        const QString target = out.filePath(QStringLiteral("target"));
        QDir().mkpath(target);
        // The target is new and empty, so refusing to overwrite can only fail if the archive held
        // a name twice.
        QVERIFY2(archive.extract(target, ZipArchive::Overwrite::Refuse), qPrintable(archive.errorString()));
        QStringList names = namesOf(files);
        // Sorted to match filesBelow, which sorts its result.
        names.sort();
        QCOMPARE(filesBelow(target), names);
        for (const ZipInput &input : files) {
            const QString copy = target + QLatin1Char('/') + input.name;
            QCOMPARE(TestSupport::readAll(copy), TestSupport::readAll(input.sourceFile));
            struct stat info;
            QCOMPARE(::stat(QFile::encodeName(copy).constData(), &info), 0);
            // The mask keeps the permission bits together with setuid, setgid and sticky, so any
            // extra bit fails the comparison as well.
            QCOMPARE(info.st_mode & 07777, mode_t(0644));
        }
    }
};

QTEST_MAIN(tst_archivelist)
#include "tst_archivelist.moc"
