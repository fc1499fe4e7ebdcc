// The characters FOP could not show, found in the text itself by the
// configured fonts' character maps, whatever FOP's own log names: each is
// named once, with the topics whose text holds it.
#include "common/TestSupport.h"

#include "output/FontCoverage.h"
#include "output/FontMetrics.h"
#include "output/MissingGlyphs.h"
#include "platform/fs/Utf16Writer.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QString line(const QString &character, const QString &code, const QString &where)
{
    return u"Character \"%1\" (U+%2)%3 is in no configured font: it shows as \"#\"."_s.arg(character, code, where);
}

} // namespace

class tst_MissingGlyphs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reported_data();
    void reported();
    void coverage_data();
    void coverage();
    void configuredFonts();
    void everyCharacterNamedOnce();
    void namedByFopAlone();
    void inAnotherFaceOnly();

private:
    QTemporaryDir m_dir;
    QString m_dejaVu;
};

void tst_MissingGlyphs::initTestCase()
{
    m_dejaVu = FontMetrics::GetFontFile(u"DejaVu Sans (TrueType)"_s);
    QVERIFY2(!m_dejaVu.isEmpty(), "DejaVu Sans is installed with the build's packages");
}

// FOP names a glyph once per font it looked in, and again on later pages:
// each code counts once.
void tst_MissingGlyphs::reported_data()
{
    QTest::addColumn<QString>("log");
    QTest::addColumn<QList<char32_t>>("codes");
    const QString thai = u"WARNING: Glyph \"ก\" (0xe01, kokaithai) not available in font \"LiberationSerif\".\n"_s;
    const QString thaiSans = u"WARNING: Glyph \"ก\" (0xe01, kokaithai) not available in font \"DejaVuSans\".\n"_s;
    const QString sign = u"WARNING: Glyph \"?\" (0xf44d) not available in font \"IPAGothic\".\n"_s;
    QTest::newRow("none") << u"INFO: Rendered page #1.\n"_s << QList<char32_t>{};
    QTest::newRow("one glyph named three times") << thai + thaiSans + thai << QList<char32_t>{0xe01};
    QTest::newRow("two, in the order first named") << sign + thai + sign << QList<char32_t>{0xf44d, 0xe01};
}

void tst_MissingGlyphs::reported()
{
    QFETCH(QString, log);
    QFETCH(QList<char32_t>, codes);
    QCOMPARE(MissingGlyphs::reported(log), codes);
}

void tst_MissingGlyphs::coverage_data()
{
    QTest::addColumn<uint>("character");
    QTest::addColumn<bool>("has");
    QTest::addColumn<bool>("needsNoGlyph");
    QTest::newRow("Latin") << uint(u'a') << true << false;
    QTest::newRow("Hebrew") << uint(0x05D0) << true << false;
    QTest::newRow("Arabic") << uint(0x0627) << true << false;
    QTest::newRow("Thai") << uint(0x0E01) << false << false;
    QTest::newRow("a sign beyond U+FFFF") << uint(0x1F44D) << false << false;
    QTest::newRow("blank") << uint(u' ') << true << true;
    QTest::newRow("no-break space") << uint(0x00A0) << true << true;
    QTest::newRow("zero width space") << uint(0x200B) << false << true;
    QTest::newRow("right-to-left mark") << uint(0x200F) << true << true;
    QTest::newRow("line feed") << uint(u'\n') << false << true;
}

void tst_MissingGlyphs::coverage()
{
    QFETCH(uint, character);
    QFETCH(bool, has);
    QFETCH(bool, needsNoGlyph);
    const FontCoverage dejaVu({m_dejaVu});
    if (!needsNoGlyph)
        QCOMPARE(dejaVu.has(character), has);
    QCOMPARE(FontCoverage::needsNoGlyph(character), needsNoGlyph);
    QVERIFY(!FontCoverage().has(u'a'));
}

// The files of the configuration the set-up writes: each once, by its URL.
void tst_MissingGlyphs::configuredFonts()
{
    const QString file = m_dir.filePath(u"conf.xml"_s);
    const QString text = u"<fop version=\"1.0\"><renderers><renderer mime=\"application/pdf\"><fonts>\r\n"
                         "<font kerning=\"yes\" embed-url=\"file:///fonts/My%20Fonts%20&amp;%20More/a.ttf\">\r\n"
                         "<font-triplet name=\"Arial\" style=\"normal\" weight=\"normal\"/>\r\n</font>\r\n"
                         "<font kerning=\"yes\" embed-url=\"file:///fonts/b.ttf\">\r\n"
                         "<font-triplet name=\"IPAGothic\" style=\"normal\" weight=\"normal\"/>\r\n</font>\r\n"
                         "<font kerning=\"yes\" embed-url=\"file:///fonts/b.ttf\">\r\n"
                         "<font-triplet name=\"IPAGothic\" style=\"italic\" weight=\"normal\"/>\r\n</font>\r\n"
                         "</fonts></renderer></renderers></fop>\r\n"_s;
    QVERIFY(Utf16Writer::replace(file, text));
    QCOMPARE(FontCoverage::configuredFonts(file), (QStringList{u"/fonts/My Fonts & More/a.ttf"_s, u"/fonts/b.ttf"_s}));
    QCOMPARE(FontCoverage::configuredFonts(m_dir.filePath(u"none.xml"_s)), QStringList());
}

// A Thai character in the book's title and in a topic, one in four topics,
// a sign FOP names by its low 16 bits, letters only the stylesheets' words
// hold, and characters that need no glyph.
void tst_MissingGlyphs::everyCharacterNamedOnce()
{
    const QString docBook = m_dir.filePath(u"vellumor.xml"_s);
    const QString fo = m_dir.filePath(u"vellumor.fo"_s);
    QVERIFY(TestSupport::writeAll(
        docBook, u"<?xml version=\"1.0\" encoding=\"utf-8\"?><book><bookinfo><title>Book ก</title></bookinfo>"
                 "<chapter><title>Chapter שלום</title>"
                 "<section><title>One</title><para>ขค\u200B 👍 \u200Fשלום ข</para></section>"
                 "<section><title>Two</title><para>ข</para></section>"
                 "<section><title>Three</title><para>ข ก</para></section>"
                 "<section><title>Four</title><para>ขข</para></section></chapter></book>"_s.toUtf8()));
    QVERIFY(TestSupport::writeAll(
        fo, u"<?xml version=\"1.0\" encoding=\"utf-8\"?><fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\">"
            "<fo:block>สารบัญ</fo:block><fo:block>Book ก ข</fo:block></fo:root>"_s.toUtf8()));
    const QStringList lines =
        MissingGlyphs::describe(docBook, fo, FontCoverage({m_dejaVu}), {0xf44d, 0x0e02});
    const QString added = u" of the text the stylesheets add"_s;
    QCOMPARE(lines, (QStringList{line(u"ก"_s, u"0E01"_s, u" of book \"Book ก\" and topic \"Three\""_s),
                                 line(u"ข"_s, u"0E02"_s, u" of topic \"One\", topic \"Two\", topic \"Three\" and 1 more"_s),
                                 line(u"ค"_s, u"0E04"_s, u" of topic \"One\""_s),
                                 line(u"👍"_s, u"1F44D"_s, u" of topic \"One\""_s),
                                 line(u"ส"_s, u"0E2A"_s, added), line(u"า"_s, u"0E32"_s, added),
                                 line(u"ร"_s, u"0E23"_s, added), line(u"บ"_s, u"0E1A"_s, added),
                                 line(u"ั"_s, u"0E31"_s, added), line(u"ญ"_s, u"0E0D"_s, added)}));
}

// A code FOP names that neither text holds (a font FOP could not read,
// say) is named by its code; one that a configured font has is missing
// from the font of a text that holds it.
void tst_MissingGlyphs::namedByFopAlone()
{
    const QString docBook = m_dir.filePath(u"latin.xml"_s);
    QVERIFY(TestSupport::writeAll(docBook, "<book><chapter><title>C</title><section><title>T</title><para>abc</para>"
                                           "</section></chapter></book>"));
    QCOMPARE(MissingGlyphs::describe(docBook, docBook, FontCoverage({m_dejaVu}), {0x0062, 0x1234}),
             (QStringList{u"Character \"b\" (U+0062) of topic \"T\" is missing from a font its text is set in, and shows "
                          "as \"#\" there; fonts that have it: DejaVu Sans."_s,
                          u"Character U+1234 is in no configured font: it shows as \"#\"."_s}));
}

// DejaVu Sans Bold has the bold letters of mathematics, its regular face
// not: in a regular text FOP names the letter by its low 16 bits, and the
// bold face is said to have it.
void tst_MissingGlyphs::inAnotherFaceOnly()
{
    const QString bold = FontMetrics::GetFontFile(u"DejaVu Sans Bold (TrueType)"_s);
    QVERIFY(!bold.isEmpty());
    const QString docBook = m_dir.filePath(u"bold.xml"_s);
    QVERIFY(TestSupport::writeAll(docBook, u"<book><chapter><title>C</title><section><title>Formulas</title>"
                                           "<para>Let 𝗔 be a set, 𝗕 another, ℵ its size.</para></section></chapter></book>"_s.toUtf8()));
    const FontCoverage coverage({m_dejaVu, bold});
    QVERIFY(coverage.has(0x1D5D4) && !FontCoverage({m_dejaVu}).has(0x1D5D4));
    QCOMPARE(MissingGlyphs::describe(docBook, docBook, coverage, MissingGlyphs::reported(
                                         u"WARNING: Glyph \"헔\" (0xd5d4) not available in font \"DejaVuSans\".\n"_s)),
             QStringList{u"Character \"𝗔\" (U+1D5D4) of topic \"Formulas\" is missing from a font its text is set in, "
                         "and shows as \"#\" there; fonts that have it: DejaVu Sans Bold."_s});
}

QTEST_GUILESS_MAIN(tst_MissingGlyphs)
#include "tst_missingglyphs.moc"
