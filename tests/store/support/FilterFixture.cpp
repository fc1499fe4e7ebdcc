/*
 * Copies the filter fixtures into a temporary project folder and gives helpers to write and read
 * streamed rewrites as UTF-16 LE with a byte-order mark and to check that a file still parses. It
 * also defines the chapter echo pieces. checkRewrite brings these together: it checks a rewrite's
 * result code, the file's text and raw bytes, that the file parses, and that the work file is
 * gone.
 */
#include "support/FilterFixture.h"

#include "common/ProjectFiles.h"
#include "common/TestSupport.h"
#include "platform/xml/SaxReader.h"
#include "store/WorkFile.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryFile>
#include <QtTest>

FilterFixture::FilterFixture()
{
    // With no fixtures there is nothing to test, so the run stops at once.
    if (!TestSupport::copyTree(TestSupport::fixture(QStringLiteral("filters")), projectFolder()))
        qFatal("cannot copy the filter fixtures");
}

QString FilterFixture::projectFolder() const
{
    // Each fixture gets its own temporary directory, removed together with the fixture.
    return m_dir.path() + QStringLiteral("/Book/");
}

QMap<QString, QByteArray> FilterFixture::snapshot() const
{
    return ProjectFiles::snapshotWithModes(m_dir.path());
}

QString FilterFixture::file(const QString &name) const
{
    return projectFolder() + name;
}

QByteArray FilterFixture::utf16(const QString &text)
{
    // WriteBom makes the output start with the bytes FF FE.
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    return encoder.encode(text);
}

QString FilterFixture::text(const QString &path)
{
    const QByteArray bytes = TestSupport::readAll(path);
    // A file without that mark decodes as empty, so a comparison with expected text fails instead
    // of reading bytes of another encoding.
    if (!bytes.startsWith("\xff\xfe"))
        return {};
    QStringDecoder decoder(QStringDecoder::Utf16LE);
    // The two mark bytes are skipped before decoding.
    return decoder.decode(bytes.mid(2));
}

bool FilterFixture::reparses(const QString &path)
{
    SaxReader reader;
    return reader.parseURL(path);
}

bool FilterFixture::reparsesText(const QString &xml)
{
    // The temporary file is removed when it goes out of scope; closing it first flushes the bytes
    // before the parse reads them.
    QTemporaryFile file;
    if (!file.open())
        return false;
    file.write(utf16(xml));
    file.close();
    return reparses(file.fileName());
}

namespace ChapterEcho {

// Pieces concatenated in whole() give the text of the chapter fixture.
const QString Head = QStringLiteral(R"(<chapter><title lang="en">Guide</title><title lang="de">Handbuch</title>)");
const QString T1 = QStringLiteral(
    R"(<topic id="topic1" output="online">)"
    R"(<title lang="en" state="complete" stamp="01.02.2024 10:00:00">Start</title>)"
    R"(<title lang="de" state="uncomplete" stamp="01.02.2024 10:00:00">Anfang</title>)"
    R"(<onelang lang="en"><p transid="1trans">Fish &amp; chips &lt;b&gt; &amp; "quoted" 'single'</p>)"
    R"(<p><link ref="topic2"></link><anchor id="anchor1" name="say &quot;hi&quot; &amp; &lt;go&gt;"></anchor></p>)"
    R"(<p>a &lt; b &amp;&amp; c</p><p>  two blanks stay</p></onelang>)"
    "<onelang lang=\"de\"><p>Eins\tTab</p></onelang></topic>");
const QString Sub1 = QStringLiteral(R"(<subchapter id="sub1"><title lang="en">Part</title><title lang="de">Teil</title>)");
const QString Sub2 = QStringLiteral(R"(<subchapter id="sub2"><title lang="en">Deep</title><title lang="de">Tief</title>)");
const QString T3 = QStringLiteral(
    R"(<topic id="topic3"><title lang="en" state="uncomplete" stamp="s3">Only</title>)"
    R"(<title lang="de" state="" stamp="s3">Einzig</title><onelang lang="en"></onelang><onelang lang="de"></onelang></topic>)");
const QString T5 = QString::fromUtf8(
    R"(<topic id="topic5"><title lang="en" state="complete" stamp="s5">Last</title>)"
    R"(<title lang="de" state="complete" stamp="s5">Letzt</title><onelang lang="en"><p>five</p></onelang>)"
    R"(<onelang lang="de"><p>fünf</p></onelang></topic>)");
const QString T2 = QStringLiteral(
    R"(<topic id="topic2"><title lang="en" state="uncomplete" stamp="s2">Middle</title>)"
    R"(<title lang="de" state="uncomplete" stamp="s2">Mitte</title><context><id>7</id><name>frmMain</name></context>)"
    R"(<onelang lang="en"><list format="bullet"><item>x &gt; y</item></list></onelang><onelang lang="de"></onelang></topic>)");
const QString Sub3 = QStringLiteral(R"(<subchapter id="sub3"><title lang="en">Tail</title><title lang="de">Ende</title>)");
const QString Sub4 = QStringLiteral(R"(<subchapter id="sub4"><title lang="en">Guide</title><title lang="de"></title></subchapter>)");
const QString End = QStringLiteral("</subchapter>");
const QString Tail = QStringLiteral("</chapter>");

QString whole()
{
    // Nesting: Sub2 and T3 sit in Sub1, and the first End closes Sub2. T5 follows inside Sub1,
    // closed by the second End. Sub4 is complete in itself, and the last End closes Sub3.
    return Head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + T2 + Sub3 + Sub4 + End + Tail;
}

} // namespace ChapterEcho

void FilterFixture::checkRewrite(int result, const QString &file, const QByteArray &before, const QString &expected) const
{
    // Only a null text means nothing found; an empty but non-null expected text still requires a
    // replacement.
    if (expected.isNull()) {
        QCOMPARE(result, int(WorkFile::NotFound));
        QCOMPARE(TestSupport::readAll(file), before);
    } else {
        QCOMPARE(result, int(WorkFile::Replaced));
        QCOMPARE(text(file), expected);
        // The raw bytes are compared as well as the decoded text, which also checks the mark and
        // the encoding.
        QCOMPARE(TestSupport::readAll(file), utf16(expected));
        QVERIFY(reparses(file));
    }
    QVERIFY(!QFile::exists(workFile()));
}
