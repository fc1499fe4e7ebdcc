// The pictures of a run's DocBook document, checked before a build shows
// them: each is shown, or named with its topic and replaced by its
// reference; for compiled help a name beyond plain ASCII, and a cover given
// by its full path, get a stand-in of a plain name.
#include "common/TestSupport.h"

#include "output/DocBookPictures.h"
#include "platform/error/VellumorError.h"
#include "platform/xml/XmlDocument.h"

#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString StandIns = u"temp/pictures"_s;

// A book of one topic showing the pictures, the cover first when given.
QByteArray docBook(const QStringList &references, const QString &cover = {})
{
    QString pictures;
    for (const QString &reference : references)
        pictures += u"<informalfigure><mediaobject><imageobject><imagedata fileref=\"%1\" format=\"PNG\"/></imageobject>"
                    "</mediaobject></informalfigure>"_s.arg(reference.toHtmlEscaped());
    const QString coverInfo =
        cover.isEmpty() ? QString()
                        : u"<releaseinfo role=\"cover\"><inlinemediaobject><imageobject><imagedata fileref=\"%1\"/></imageobject>"
                          "</inlinemediaobject></releaseinfo>"_s.arg(cover.toHtmlEscaped());
    return (u"<?xml version=\"1.0\" encoding=\"utf-8\"?><book lang=\"en\"><bookinfo><title>Book</title>"_s + coverInfo
            + u"</bookinfo><chapter><title>Chapter one</title><section id=\"topic1\"><title>First topic</title>"_s + pictures
            + u"<para>Text</para></section></chapter></book>"_s)
        .toUtf8();
}

// Each imagedata's reference in document order; "[...]" for a picture
// whose place holds the text of a textobject instead.
QStringList shownReferences(const QString &file)
{
    XmlDocument document;
    document.setValidateOnParse(false);
    if (!document.load(file))
        return {u"not XML: "_s + document.parseError().reason};
    QStringList shown;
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

class tst_DocBookPictures : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void topicPictures_data();
    void topicPictures();
    void cover_data();
    void cover();
    void oneStandInPerFile();
    void captionStaysInThePicturesPlace();
    void documentUntouchedWhenAllAreShown();
    void unreadableDocument();
    void plainReference_data();
    void plainReference();

private:
    DocBookPictures::Outcome check(const QStringList &references, bool standIns, const QString &cover = {},
                                   const QString &coverReference = {});

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_project; // ends in "/"
    QString m_docBook;
};

void tst_DocBookPictures::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_project = m_dir->filePath(u"Proj"_s) + u'/';
    QVERIFY(TestSupport::copyTree(TestSupport::fixture(u"output/images"_s), m_project));
    for (const QString &name : {u"снимок.png"_s, u"Übersicht.png"_s, u"my picture.png"_s})
        QVERIFY(TestSupport::writeAll(m_project + u"img/en/"_s + name, name.toUtf8()));
    QVERIFY(TestSupport::writeAll(m_dir->filePath(u"elsewhere.png"_s), "elsewhere"));
    QVERIFY(QFile::link(m_project + u"img/en/a.png"_s, m_project + u"img/en/link.png"_s));
    QVERIFY(QDir().mkpath(m_project + u"img/en/folder.png"_s));
    QVERIFY(QDir().mkpath(m_project + u"temp"_s));
    m_docBook = m_project + u"temp/vellumor.xml"_s;
}

DocBookPictures::Outcome tst_DocBookPictures::check(const QStringList &references, bool standIns, const QString &cover,
                                                    const QString &coverReference)
{
    if (!TestSupport::writeAll(m_docBook, docBook(references, coverReference)))
        return {{u"the document could not be written"_s}, -1};
    return DocBookPictures::check(m_docBook, m_project, u"en"_s, cover, standIns ? StandIns : QString());
}

void tst_DocBookPictures::topicPictures_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<bool>("standIns");
    QTest::addColumn<QString>("why");       // after the picture and its topic; "" shown
    QTest::addColumn<QString>("shownAs");   // the reference the document holds then
    QTest::addColumn<QString>("standInOf"); // the file a stand-in copies, relative; "" none
    const QString notOurs = u" cannot be shown: not a file of $P/img/en"_s;
    QTest::newRow("shown") << u"img/en/a.png"_s << false << QString() << u"img/en/a.png"_s << QString();
    QTest::newRow("shown in compiled help") << u"img/en/a.png"_s << true << QString() << u"img/en/a.png"_s << QString();
    QTest::newRow("in a subfolder") << u"img/en/sub/b.png"_s << true << QString() << u"img/en/sub/b.png"_s << QString();
    QTest::newRow("Cyrillic name, pages") << u"img/en/снимок.png"_s << false << QString() << u"img/en/снимок.png"_s << QString();
    QTest::newRow("Cyrillic name, compiled help")
        << u"img/en/снимок.png"_s << true << QString() << u"temp/pictures/1.png"_s << u"img/en/снимок.png"_s;
    QTest::newRow("umlaut, compiled help")
        << u"img/en/Übersicht.png"_s << true << QString() << u"temp/pictures/1.png"_s << u"img/en/Übersicht.png"_s;
    QTest::newRow("blank, compiled help")
        << u"img/en/my picture.png"_s << true << QString() << u"temp/pictures/1.png"_s << u"img/en/my picture.png"_s;
    QTest::newRow("missing") << u"img/en/none.png"_s << false << u" is missing!"_s << u"[img/en/none.png]"_s << QString();
    QTest::newRow("missing, compiled help") << u"img/en/снимок2.png"_s << true << u" is missing!"_s
                                            << u"[img/en/снимок2.png]"_s << QString();
    QTest::newRow("another language's") << u"img/de/c.png"_s << false << notOurs << u"[img/de/c.png]"_s << QString();
    QTest::newRow("outside the project") << u"../elsewhere.png"_s << true << notOurs << u"[../elsewhere.png]"_s << QString();
    QTest::newRow("leading out of the folder") << u"img/en/../../notes.txt"_s << false << notOurs
                                               << u"[img/en/../../notes.txt]"_s << QString();
    QTest::newRow("absolute") << u"$P/img/en/a.png"_s << true << notOurs << u"[$P/img/en/a.png]"_s << QString();
    QTest::newRow("a link") << u"img/en/link.png"_s << false << notOurs << u"[img/en/link.png]"_s << QString();
    QTest::newRow("a folder") << u"img/en/folder.png"_s << false << notOurs << u"[img/en/folder.png]"_s << QString();
}

void tst_DocBookPictures::topicPictures()
{
    QFETCH(QString, reference);
    QFETCH(bool, standIns);
    QFETCH(QString, why);
    QFETCH(QString, shownAs);
    QFETCH(QString, standInOf);
    const QString folder = m_project.chopped(1);
    reference.replace(u"$P"_s, folder);
    why.replace(u"$P"_s, folder);
    shownAs.replace(u"$P"_s, folder);
    const DocBookPictures::Outcome outcome = check({reference}, standIns);
    const QStringList lines = why.isEmpty() ? QStringList()
                                            : QStringList{u"Picture \"%1\" of topic \"First topic\""_s.arg(reference) + why};
    QCOMPARE(outcome.lines, lines);
    QCOMPARE(outcome.notShown, lines.size());
    QCOMPARE(shownReferences(m_docBook), QStringList{shownAs});
    if (standInOf.isEmpty()) {
        QVERIFY(!QFileInfo::exists(m_project + StandIns));
        return;
    }
    QCOMPARE(TestSupport::readAll(m_project + shownAs), TestSupport::readAll(m_project + standInOf));
    QVERIFY(DocBookPictures::isPlainReference(shownAs));
}

// The cover is the user's choice of any picture file; for compiled help
// and the PDF the document names it by its full path.
void tst_DocBookPictures::cover_data()
{
    QTest::addColumn<QString>("cover");     // relative to the test's folder
    QTest::addColumn<QString>("reference"); // "$C" the cover's full path
    QTest::addColumn<bool>("standIns");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shownAs");
    QTest::newRow("pages: copied beside them") << u"Proj/cover.jpg"_s << u"img/en/cover.jpg"_s << false << QString()
                                               << u"img/en/cover.jpg"_s;
    QTest::newRow("PDF: by its path") << u"Proj/cover.jpg"_s << u"$C"_s << false << QString() << u"$C"_s;
    QTest::newRow("compiled help: a stand-in") << u"Proj/cover.jpg"_s << u"$C"_s << true << QString()
                                               << u"temp/pictures/1.jpg"_s;
    QTest::newRow("missing") << u"gone.png"_s << u"$C"_s << true << u"Cover picture \"$C\" is missing!"_s << u"[$C]"_s;
    QTest::newRow("not a picture") << u"Proj/notes.txt"_s << u"$C"_s << false
                                   << u"Cover picture \"$C\" cannot be shown: not a picture file"_s << u"[$C]"_s;
}

void tst_DocBookPictures::cover()
{
    QFETCH(QString, cover);
    QFETCH(QString, reference);
    QFETCH(bool, standIns);
    QFETCH(QString, line);
    QFETCH(QString, shownAs);
    const QString path = m_dir->filePath(cover);
    for (QString *text : {&reference, &line, &shownAs})
        text->replace(u"$C"_s, path);
    const DocBookPictures::Outcome outcome = check({u"img/en/a.png"_s}, standIns, path, reference);
    QCOMPARE(outcome.lines, line.isEmpty() ? QStringList() : QStringList{line});
    QCOMPARE(shownReferences(m_docBook), (QStringList{shownAs, u"img/en/a.png"_s}));
    if (shownAs.startsWith(StandIns))
        QCOMPARE(TestSupport::readAll(m_project + shownAs), TestSupport::readAll(path));
}

// A picture shown twice is copied once; each file has a name of its own.
void tst_DocBookPictures::oneStandInPerFile()
{
    const DocBookPictures::Outcome outcome =
        check({u"img/en/снимок.png"_s, u"img/en/a.png"_s, u"img/en/Übersicht.png"_s, u"img/en/снимок.png"_s}, true);
    QCOMPARE(outcome.notShown, 0);
    QCOMPARE(shownReferences(m_docBook), (QStringList{u"temp/pictures/1.png"_s, u"img/en/a.png"_s,
                                                      u"temp/pictures/2.png"_s, u"temp/pictures/1.png"_s}));
    QCOMPARE(QDir(m_project + StandIns).entryList(QDir::Files), (QStringList{u"1.png"_s, u"2.png"_s}));
    QCOMPARE(TestSupport::readAll(m_project + u"temp/pictures/2.png"_s), u"Übersicht.png"_s.toUtf8());
}

// A picture in a table cell has its caption as its text: that stays, and
// nothing is added.
void tst_DocBookPictures::captionStaysInThePicturesPlace()
{
    const QByteArray text = "<?xml version=\"1.0\"?><book><chapter><title>C</title><section><title>Cells</title>"
                            "<informaltable><tgroup cols=\"1\"><tbody><row><entry><inlinemediaobject><imageobject>"
                            "<imagedata fileref=\"img/en/none.png\"/></imageobject><textobject><phrase>Caption</phrase>"
                            "</textobject></inlinemediaobject></entry></row></tbody></tgroup></informaltable>"
                            "</section></chapter></book>";
    QVERIFY(TestSupport::writeAll(m_docBook, text));
    const DocBookPictures::Outcome outcome = DocBookPictures::check(m_docBook, m_project, u"en"_s, {});
    QCOMPARE(outcome.lines, QStringList{u"Picture \"img/en/none.png\" of topic \"Cells\" is missing!"_s});
    QCOMPARE(shownReferences(m_docBook), QStringList{u"Caption"_s});
}

void tst_DocBookPictures::documentUntouchedWhenAllAreShown()
{
    const QByteArray text = docBook({u"img/en/a.png"_s, u"img/en/снимок.png"_s});
    QVERIFY(TestSupport::writeAll(m_docBook, text));
    QCOMPARE(DocBookPictures::check(m_docBook, m_project, u"en"_s, {}).notShown, 0);
    QCOMPARE(TestSupport::readAll(m_docBook), text);
}

void tst_DocBookPictures::unreadableDocument()
{
    QVERIFY(TestSupport::writeAll(m_docBook, "<book><chapter>"));
    QVERIFY_THROWS_EXCEPTION(VellumorError, DocBookPictures::check(m_docBook, m_project, u"en"_s, {}));
}

void tst_DocBookPictures::plainReference_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<bool>("plain");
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

QTEST_GUILESS_MAIN(tst_DocBookPictures)
#include "tst_docbookpictures.moc"
