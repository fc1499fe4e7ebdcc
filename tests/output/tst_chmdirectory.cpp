// The directory of a compiled help file chmcmd made: its header names the
// listing blocks' chain from its second block where it takes more than
// one, so chmlib lists only part of the pages; it is mended in place.
#include "common/TestSupport.h"

#include "output/ChmDirectory.h"
#include "platform/sys/ExternalProcess.h"
#include "support/OutputChecks.h"

#include <QtEndian>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Where the directory's header names its first and last listing blocks.
constexpr qsizetype FirstListing = 0x78 + 0x20;
constexpr qsizetype LastListing = 0x78 + 0x24;

// A help file chmcmd compiled from pages plain pages; "" when it failed.
QString compiled(const QString &folder, int pages)
{
    QByteArray project = "[OPTIONS]\nCompiled file=help.chm\nDefault topic=page1.html\nTitle=Pages\n\n[FILES]\n";
    for (int page = 1; page <= pages; ++page) {
        const QByteArray name = "page" + QByteArray::number(page) + ".html";
        if (!TestSupport::writeAll(folder + u'/' + QString::fromLatin1(name),
                                   "<html><body><p>Page " + QByteArray::number(page) + "</p></body></html>"))
            return {};
        project += name + '\n';
    }
    if (!TestSupport::writeAll(folder + u"/help.hhp"_s, project))
        return {};
    ExternalProcess::run(u"chmcmd"_s, {u"help.hhp"_s}, folder);
    return QFileInfo::exists(folder + u"/help.chm"_s) ? folder + u"/help.chm"_s : QString();
}

qint32 at(const QByteArray &bytes, qsizetype offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

} // namespace

class tst_ChmDirectory : public QObject
{
    Q_OBJECT

private slots:
    void everyPageListed_data();
    void everyPageListed();
    void leftAsItIs_data();
    void leftAsItIs();
    void unreadableFileNamed();
};

void tst_ChmDirectory::everyPageListed_data()
{
    QTest::addColumn<int>("pages");
    QTest::newRow("one listing block") << 20;
    QTest::newRow("two") << 261;
    QTest::newRow("many") << 2000;
}

// Read back through chmlib, as Linux viewers read it: every page is listed
// and opens, and the file keeps its length.
void tst_ChmDirectory::everyPageListed()
{
    QFETCH(int, pages);
    QTemporaryDir dir;
    const QString chm = compiled(dir.path(), pages);
    QVERIFY(!chm.isEmpty());
    const QByteArray written = TestSupport::readAll(chm);
    QString error;
    QVERIFY2(ChmDirectory::mend(chm, &error), qPrintable(error));
    const QByteArray mended = TestSupport::readAll(chm);
    QCOMPARE(mended.size(), written.size());
    QCOMPARE(at(mended, FirstListing), 0);
    QCOMPARE(OutputChecks::chmFiles(chm).filter(u".html"_s).size(), pages);
    const QString text = OutputChecks::chmText(chm, dir.filePath(u"extracted"_s));
    QCOMPARE(text.count(u"Page "_s), pages);
    QVERIFY(text.contains(u"Page %1"_s.arg(pages)));
}

void tst_ChmDirectory::leftAsItIs_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTemporaryDir dir;
    const QByteArray chm = TestSupport::readAll(compiled(dir.path(), 261));
    QVERIFY(at(chm, FirstListing) != 0);
    const QByteArray right = ChmDirectory::mended(chm);
    QTest::newRow("mended already") << right;
    QTest::newRow("no help file") << QByteArray("%PDF-1.4\n%%EOF\n");
    QTest::newRow("cut off in its directory") << chm.left(0x78 + 0x54 + 0x1000);
    QByteArray farDirectory = chm;
    qToLittleEndian<qint64>(qint64(1) << 62, farDirectory.data() + 0x48);
    QTest::newRow("directory beyond the file") << farDirectory;
    QByteArray endless = chm;
    qToLittleEndian<qint32>(0x7fffffff, endless.data() + 0x78 + 0x2C);
    QTest::newRow("more blocks than the file holds") << endless;
}

void tst_ChmDirectory::leftAsItIs()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(ChmDirectory::mended(bytes), bytes);
}

void tst_ChmDirectory::unreadableFileNamed()
{
    QTemporaryDir dir;
    QString error;
    QVERIFY(!ChmDirectory::mend(dir.filePath(u"none.chm"_s), &error));
    QVERIFY2(error.contains(u"none.chm"_s), qPrintable(error));
}

QTEST_GUILESS_MAIN(tst_ChmDirectory)
#include "tst_chmdirectory.moc"
