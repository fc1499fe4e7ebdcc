// The text layer of a PDF FOP made: a font's character map numbers its
// glyphs wrong after a character beyond U+FFFF, and is mended in place.
#include "common/TestSupport.h"

#include "output/PdfTextLayer.h"

#include <QtTest>

namespace {

// A map as FOP writes it: the glyphs of " ", "-", "𝗔", "С", "ъ", then
// "a" to "c" as a range, and "𝗕" last; after "𝗔" every number is one too
// high, after "𝗕" two.
const QByteArray Written = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
                           "6 beginbfchar\n<0000> <ffff>\n<0001> <0020>\n<0002> <002d>\n<0003> <d835ddd4>\n"
                           "<0005> <0421>\n<0006> <044a>\n<000a> <d835ddd5>\nendbfchar\n"
                           "1 beginbfrange\n<0007> <0009> <0061>\nendbfrange\nendcmap\n";
const QByteArray Mended = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                          "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
                          "6 beginbfchar\n<0000> <ffff>\n<0001> <0020>\n<0002> <002d>\n<0003> <d835ddd4>\n"
                          "<0004> <0421>\n<0005> <044a>\n<0009> <d835ddd5>\nendbfchar\n"
                          "1 beginbfrange\n<0006> <0008> <0061>\nendbfrange\nendcmap\n";

QByteArray pdf(const QByteArray &map)
{
    return "%PDF-1.4\n12 0 obj\n<< /Length 13 0 R >>\nstream\n" + map + "endstream\nendobj\n"
        + "14 0 obj\n<< /Length 15 0 R /Filter /FlateDecode >>\nstream\n\x78\x9c\x01\x02" "begincmap\xff\nendstream\n%%EOF\n";
}

} // namespace

class tst_PdfTextLayer : public QObject
{
    Q_OBJECT

private slots:
    void mended_data();
    void mended();
    void fileMendedInPlace();
};

void tst_PdfTextLayer::mended_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("mended");
    QTest::newRow("characters beyond U+FFFF") << pdf(Written) << pdf(Mended);
    QByteArray bmp = Written;
    bmp.replace("<0003> <d835ddd4>", "<0003> <00e4>").replace("<000a> <d835ddd5>", "<000a> <00f6>");
    QTest::newRow("none: left as it is") << pdf(bmp) << pdf(bmp);
    QTest::newRow("two maps, each on its own") << pdf(Written) + pdf(bmp) + pdf(Written)
                                               << pdf(Mended) + pdf(bmp) + pdf(Mended);
    QTest::newRow("no map") << QByteArray("%PDF-1.4\n%%EOF\n") << QByteArray("%PDF-1.4\n%%EOF\n");
}

// Each number after such a character counts back by one; the file keeps its length.
void tst_PdfTextLayer::mended()
{
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, mended);
    QCOMPARE(PdfTextLayer::mended(written), mended);
    QCOMPARE(PdfTextLayer::mended(written).size(), written.size());
}

void tst_PdfTextLayer::fileMendedInPlace()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("vellumor.pdf"));
    QVERIFY(TestSupport::writeAll(file, pdf(Written)));
    QString error;
    QVERIFY(PdfTextLayer::mend(file, &error));
    QCOMPARE(TestSupport::readAll(file), pdf(Mended));
    QVERIFY(!PdfTextLayer::mend(dir.filePath(QStringLiteral("none.pdf")), &error));
    QVERIFY2(error.contains(QStringLiteral("none.pdf")), qPrintable(error));
}

QTEST_GUILESS_MAIN(tst_PdfTextLayer)
#include "tst_pdftextlayer.moc"
