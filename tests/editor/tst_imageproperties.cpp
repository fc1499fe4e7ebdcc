/*
 * Tests the image dialog's decisions, made from names and numbers alone, and ImageProperties' copy
 * into an image folder through ImageImport::copyInto. The decisions cover the format and preview
 * kind taken from an extension, stored and shown file names, scale text turned into a scaled size,
 * fitting into a square box, and the pixel limit. Each import test builds its own folders under
 * one temporary folder through folder(), so rows never share files. No widgets are made, so the
 * test runs without a GUI.
 */
#include "common/TestSupport.h"
#include "editor/ImageImport.h"
#include "editor/ImageProperties.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// What the image dialog decides from names and numbers, and the import copy.
class tst_imageproperties : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A fresh image folder with the given files (name, content).
    QString folder(const QString &name, const QList<QPair<QString, QByteArray>> &files = {})
    {
        // The trailing slash lets callers append a file name directly.
        const QString path = m_dir.filePath(name) + u'/';
        // mkpath creates any missing parents and accepts a folder that already exists.
        QDir().mkpath(path);
        for (const auto &[file, content] : files)
            TestSupport::writeAll(path + file, content);
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Only the text after the last dot decides, and its case is ignored. jpg, jpeg, bmp and gif
    // preview through the toolkit; tif, tiff and png through the library; anything else has no
    // name and no preview.
    void formatByExtension_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("preview");
        // The enum values are stored as ints so the rows can carry and compare them.
        const int toolkit = int(ImageProperties::Preview::Toolkit);
        const int library = int(ImageProperties::Preview::Library);
        const int none = int(ImageProperties::Preview::None);
        QTest::newRow("jpg") << u"a.jpg"_s << u"JPG"_s << toolkit;
        QTest::newRow("JPEG upper case") << u"Photo.JPEG"_s << u"JPG"_s << toolkit;
        QTest::newRow("bmp") << u"a.Bmp"_s << u"BMP"_s << toolkit;
        QTest::newRow("gif") << u"a.gif"_s << u"GIF"_s << toolkit;
        QTest::newRow("tif") << u"scan.tif"_s << u"TIFF"_s << library;
        QTest::newRow("tiff") << u"scan.TIFF"_s << u"TIFF"_s << library;
        QTest::newRow("png") << u"a.png"_s << u"PNG"_s << library;
        QTest::newRow("last dot counts") << u"a.png.txt"_s << QString() << none;
        QTest::newRow("other") << u"notes.txt"_s << QString() << none;
        QTest::newRow("no extension") << u"README"_s << QString() << none;
        QTest::newRow("dot at the end") << u"a."_s << QString() << none;
        QTest::newRow("nothing selected") << QString() << QString() << none;
    }
    void formatByExtension()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, format);
        QFETCH(int, preview);
        const ImageProperties::Format found = ImageProperties::formatOf(fileName);
        QCOMPARE(found.name, format);
        QCOMPARE(int(found.preview), preview);
    }

    // storedFileName joins "img", the language and the name with backslashes. lastComponent keeps
    // the text after the last backslash or slash, so a trailing separator leaves nothing.
    void namesAsTopicsStoreThem()
    {
        QCOMPARE(ImageProperties::storedFileName(u"en"_s, u"chart.png"_s), u"img\\en\\chart.png"_s);
        QCOMPARE(ImageProperties::lastComponent(u"img\\en\\chart.png"_s), u"chart.png"_s);
        QCOMPARE(ImageProperties::lastComponent(u"file:///tmp/Book/img/en/chart.png"_s), u"chart.png"_s);
        QCOMPARE(ImageProperties::lastComponent(u"chart.png"_s), u"chart.png"_s);
        QCOMPARE(ImageProperties::lastComponent(u"img\\en\\"_s), QString());
    }

    // Blanks and a trailing percent sign are tolerated. Text without a number keeps its text and
    // gives 0 by 0. A negative scale is reported as "100" at full size, while "-0.4" keeps its
    // text and gives 0. Sizes round halves to even.
    void scaleAndSize_data()
    {
        QTest::addColumn<QString>("scaleText");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<QString>("scale");
        QTest::addColumn<int>("scaledWidth");
        QTest::addColumn<int>("scaledHeight");
        QTest::newRow("100") << u"100"_s << 640 << 480 << true << u"100"_s << 640 << 480;
        QTest::newRow("50") << u"50"_s << 640 << 480 << true << u"50"_s << 320 << 240;
        // 250 × 25% = 62.5, which rounds to the even 62.
        QTest::newRow("25 of 250: 62.5 to even") << u"25"_s << 250 << 250 << true << u"25"_s << 62 << 62;
        // 250 × 30% = 75, and 5 × 30% = 1.5, which rounds to the even 2.
        QTest::newRow("30 of 250: 75") << u"30"_s << 250 << 5 << true << u"30"_s << 75 << 2;
        QTest::newRow("scale rounds to even") << u"50.5"_s << 100 << 100 << true << u"50.5"_s << 50 << 50;
        QTest::newRow("scale 51.5 rounds up") << u"51.5"_s << 100 << 100 << true << u"51.5"_s << 52 << 52;
        QTest::newRow("negative counts as 100") << u"-50"_s << 640 << 480 << true << u"100"_s << 640 << 480;
        QTest::newRow("below a half is 0") << u"-0.4"_s << 640 << 480 << true << u"-0.4"_s << 0 << 0;
        QTest::newRow("no number") << u"abc"_s << 640 << 480 << true << u"abc"_s << 0 << 0;
        QTest::newRow("empty") << QString() << 640 << 480 << true << QString() << 0 << 0;
        QTest::newRow("percent sign kept") << u"50%"_s << 640 << 480 << true << u"50%"_s << 320 << 240;
        QTest::newRow("blanks ignored") << u" 5 0 "_s << 640 << 480 << true << u" 5 0 "_s << 320 << 240;
        QTest::newRow("exponent") << u"1e2"_s << 640 << 480 << true << u"1e2"_s << 640 << 480;
        QTest::newRow("no picture") << u"50"_s << 0 << 0 << true << u"50"_s << 0 << 0;
        // 32767% of 1 is 327.67, which rounds to 328; of 2 it is 655.34, which rounds to 655.
        QTest::newRow("largest scale") << u"32767"_s << 1 << 2 << true << u"32767"_s << 328 << 655;
        // From 32768 upwards, and for an overflowing exponent, no result is given.
        QTest::newRow("too large") << u"32768"_s << 640 << 480 << false << QString() << 0 << 0;
        QTest::newRow("far too large") << u"1e999"_s << 640 << 480 << false << QString() << 0 << 0;
    }
    void scaleAndSize()
    {
        QFETCH(QString, scaleText);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, fits);
        const auto scaled = ImageProperties::scale(scaleText, width, height);
        QCOMPARE(scaled.has_value(), fits);
        // Without a result, neither the text nor the sizes are checked.
        if (!fits)
            return;
        QTEST(scaled->scale, "scale");
        QTEST(scaled->width, "scaledWidth");
        QTEST(scaled->height, "scaledHeight");
    }

    // The longer side becomes 300 and the ratio is kept, both enlarging and shrinking. 600 by 900
    // scales by 1/3 to 200 by 300. 7 by 3 gives 300 by 128.57, which rounds to 129, and an empty
    // picture gives an invalid size.
    void fitInTheBox_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("small wide picture enlarged") << QSize(30, 20) << QSize(300, 200);
        QTest::newRow("tall picture") << QSize(600, 900) << QSize(200, 300);
        QTest::newRow("square") << QSize(50, 50) << QSize(300, 300);
        QTest::newRow("rounded") << QSize(7, 3) << QSize(300, 129);
        QTest::newRow("empty") << QSize(0, 0) << QSize();
    }
    void fitInTheBox()
    {
        QFETCH(QSize, picture);
        QTEST(ImageProperties::fitInBox(picture, 300), "shown");
    }

    // The limit itself is allowed; a picture one row larger, or one very
    // wide line, is not.
    void pixelLimit_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("refused");
        // 5000 × 5000 = 25,000,000 pixels is the highest count allowed. 5000 × 5001 = 25,005,000
        // is refused.
        QTest::newRow("at the limit") << QSize(5000, 5000) << false;
        QTest::newRow("one row more") << QSize(5000, 5001) << true;
        // Pixels are counted, not sides, so a single line one pixel past the count is refused.
        QTest::newRow("one long line") << QSize(25'000'001, 1) << true;
        QTest::newRow("twelve times the limit") << QSize(20000, 15000) << true;
        QTest::newRow("no picture") << QSize() << false;
    }
    void pixelLimit()
    {
        QFETCH(QSize, picture);
        QTEST(ImageProperties::tooLarge(picture), "refused");
    }

    // The source holds 200,003 bytes. The copy must match byte for byte and be the only file left
    // in the folder.
    void importCopies()
    {
        const QString source = folder(u"from"_s, {{u"chart.png"_s, QByteArray(200000, 'x') + "end"}}) + u"chart.png"_s;
        const QString images = folder(u"to"_s);
        QCOMPARE(ImageImport::copyInto(source, images), ImageImport::Result::Copied);
        QCOMPARE(TestSupport::readAll(images + u"chart.png"_s), TestSupport::readAll(source));
        // Hidden files are listed too, so a leftover temporary file would show up.
        QCOMPARE(QDir(images).entryList(QDir::Files | QDir::Hidden), QStringList{u"chart.png"_s});
    }

    // A missing source or a folder reports Missing. An existing name in the target, even on a link
    // to nothing, reports Exists.
    void importRefuses_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("result");
        QTest::newRow("missing") << u"missing.png"_s << int(ImageImport::Result::Missing);
        QTest::newRow("a folder") << u"folder.png"_s << int(ImageImport::Result::Missing);
        QTest::newRow("same name") << u"same.png"_s << int(ImageImport::Result::Exists);
        QTest::newRow("same name as a dangling link") << u"link.png"_s << int(ImageImport::Result::Exists);
    }
    void importRefuses()
    {
        QFETCH(QString, source);
        QFETCH(int, result);
        // The data tag names the folders, so each row starts from fresh ones.
        const QString from = folder(u"refused_from_"_s + QString::fromLatin1(QTest::currentDataTag()),
                                    {{u"same.png"_s, "new"}, {u"link.png"_s, "new"}});
        QDir(from).mkdir(u"folder.png"_s);
        const QString images = folder(u"refused_to_"_s + QString::fromLatin1(QTest::currentDataTag()), {{u"same.png"_s, "old"}});
        // link.png points at gone.png, which does not exist. A check that follows links would see
        // no file under this name.
        QVERIFY(QFile::link(images + u"gone.png"_s, images + u"link.png"_s));
        // Hidden and System widen the listing, so any new or vanished entry, the dangling link
        // included, changes the comparison.
        const QStringList before = QDir(images).entryList(QDir::Files | QDir::Hidden | QDir::System);

        QCOMPARE(int(ImageImport::copyInto(from + source, images)), result);
        QCOMPARE(QDir(images).entryList(QDir::Files | QDir::Hidden | QDir::System), before);
        // A refusal must neither overwrite the target's file nor touch the source.
        QCOMPARE(TestSupport::readAll(images + u"same.png"_s), QByteArray("old"));
        QCOMPARE(TestSupport::readAll(from + u"same.png"_s), QByteArray("new"));
    }

    void failedCopyLeavesNothing()
    {
        // The file opens but every read fails.
        const QString images = folder(u"failed"_s);
        // Failed must also remove whatever it began writing. The listing below includes every kind
        // of entry and must be empty.
        QCOMPARE(ImageImport::copyInto(u"/proc/self/mem"_s, images), ImageImport::Result::Failed);
        QCOMPARE(QDir(images).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList());
    }
};

// Nothing here needs widgets, so no GUI application is made.
QTEST_GUILESS_MAIN(tst_imageproperties)
#include "tst_imageproperties.moc"
