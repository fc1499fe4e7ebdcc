// The one gate of a run's pictures: each is checked as a file and as an
// image, and is shown under the name the kind's reader resolves (escaped by
// URI rules for pages and FOP, a stand-in of a plain name for compiled
// help, fitted to the page for FOP), or is named with its topic and why
// and replaced by its reference.
#include "common/TestSupport.h"

#include "output/DocBookPictures.h"
#include "platform/error/VellumorError.h"
#include "platform/xml/XmlDocument.h"

#include <QDataStream>
#include <array>
#include <QImage>
#include <QUrl>
#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Folder, relative to the project, that receives the copies made for compiled help. topicPictures
// expects it not to exist at all when no copy is due, and oneStandInPerFile lists the files in it.
const QString StandIns = u"temp/pictures"_s;
using Reader = DocBookPictures::Reader;

// Only compiled help gets a folder for copies; the other readers get an empty one. The 600 is the
// page height that fittedForFop_data fits against: a picture 2,250 points high is shrunk by
// 600/2,250.
DocBookPictures::Naming naming(Reader reader)
{
    return {reader, reader == Reader::CompiledHelp ? StandIns : QString(), 600};
}

// A book of one topic showing the pictures, the cover first when given.
QByteArray docBook(const QStringList &references, const QString &cover = {}, const QString &scale = u"100"_s)
{
    // Each reference becomes its own informalfigure in the one section. The reference is
    // HTML-escaped so a name like a"b.png still yields well-formed XML, and every picture gets the
    // same scale.
    QString pictures;
    for (const QString &reference : references)
        pictures += u"<informalfigure><mediaobject><imageobject><imagedata fileref=\"%1\" format=\"PNG\" scale=\"%2\"/>"
                    "</imageobject></mediaobject></informalfigure>"_s.arg(reference.toHtmlEscaped(), scale);
    // Cover markup is added only for a non-empty reference. It sits in bookinfo ahead of the
    // chapter, so shownReferences lists the cover before the topic's pictures.
    const QString coverInfo =
        cover.isEmpty() ? QString()
                        : u"<releaseinfo role=\"cover\"><inlinemediaobject><imageobject><imagedata fileref=\"%1\"/></imageobject>"
                          "</inlinemediaobject></releaseinfo>"_s.arg(cover.toHtmlEscaped());
    // The section's title "First topic" is the topic name that the expected report lines quote.
    return (u"<?xml version=\"1.0\" encoding=\"utf-8\"?><book lang=\"en\"><bookinfo><title>Book</title>"_s + coverInfo
            + u"</bookinfo><chapter><title>Chapter one</title><section id=\"topic1\"><title>First topic</title>"_s + pictures
            + u"<para>Text</para></section></chapter></book>"_s)
        .toUtf8();
}

// The fill colour is taken from the size, so pictures of different sizes differ in their pixels
// too. The save result is returned so init can QVERIFY it.
bool writePicture(const QString &path, const QSize &size, const char *format = "PNG")
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(size.width() % 256, size.height() % 256, 99));
    return image.save(path, format);
}

// A grey TIFF picture of one pixel, uncompressed: the PDF shows it, browsers not.
QByteArray tiff()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The stream's byte order has to agree with the order declared by the header's first two
    // bytes, or every field after them would be read swapped.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("II", 2);
    out << quint16(42) << quint32(8) << quint16(8);
    // The offset of the one pixel byte equals everything written before it: 8 header bytes, a
    // 2-byte entry count, 8 entries of 12 bytes and a 4-byte zero, that is 8 + 2 + 96 + 4 = 110.
    const quint32 pixels = 8 + 2 + 8 * 12 + 4;
    // Width, height, bits per sample, no compression, black is zero, the strip, its rows, its bytes.
    const QList<std::array<quint32, 3>> entries{{256, 3, 1}, {257, 3, 1}, {258, 3, 8}, {259, 3, 1},
                                                {262, 3, 1}, {273, 4, pixels}, {278, 3, 1}, {279, 4, 1}};
    // Each entry is 12 bytes: the tag and type as 16-bit values, then a count of one and the
    // value, each as 32-bit values.
    for (const auto &[tag, type, value] : entries)
        out << quint16(tag) << quint16(type) << quint32(1) << quint32(value);
    // The zero offset ends the list of directories; the byte after it is the pixel that the strip
    // entry points at.
    out << quint32(0) << quint8(0x80);
    return bytes;
}

// A picture no browser, FOP or help viewer shows: a Targa picture of one pixel.
QByteArray targa()
{
    // The 18-byte header starts zeroed, so only the fields set below differ from zero.
    QByteArray bytes(18, '\0');
    bytes[2] = 2; // true colour
    bytes[12] = 1; // width
    bytes[14] = 1; // height
    bytes[16] = 24;
    // One pixel of three bytes follows the header.
    bytes += QByteArray(3, '\x7f');
    return bytes + QByteArray(8, '\0') + "TRUEVISION-XFILE." + '\0';
}

// Each imagedata's reference in document order; "[...]" for a picture
// whose place holds the text of a textobject instead.
QStringList shownReferences(const QString &file)
{
    // Validation is off so the DocBook needs no DTD. A load failure returns one "not XML:" entry,
    // so a comparison shows the parser's reason instead of an empty list.
    XmlDocument document;
    document.setValidateOnParse(false);
    if (!document.load(file))
        return {u"not XML: "_s + document.parseError().reason};
    QStringList shown;
    // The walk does not descend into an imagedata or a textobject. A textobject's whole text
    // counts as one entry, which is how a replaced picture's "[reference]" or a kept caption shows
    // up.
    std::function<void(const XmlNode &)> walk = [&](const XmlNode &node) {
        for (const XmlNode &child : node.childNodes()) {
            if (child.localName() == u"imagedata")
                shown << child.getAttribute(u"fileref"_s);
            else if (child.localName() == u"textobject")
                shown << child.text();
            else
                walk(child);
        }
    };
    walk(document.documentElement());
    return shown;
}

} // namespace

// Each test function works on a fresh project that init builds, so files and copies left by one
// function never reach the next.
class tst_DocBookPictures : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void topicPictures_data();
    void topicPictures();
    void damagedOrOfAnotherType_data();
    void damagedOrOfAnotherType();
    void fittedForFop_data();
    void fittedForFop();
    void largestDecoded();
    void cover_data();
    void cover();
    void oneStandInPerFile();
    void captionStaysInThePicturesPlace();
    void documentUntouchedWhenAllAreShown();
    void unreadableDocument();
    void plainReference_data();
    void plainReference();

private:
    DocBookPictures::Outcome check(const QStringList &references, Reader reader, const QString &cover = {},
                                   const QString &coverReference = {}, const QString &scale = u"100"_s);
    XmlNode imagedata(XmlDocument &document) const;

    // Owns the temporary folder. Replacing it in init deletes the previous function's folder with
    // everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_project; // ends in "/"
    // Path of the DocBook file that check rewrites on every call and that the tests then read
    // back.
    QString m_docBook;
};

void tst_DocBookPictures::init()
{
    // QtTest calls init before every test function. Assigning a new folder here destroys the old
    // one.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The project is the Proj subfolder, so a file written to the temporary folder itself lies
    // outside the project yet is reachable as "../name".
    m_project = m_dir->filePath(u"Proj"_s) + u'/';
    // The remaining pictures that the data rows name and this function does not write must come
    // from this copied tree.
    QVERIFY(TestSupport::copyTree(TestSupport::fixture(u"output/images"_s), m_project));
    const QString images = m_project + u"img/en/"_s;
    // The width rises by one per name, 10 to 17, so each of these eight files has its own size and
    // content.
    int width = 10;
    for (const QString &name : {u"снимок.png"_s, u"Übersicht.png"_s, u"my picture.png"_s, u"a#b.png"_s, u"100%.png"_s,
                                u"a%20b.png"_s, u"a\"b.png"_s, u"😀.png"_s})
        QVERIFY(writePicture(images + name, {width++, 7}));
    // The wide and tall pictures feed fittedForFop and largestDecoded. At 96 dpi their 3,000
    // pixels come to 2,250 points.
    QVERIFY(writePicture(images + u"wide.png"_s, {3000, 100}));
    QVERIFY(writePicture(images + u"tall.png"_s, {100, 3000}));
    QVERIFY(writePicture(images + u"photo.jpg"_s, {40, 30}, "JPG"));
    QVERIFY(writePicture(images + u"old.bmp"_s, {20, 10}, "BMP"));
    QVERIFY(TestSupport::writeAll(images + u"draw.svg"_s, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" "
                                                          "height=\"20\"><rect width=\"40\" height=\"20\"/></svg>"));
    QVERIFY(TestSupport::writeAll(images + u"broken.svg"_s, "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect"));
    QVERIFY(TestSupport::writeAll(images + u"zero.png"_s, QByteArray()));
    QVERIFY(writePicture(images + u"whole.png"_s, {200, 200}));
    // Dropping the last 40 bytes of a valid PNG keeps its header readable but leaves its data
    // incomplete, which gives the "cannot be read whole" case.
    QVERIFY(TestSupport::writeAll(images + u"truncated.png"_s, TestSupport::readAll(images + u"whole.png"_s).chopped(40)));
    QVERIFY(TestSupport::writeAll(images + u"text.png"_s, "just words"));
    QVERIFY(TestSupport::writeAll(images + u"image.tga"_s, targa()));
    QVERIFY(TestSupport::writeAll(images + u"scan.tif"_s, tiff()));
    // This picture lies outside the project, for the "outside the project" row.
    QVERIFY(writePicture(m_dir->filePath(u"elsewhere.png"_s), {3, 3}));
    // A link to a real picture still has to be refused as "not a file of" the language folder.
    QVERIFY(QFile::link(m_project + u"img/en/a.png"_s, m_project + u"img/en/link.png"_s));
    // A folder whose name looks like a picture, which must also be refused.
    QVERIFY(QDir().mkpath(m_project + u"img/en/folder.png"_s));
    // Only temp is made, not temp/pictures, so the existence of the copies folder shows that a
    // copy was made.
    QVERIFY(QDir().mkpath(m_project + u"temp"_s));
    m_docBook = m_project + u"temp/vellumor.xml"_s;
}

// The cover argument is the picture file's path, while coverReference is what the document's cover
// imagedata holds. A failed write returns -1 not shown, so any comparison on the outcome fails.
DocBookPictures::Outcome tst_DocBookPictures::check(const QStringList &references, Reader reader, const QString &cover,
                                                    const QString &coverReference, const QString &scale)
{
    if (!TestSupport::writeAll(m_docBook, docBook(references, coverReference, scale)))
        return {{u"the document could not be written"_s}, -1};
    return DocBookPictures::check(m_docBook, m_project, u"en"_s, cover, naming(reader));
}

// The document's first imagedata.
XmlNode tst_DocBookPictures::imagedata(XmlDocument &document) const
{
    // The node returned belongs to the caller's document, which is why the document is passed in
    // and must outlive the node.
    document.setValidateOnParse(false);
    if (!document.load(m_docBook))
        return {};
    // The search is depth first in document order and stops at the first imagedata found.
    std::function<XmlNode(const XmlNode &)> find = [&](const XmlNode &node) -> XmlNode {
        for (const XmlNode &child : node.childNodes()) {
            if (child.localName() == u"imagedata")
                return child;
            if (const XmlNode found = find(child); !found.isNull())
                return found;
        }
        return {};
    };
    return find(document.documentElement());
}

void tst_DocBookPictures::topicPictures_data()
{
    QTest::addColumn<QString>("reference");
    // The reader is stored as the int value of a Reader and converted back in topicPictures.
    QTest::addColumn<int>("reader");
    QTest::addColumn<QString>("why");       // after the picture and its topic; "" shown
    QTest::addColumn<QString>("shownAs");   // the reference the document holds then
    QTest::addColumn<QString>("standInOf"); // the file a stand-in copies, relative; "" none
    // The report names the language folder by its full path. topicPictures puts the project
    // folder, without its trailing slash, in place of $P.
    const QString notOurs = u" cannot be shown: not a file of $P/img/en"_s;
    const int pages = int(Reader::Pages);
    const int fop = int(Reader::Formatter);
    const int help = int(Reader::CompiledHelp);
    // Copies are numbered from 1 within a run and keep the source's extension.
    const QString firstStandIn = u"temp/pictures/1.png"_s;
    // Plain names, in a subfolder or not, stay unchanged for every reader. SVG stays unchanged for
    // pages and compiled help, TIFF for FOP only.
    QTest::newRow("shown") << u"img/en/a.png"_s << pages << QString() << u"img/en/a.png"_s << QString();
    QTest::newRow("shown in compiled help") << u"img/en/a.png"_s << help << QString() << u"img/en/a.png"_s << QString();
    QTest::newRow("in a subfolder") << u"img/en/sub/b.png"_s << help << QString() << u"img/en/sub/b.png"_s << QString();
    QTest::newRow("JPEG") << u"img/en/photo.jpg"_s << fop << QString() << u"img/en/photo.jpg"_s << QString();
    QTest::newRow("BMP") << u"img/en/old.bmp"_s << pages << QString() << u"img/en/old.bmp"_s << QString();
    QTest::newRow("SVG, pages") << u"img/en/draw.svg"_s << pages << QString() << u"img/en/draw.svg"_s << QString();
    QTest::newRow("SVG, compiled help") << u"img/en/draw.svg"_s << help << QString() << u"img/en/draw.svg"_s << QString();
    QTest::newRow("TIFF, FOP") << u"img/en/scan.tif"_s << fop << QString() << u"img/en/scan.tif"_s << QString();
    QTest::newRow("TIFF, pages") << u"img/en/scan.tif"_s << pages
                                 << u" cannot be shown: it is a TIFF picture, which browsers and help viewers do not show"_s
                                 << u"[img/en/scan.tif]"_s << QString();
    QTest::newRow("TIFF, compiled help") << u"img/en/scan.tif"_s << help
                                         << u" cannot be shown: it is a TIFF picture, which browsers and help viewers do not show"_s
                                         << u"[img/en/scan.tif]"_s << QString();
    // A name as a URI: "#" would end it, "%" begin an escape, a letter beyond ASCII be guessed at.
    QTest::newRow("Cyrillic name, pages") << u"img/en/снимок.png"_s << pages << QString()
                                          << u"img/en/%D1%81%D0%BD%D0%B8%D0%BC%D0%BE%D0%BA.png"_s << QString();
    // Escaping the name makes "#" %23, so it no longer cuts the reference short as a fragment.
    QTest::newRow("hash, pages") << u"img/en/a#b.png"_s << pages << QString() << u"img/en/a%23b.png"_s << QString();
    QTest::newRow("hash, FOP") << u"img/en/a#b.png"_s << fop << QString() << u"img/en/a%23b.png"_s << QString();
    QTest::newRow("percent, pages") << u"img/en/100%.png"_s << pages << QString() << u"img/en/100%25.png"_s << QString();
    // The percent sign itself is escaped, as %25, so FOP reads the literal name "a%20b.png" and
    // not a name with a blank.
    QTest::newRow("an escape in the name, FOP") << u"img/en/a%20b.png"_s << fop << QString() << u"img/en/a%2520b.png"_s
                                               << QString();
    QTest::newRow("quote, pages") << u"img/en/a\"b.png"_s << pages << QString() << u"img/en/a%22b.png"_s << QString();
    QTest::newRow("blank, FOP") << u"img/en/my picture.png"_s << fop << QString() << u"img/en/my%20picture.png"_s
                                << QString();
    QTest::newRow("emoji, pages") << u"img/en/😀.png"_s << pages << QString() << u"img/en/%F0%9F%98%80.png"_s << QString();
    // Compiled help: a plain name.
    QTest::newRow("Cyrillic name, compiled help")
        << u"img/en/снимок.png"_s << help << QString() << firstStandIn << u"img/en/снимок.png"_s;
    QTest::newRow("umlaut, compiled help")
        << u"img/en/Übersicht.png"_s << help << QString() << firstStandIn << u"img/en/Übersicht.png"_s;
    QTest::newRow("blank, compiled help")
        << u"img/en/my picture.png"_s << help << QString() << firstStandIn << u"img/en/my picture.png"_s;
    QTest::newRow("hash, compiled help") << u"img/en/a#b.png"_s << help << QString() << firstStandIn << u"img/en/a#b.png"_s;
    QTest::newRow("an escape in the name, compiled help")
        << u"img/en/a%20b.png"_s << help << QString() << firstStandIn << u"img/en/a%20b.png"_s;
    QTest::newRow("quote, compiled help") << u"img/en/a\"b.png"_s << help << QString() << firstStandIn << u"img/en/a\"b.png"_s;
    QTest::newRow("emoji, compiled help") << u"img/en/😀.png"_s << help << QString() << firstStandIn << u"img/en/😀.png"_s;
    // Not shown.
    QTest::newRow("missing") << u"img/en/none.png"_s << pages << u" is missing!"_s << u"[img/en/none.png]"_s << QString();
    QTest::newRow("missing, compiled help") << u"img/en/снимок2.png"_s << help << u" is missing!"_s
                                            << u"[img/en/снимок2.png]"_s << QString();
    QTest::newRow("another language's") << u"img/de/c.png"_s << pages << notOurs << u"[img/de/c.png]"_s << QString();
    // This reference resolves to the picture written outside the project in init, which exists but
    // is refused.
    QTest::newRow("outside the project") << u"../elsewhere.png"_s << help << notOurs << u"[../elsewhere.png]"_s << QString();
    // The reference first enters img/en, then climbs out of it, and is refused on where it leads.
    QTest::newRow("leading out of the folder") << u"img/en/../../notes.txt"_s << fop << notOurs
                                               << u"[img/en/../../notes.txt]"_s << QString();
    // An absolute path is refused even though it names a real picture inside img/en.
    QTest::newRow("absolute") << u"$P/img/en/a.png"_s << help << notOurs << u"[$P/img/en/a.png]"_s << QString();
    QTest::newRow("a link") << u"img/en/link.png"_s << pages << notOurs << u"[img/en/link.png]"_s << QString();
    QTest::newRow("a folder") << u"img/en/folder.png"_s << pages << notOurs << u"[img/en/folder.png]"_s << QString();
}

void tst_DocBookPictures::topicPictures()
{
    QFETCH(QString, reference);
    QFETCH(int, reader);
    QFETCH(QString, why);
    QFETCH(QString, shownAs);
    QFETCH(QString, standInOf);
    // The project path without its trailing "/" matches the "$P/img/en" form the messages use.
    const QString folder = m_project.chopped(1);
    reference.replace(u"$P"_s, folder);
    why.replace(u"$P"_s, folder);
    shownAs.replace(u"$P"_s, folder);
    const DocBookPictures::Outcome outcome = check({reference}, Reader(reader));
    // A row with an empty why expects no line. Otherwise one line reading "Picture "<reference>"
    // of topic "First topic"" followed by why.
    const QStringList lines = why.isEmpty() ? QStringList()
                                            : QStringList{u"Picture \"%1\" of topic \"First topic\""_s.arg(reference) + why};
    QCOMPARE(outcome.lines, lines);
    // One report line per picture not shown, so notShown is 0 or 1 here.
    QCOMPARE(outcome.notShown, lines.size());
    QCOMPARE(shownReferences(m_docBook), QStringList{shownAs});
    if (standInOf.isEmpty()) {
        QVERIFY(!QFileInfo::exists(m_project + StandIns));
        return;
    }
    // A copy must be byte for byte the source file, and its own name must pass isPlainReference.
    QCOMPARE(TestSupport::readAll(m_project + shownAs), TestSupport::readAll(m_project + standInOf));
    QVERIFY(DocBookPictures::isPlainReference(shownAs));
}

// A file that is no picture every output shows is named with why, for
// every kind alike: a reader stops at it, or shows it broken.
void tst_DocBookPictures::damagedOrOfAnotherType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("why"); // how the line goes on after "cannot be shown: "
    QTest::newRow("zero bytes") << u"zero.png"_s << u"the file is empty"_s;
    QTest::newRow("truncated") << u"truncated.png"_s << u"the PNG picture is damaged: it cannot be read whole"_s;
    QTest::newRow("words") << u"text.png"_s << u"it is not a picture"_s;
    QTest::newRow("a type no output shows")
        << u"image.tga"_s
        << u"it is a TARGA picture, which the outputs do not show: they show PNG, JPEG, GIF, BMP and SVG pictures, and the "
           "PDF TIFF ones too"_s;
    QTest::newRow("broken drawing") << u"broken.svg"_s << u"the SVG picture is damaged: "_s;
}

void tst_DocBookPictures::damagedOrOfAnotherType()
{
    QFETCH(QString, name);
    QFETCH(QString, why);
    const QString reference = u"img/en/"_s + name;
    // check rewrites the document each time, so each reader starts from the original references
    // and not from the previous replacement.
    for (const Reader reader : {Reader::Pages, Reader::Formatter, Reader::CompiledHelp}) {
        // The second, valid picture must stay shown: only the damaged one is counted and replaced.
        const DocBookPictures::Outcome outcome = check({reference, u"img/en/a.png"_s}, reader);
        QCOMPARE(outcome.notShown, 1);
        QCOMPARE(outcome.lines.size(), 1);
        const QString line = u"Picture \"%1\" of topic \"First topic\" cannot be shown: "_s.arg(reference) + why;
        // A prefix is compared because the broken SVG's line goes on with the parser's own message
        // after "damaged: ".
        QVERIFY2(outcome.lines.first().startsWith(line), qPrintable(outcome.lines.first()));
        QCOMPARE(shownReferences(m_docBook).first(), u'[' + reference + u']');
    }
}

// FOP shows a raster picture at its scale, but no wider than its column
// and no higher than a page; a drawing as it is.
void tst_DocBookPictures::fittedForFop_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("scale");
    // An expected width has the form "min(100%, Npt)", the picture's size in points capped at the
    // column's width.
    QTest::addColumn<QString>("width"); // "" left to FOP
    // A picture naming no resolution is taken at 72 dpi, one point a pixel.
    QTest::newRow("small") << u"a.png"_s << u"100"_s << u"min(100%, 3.00pt)"_s;
    // Qt writes 96 dpi into a picture: 3,000 pixels are 2,250 points.
    QTest::newRow("wider than any page") << u"wide.png"_s << u"100"_s << u"min(100%, 2250.00pt)"_s;
    // Half of 2,250 points is 1,125.
    QTest::newRow("at half its size") << u"wide.png"_s << u"50"_s << u"min(100%, 1125.00pt)"_s;
    // A missing scale is taken as 100.
    QTest::newRow("no scale") << u"wide.png"_s << QString() << u"min(100%, 2250.00pt)"_s;
    // 600 points high at most: 2,250 points high, so 75 points wide at 600/2,250 of its size.
    QTest::newRow("higher than the page") << u"tall.png"_s << u"100"_s << u"min(100%, 20.00pt)"_s;
    // A drawing gets no width, and its scale is left as given.
    QTest::newRow("a drawing") << u"draw.svg"_s << u"100"_s << QString();
}

void tst_DocBookPictures::fittedForFop()
{
    QFETCH(QString, name);
    QFETCH(QString, scale);
    QFETCH(QString, width);
    // Every row's picture exists and is shown, so nothing may be counted as not shown.
    QCOMPARE(check({u"img/en/"_s + name}, Reader::Formatter, {}, {}, scale).notShown, 0);
    XmlDocument document;
    // The document is declared first so that the node found keeps its document alive.
    const XmlNode picture = imagedata(document);
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.getAttribute(u"width"_s), width);
    if (width.isEmpty()) {
        QCOMPARE(picture.getAttribute(u"scale"_s), scale);
        return;
    }
    // The DocBook stylesheets scale the content to the width so given.
    QCOMPARE(picture.getAttribute(u"scalefit"_s), u"1"_s);
    // The scale is already folded into the width, such as 1,125 points for 50, so keeping it would
    // apply it twice.
    QVERIFY(!picture.hasAttribute(u"scale"_s));
}

// What FOP holds of the largest picture decoded: its rows of pixels.
void tst_DocBookPictures::largestDecoded()
{
    // Only the missing picture is not shown. The largest decoded picture is the 3,000 by 100 one.
    const DocBookPictures::Outcome outcome =
        check({u"img/en/a.png"_s, u"img/en/wide.png"_s, u"img/en/draw.svg"_s, u"img/en/none.png"_s}, Reader::Formatter);
    QCOMPARE(outcome.notShown, 1);
    // The bounds allow three or four bytes per pixel: from 900,000 to 1,200,000.
    QVERIFY2(outcome.largestDecoded >= 3000 * 100 * 3 && outcome.largestDecoded <= 3000 * 100 * 4,
             qPrintable(QString::number(outcome.largestDecoded)));
}

// The cover is the user's choice of any picture file; the pages show a copy
// beside them, FOP reads it by its file URI, compiled help by a stand-in.
void tst_DocBookPictures::cover_data()
{
    QTest::addColumn<QString>("cover");     // relative to the test's folder
    // For pages the document refers to the copy beside the pages; for FOP and compiled help it
    // refers to the cover file's full path.
    QTest::addColumn<QString>("reference"); // "$C" the cover's full path
    QTest::addColumn<int>("reader");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shownAs"); // "$U" the cover's file URI
    QTest::newRow("pages: copied beside them") << u"Proj/cover.jpg"_s << u"img/en/cover.jpg"_s << int(Reader::Pages)
                                               << QString() << u"img/en/cover.jpg"_s;
    QTest::newRow("pages: a name as a URI") << u"my cover#1.jpg"_s << u"img/en/my cover#1.jpg"_s << int(Reader::Pages)
                                            << QString() << u"img/en/my%20cover%231.jpg"_s;
    // FOP gets the cover's file URI, fully encoded, so the blank and "#" appear escaped.
    QTest::newRow("PDF: by its URI") << u"my cover#1.jpg"_s << u"$C"_s << int(Reader::Formatter) << QString() << u"$U"_s;
    QTest::newRow("compiled help: a stand-in") << u"Proj/cover.jpg"_s << u"$C"_s << int(Reader::CompiledHelp) << QString()
                                               << u"temp/pictures/1.jpg"_s;
    // A name starting with "gone" is never written by cover(), so this file does not exist.
    QTest::newRow("missing") << u"gone.png"_s << u"$C"_s << int(Reader::CompiledHelp)
                             << u"Cover picture \"$C\" is missing!"_s << u"[$C]"_s;
    QTest::newRow("not a picture") << u"Proj/notes.txt"_s << u"$C"_s << int(Reader::Formatter)
                                   << u"Cover picture \"$C\" cannot be shown: not a picture file"_s << u"[$C]"_s;
    // The damaged cover is the truncated PNG written in init.
    QTest::newRow("damaged") << u"Proj/img/en/truncated.png"_s << u"$C"_s << int(Reader::Formatter)
                             << u"Cover picture \"$C\" cannot be shown: the PNG picture is damaged: it cannot be read whole"_s
                             << u"[$C]"_s;
}

void tst_DocBookPictures::cover()
{
    QFETCH(QString, cover);
    QFETCH(QString, reference);
    QFETCH(int, reader);
    QFETCH(QString, line);
    QFETCH(QString, shownAs);
    // The cover path is relative to the temporary folder, so "Proj/..." rows lie inside the
    // project and the others beside it.
    const QString path = m_dir->filePath(cover);
    // An existing file is kept as it is, so its content decides the row's outcome.
    if (!QFileInfo::exists(path) && !cover.startsWith(u"gone"_s))
        QVERIFY(writePicture(path, {8, 6}, "JPG"));
    for (QString *text : {&reference, &line, &shownAs})
        text->replace(u"$C"_s, path);
    // The expected URI comes from QUrl's fully encoded form of the same path.
    shownAs.replace(u"$U"_s, QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    const DocBookPictures::Outcome outcome = check({u"img/en/a.png"_s}, Reader(reader), path, reference);
    QCOMPARE(outcome.lines, line.isEmpty() ? QStringList() : QStringList{line});
    // The cover comes first, then the topic's picture, which stays unchanged.
    QCOMPARE(shownReferences(m_docBook), (QStringList{shownAs, u"img/en/a.png"_s}));
    // Only a compiled-help copy is compared with the cover file byte for byte.
    if (shownAs.startsWith(StandIns))
        QCOMPARE(TestSupport::readAll(m_project + shownAs), TestSupport::readAll(path));
}

// A picture shown twice is copied once; each file has a name of its own.
void tst_DocBookPictures::oneStandInPerFile()
{
    // The same picture referred to twice must share one copy. The plain name a.png gets no copy,
    // and the numbers follow first appearance: снимок gets 1, Übersicht gets 2.
    const DocBookPictures::Outcome outcome =
        check({u"img/en/снимок.png"_s, u"img/en/a.png"_s, u"img/en/Übersicht.png"_s, u"img/en/снимок.png"_s},
              Reader::CompiledHelp);
    QCOMPARE(outcome.notShown, 0);
    QCOMPARE(shownReferences(m_docBook), (QStringList{u"temp/pictures/1.png"_s, u"img/en/a.png"_s,
                                                      u"temp/pictures/2.png"_s, u"temp/pictures/1.png"_s}));
    // Exactly two files prove that the repeated picture was copied only once.
    QCOMPARE(QDir(m_project + StandIns).entryList(QDir::Files), (QStringList{u"1.png"_s, u"2.png"_s}));
    QCOMPARE(TestSupport::readAll(m_project + u"temp/pictures/2.png"_s),
             TestSupport::readAll(m_project + u"img/en/Übersicht.png"_s));
}

// A picture in a table cell has its caption as its text: that stays, and
// nothing is added.
void tst_DocBookPictures::captionStaysInThePicturesPlace()
{
    // The picture is an empty file, and its inlinemediaobject already holds a textobject with a
    // caption.
    const QByteArray text = "<?xml version=\"1.0\"?><book><chapter><title>C</title><section><title>Cells</title>"
                            "<informaltable><tgroup cols=\"1\"><tbody><row><entry><inlinemediaobject><imageobject>"
                            "<imagedata fileref=\"img/en/zero.png\"/></imageobject><textobject><phrase>Caption</phrase>"
                            "</textobject></inlinemediaobject></entry></row></tbody></tgroup></informaltable>"
                            "</section></chapter></book>";
    QVERIFY(TestSupport::writeAll(m_docBook, text));
    const DocBookPictures::Outcome outcome = DocBookPictures::check(m_docBook, m_project, u"en"_s, {}, naming(Reader::Pages));
    QCOMPARE(outcome.lines,
             QStringList{u"Picture \"img/en/zero.png\" of topic \"Cells\" cannot be shown: the file is empty"_s});
    // Only the caption remains: the imagedata is gone and no bracketed reference is added beside
    // it.
    QCOMPARE(shownReferences(m_docBook), QStringList{u"Caption"_s});
}

// Plain names for pages, as for compiled help: nothing to rename.
void tst_DocBookPictures::documentUntouchedWhenAllAreShown()
{
    // The same bytes are written for each reader and then compared byte for byte, so the document
    // must not even be rewritten when nothing needs replacing.
    const QByteArray text = docBook({u"img/en/a.png"_s, u"img/en/sub/b.png"_s, u"img/en/draw.svg"_s});
    for (const Reader reader : {Reader::Pages, Reader::CompiledHelp}) {
        QVERIFY(TestSupport::writeAll(m_docBook, text));
        QCOMPARE(DocBookPictures::check(m_docBook, m_project, u"en"_s, {}, naming(reader)).notShown, 0);
        QCOMPARE(TestSupport::readAll(m_docBook), text);
    }
}

void tst_DocBookPictures::unreadableDocument()
{
    // An unclosed element makes the document unreadable, and check throws instead of returning an
    // outcome.
    QVERIFY(TestSupport::writeAll(m_docBook, "<book><chapter>"));
    QVERIFY_THROWS_EXCEPTION(VellumorError, DocBookPictures::check(m_docBook, m_project, u"en"_s, {}, naming(Reader::Pages)));
}

void tst_DocBookPictures::plainReference_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<bool>("plain");
    // The rows accept only ASCII letters, digits, "_", "-", "." and forward slashes. A letter
    // beyond ASCII, a blank, "%", "#", a leading "/", "..", a backslash and the empty string each
    // make a reference not plain.
    QTest::newRow("letters and digits") << u"img/en/Screen_1-b.v2.png"_s << true;
    QTest::newRow("Cyrillic") << u"img/ru/снимок.png"_s << false;
    QTest::newRow("umlaut") << u"img/de/Übersicht.png"_s << false;
    QTest::newRow("blank") << u"img/en/a b.png"_s << false;
    QTest::newRow("percent") << u"img/en/a%20b.png"_s << false;
    QTest::newRow("hash") << u"img/en/a#b.png"_s << false;
    QTest::newRow("absolute") << u"/img/en/a.png"_s << false;
    QTest::newRow("up") << u"img/../a.png"_s << false;
    QTest::newRow("backslash") << u"img\\en\\a.png"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void tst_DocBookPictures::plainReference()
{
    QFETCH(QString, reference);
    QFETCH(bool, plain);
    QCOMPARE(DocBookPictures::isPlainReference(reference), plain);
}

// The tests run under a QCoreApplication, without a GUI application object.
QTEST_GUILESS_MAIN(tst_DocBookPictures)
#include "tst_docbookpictures.moc"
