/*
 * Tests the SAX reader by writing XML to temporary files or reading fixtures, parsing them, and
 * comparing the callbacks it makes against expected lists. Recorder takes all four handler roles
 * and writes one short token per event, and Transcript spells every event out in full. Within adds
 * a depth count for one element name. Subclasses build on that count to override wantsText,
 * wantsElements or soughtElement, and the tests check what the reader then leaves out. parse and
 * recorded wire a Recorder into a fresh reader, so most tests reduce to a single list comparison.
 */
#include "common/TestSupport.h"
#include "platform/xml/SaxContentHandler.h"
#include "platform/xml/SaxDeclHandler.h"
#include "platform/xml/SaxErrorHandler.h"
#include "platform/xml/SaxFanOut.h"
#include "platform/xml/SaxLexicalHandler.h"
#include "platform/xml/SaxReader.h"
#include "support/EntityTrap.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Writes every event as a short token, so a whole parse compares as one string.
class Recorder : public SaxContentHandler, public SaxLexicalHandler, public SaxDeclHandler, public SaxErrorHandler
{
public:
    // Tokens in the order the callbacks arrive. Text is wrapped in apostrophes so a run of
    // characters can't be mistaken for a tag token.
    QStringList events;
    // Every fatal message is kept, so tests can check that exactly one was reported. The locator
    // and code below hold only the last one.
    QStringList fatalErrors;
    SaxLocator fatalLocator;
    int fatalCode = 0;

    // Builds "<" plus the local name, then the qualified name in parentheses only when it differs,
    // then " name=value" per attribute. For example, <v:a xmlns:v="urn:v" v:x="1" y="2"/> gives
    // "<a(v:a) x=1 y=2", with no xmlns entry.
    void startElement(const QString &, const QString &localName, const QString &qName, const SaxAttributes &attributes) override
    {
        QString event = QStringLiteral("<") + localName;
        if (qName != localName)
            event += QStringLiteral("(") + qName + QStringLiteral(")");
        for (int i = 0; i < attributes.length(); ++i)
            event += QStringLiteral(" ") + attributes.localName(i).toString() + QStringLiteral("=") + attributes.value(i).toString();
        events << event;
    }
    void endElement(const QString &, const QString &localName, const QString &) override { events << QStringLiteral("/") + localName; }
    // Each call becomes its own token, so the tests that expect one token per run also check that
    // the reader gathered the text before calling.
    void characters(QStringView chars) override { events << QStringLiteral("'") + chars.toString() + QStringLiteral("'"); }
    void skippedEntity(const QString &name) override { events << QStringLiteral("skipped ") + name; }
    void processingInstruction(const QString &target, const QString &data) override { events << QStringLiteral("pi ") + target + QStringLiteral(" ") + data; }
    // Only the root name is kept; the public and system ids are dropped.
    void startDTD(const QString &name, const QString &, const QString &) override { events << QStringLiteral("dtd ") + name; }
    void endDTD() override { events << QStringLiteral("/dtd"); }
    void startEntity(const QString &name) override { events << QStringLiteral("entity ") + name; }
    void endEntity(const QString &name) override { events << QStringLiteral("/entity ") + name; }
    void startCDATA() override { events << QStringLiteral("cdata"); }
    void endCDATA() override { events << QStringLiteral("/cdata"); }
    void comment(QStringView chars) override { events << QStringLiteral("!") + chars.toString(); }
    void elementDecl(const QString &name, const QString &model) override { events << QStringLiteral("element ") + name + QStringLiteral(" ") + model; }
    void attributeDecl(const QString &elementName, const QString &attributeName, const QString &type,
                       const QString &mode, const QString &value) override
    {
        QString event = QStringLiteral("attlist ") + elementName + QStringLiteral(" ") + attributeName + QStringLiteral(" ") + type + QStringLiteral(" ") + mode;
        // A null value means the declaration gave no default, as with #REQUIRED or #IMPLIED, and
        // then nothing is appended. With a plain default the mode is empty, so the token gets two
        // spaces, as in attlist a x CDATA  "d".
        if (!value.isNull())
            event += QStringLiteral(" \"") + value + QStringLiteral("\"");
        events << event;
    }
    void externalEntityDecl(const QString &name, const QString &, const QString &systemId) override
    {
        // The public id is dropped; tests match on the name and the system id only.
        events << QStringLiteral("declared ") + name + QStringLiteral(" ") + systemId;
    }
    void fatalError(const SaxLocator &locator, const QString &message, int errorCode) override
    {
        // Messages accumulate, while the locator and code are overwritten by each later error.
        fatalErrors << message;
        fatalLocator = locator;
        fatalCode = errorCode;
    }
};

// Every event with every name, attribute and character spelled out, one
// line each: what the filters see of a document, compared whole.
class Transcript : public SaxContentHandler, public SaxLexicalHandler, public SaxDeclHandler
{
public:
    // One line per event. Lines never contain a raw line break, because spelled escapes it.
    QStringList lines;

    static QString spelled(QStringView text)
    {
        QString out;
        for (const QChar c : text) {
            if (c == u'\\')
                out += QStringLiteral("\\\\");
            else if (c.unicode() < 32 || c.unicode() > 126)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
        return out;
    }

    void startDocument() override { lines << QStringLiteral("document"); }
    void endDocument() override { lines << QStringLiteral("/document"); }
    void startElement(const QString &uri, const QString &localName, const QString &qName,
                      const SaxAttributes &attributes) override
    {
        // The element line is "<local {uri} qName". Each attribute follows on its own indented
        // line, so a difference shows which attribute changed.
        lines << QStringLiteral("<%1 {%2} %3").arg(spelled(localName), spelled(uri), spelled(qName));
        for (int i = 0; i < attributes.length(); ++i)
            lines << QStringLiteral("  @%1 {%2} %3 = %4")
                         .arg(spelled(attributes.localName(i)), spelled(attributes.uri(i)),
                              spelled(attributes.qName(i)), spelled(attributes.value(i)));
    }
    void endElement(const QString &uri, const QString &localName, const QString &qName) override
    {
        lines << QStringLiteral("/%1 {%2} %3").arg(spelled(localName), spelled(uri), spelled(qName));
    }
    void characters(QStringView chars) override { lines << QStringLiteral("text ") + spelled(chars); }
    // Whitespace reported as ignorable gets its own tag, so a change between the two kinds of text
    // shows up in the comparison.
    void ignorableWhitespace(QStringView chars) override { lines << QStringLiteral("blank ") + spelled(chars); }
    void processingInstruction(const QString &target, const QString &data) override
    {
        lines << QStringLiteral("pi %1 %2").arg(spelled(target), spelled(data));
    }
    void skippedEntity(const QString &name) override { lines << QStringLiteral("skipped ") + spelled(name); }
    void startDTD(const QString &name, const QString &publicId, const QString &systemId) override
    {
        lines << QStringLiteral("dtd %1 %2 %3").arg(spelled(name), spelled(publicId), spelled(systemId));
    }
    void endDTD() override { lines << QStringLiteral("/dtd"); }
    void startEntity(const QString &name) override { lines << QStringLiteral("entity ") + spelled(name); }
    void endEntity(const QString &name) override { lines << QStringLiteral("/entity ") + spelled(name); }
    void startCDATA() override { lines << QStringLiteral("cdata"); }
    void endCDATA() override { lines << QStringLiteral("/cdata"); }
    void comment(QStringView chars) override { lines << QStringLiteral("comment ") + spelled(chars); }
    void elementDecl(const QString &name, const QString &model) override
    {
        lines << QStringLiteral("element %1 %2").arg(spelled(name), spelled(model));
    }
    void attributeDecl(const QString &elementName, const QString &attributeName, const QString &type,
                       const QString &mode, const QString &value) override
    {
        // An absent default is written as "-", keeping it apart from an empty default, which
        // spells as nothing.
        lines << QStringLiteral("attlist %1 %2 %3 %4 %5")
                     .arg(spelled(elementName), spelled(attributeName), spelled(type), spelled(mode),
                          value.isNull() ? QStringLiteral("-") : spelled(value));
    }
    void internalEntityDecl(const QString &name, const QString &value) override
    {
        lines << QStringLiteral("internal %1 %2").arg(spelled(name), spelled(value));
    }
    void externalEntityDecl(const QString &name, const QString &publicId, const QString &systemId) override
    {
        lines << QStringLiteral("external %1 %2 %3").arg(spelled(name), spelled(publicId), spelled(systemId));
    }
};

// A recorder that knows how deep the parse is inside elements of one name,
// for handlers that want only part of a document.
class Within : public Recorder
{
public:
    // m_name is a view that does not own its text, so the string passed in must outlive the
    // object. The tests pass string literals.
    explicit Within(QStringView name)
        : m_name(name)
    {
    }
    // Counts open elements of that name, so nested ones count too. It only moves for tags the
    // reader actually reports.
    int depth = 0;

    void startElement(const QString &uri, const QString &localName, const QString &qName, const SaxAttributes &attributes) override
    {
        // The token is recorded before the count changes. The tracked element's own start tag is
        // therefore seen at the outer depth, and its end tag at the inner depth.
        Recorder::startElement(uri, localName, qName, attributes);
        // Adds the bool, 1 or 0, so other names leave the count alone.
        depth += localName == m_name;
    }
    void endElement(const QString &uri, const QString &localName, const QString &qName) override
    {
        Recorder::endElement(uri, localName, qName);
        depth -= localName == m_name;
    }

private:
    QStringView m_name;
};

// expand defaults to false, so external general entities are not loaded unless a test asks for
// them. The result is parseURL's, which is false after a fatal error.
bool parse(Recorder &recorder, const QString &path, bool expand = false)
{
    SaxReader reader;
    reader.setContentHandler(&recorder);
    reader.setLexicalHandler(&recorder);
    reader.setDeclHandler(&recorder);
    reader.setErrorHandler(&recorder);
    // Set before parseURL, since the setting is read during the parse.
    reader.setExternalGeneralEntities(expand);
    return reader.parseURL(path);
}

// The events of document, written to a file and parsed; none where it
// could not be written or read.
QStringList recorded(Recorder &recorder, const QByteArray &document)
{
    // The folder and its file are removed when this function returns. The events are copied out
    // first, so nothing is lost.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("doc.xml"));
    // An empty list on a write or parse failure makes any comparison with a non-empty expectation
    // fail, rather than matching a partial run of events.
    if (!TestSupport::writeAll(path, document) || !parse(recorder, path))
        return {};
    return recorder.events;
}

// Where the reader says each element's tags end.
class OffsetRecorder : public SaxContentHandler
{
public:
    // Keeps a reference to the reader so that documentOffset can be asked during each callback.
    // The reader must outlive this recorder.
    explicit OffsetRecorder(const SaxReader &reader)
        : m_reader(reader)
    {
    }
    QStringList events;
    void startElement(const QString &, const QString &localName, const QString &, const SaxAttributes &) override
    {
        // The offset is read while the reader is inside the callback. The data rows show what it
        // means: the byte just after the tag that was reported.
        events << QStringLiteral("%1 %2").arg(localName).arg(m_reader.documentOffset());
    }
    void endElement(const QString &, const QString &localName, const QString &) override
    {
        events << QStringLiteral("/%1 %2").arg(localName).arg(m_reader.documentOffset());
    }

private:
    const SaxReader &m_reader;
};

} // namespace

class tst_SaxReader : public QObject
{
    Q_OBJECT

private slots:
    void reportsEvents_data();
    void reportsEvents();
    void gathersTextRuns();
    void passesOnlyWantedText();
    void passesOverUnwantedContent();
    void tellsOnlySoughtElements();
    void fanOutSeeksWhatEveryHandlerSeeks_data();
    void fanOutSeeksWhatEveryHandlerSeeks();
    void sharesEachNameOncePerParse();
    void filterFixturesReadAsBefore_data();
    void filterFixturesReadAsBefore();
    void skipsExternalEntitiesByDefault();
    void expandsExternalEntitiesInsideFolder();
    void refusesEntitiesOutsideFolder_data();
    void refusesEntitiesOutsideFolder();
    void reportsFatalErrorWithPosition();
    void reportsMissingFile();
    void stopsBillionLaughs();
    void readsWithoutHandlers();
    void handlerExceptionReachesCaller();
    void reportsDocumentOffsets_data();
    void reportsDocumentOffsets();
};

void tst_SaxReader::reportsEvents_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("events");
    // Each row pairs a document with the exact token sequence the Recorder must produce for it.
    QTest::newRow("elements and attributes")
        << QByteArray("<chapter><topic id=\"t1\" output=\"print\"><link ref=\"x\"/></topic></chapter>")
        << QStringList{QStringLiteral("<chapter"), QStringLiteral("<topic id=t1 output=print"), QStringLiteral("<link ref=x"), QStringLiteral("/link"), QStringLiteral("/topic"), QStringLiteral("/chapter")};
    QTest::newRow("comments, processing instructions, CDATA")
        << QByteArray("<?xml version=\"1.0\"?><a><!--note--><?go now?><![CDATA[<b>]]></a>")
        << QStringList{QStringLiteral("<a"), QStringLiteral("!note"), QStringLiteral("pi go now"), QStringLiteral("cdata"), QStringLiteral("'<b>'"), QStringLiteral("/cdata"), QStringLiteral("/a")};
    QTest::newRow("document type and declarations")
        << QByteArray("<!DOCTYPE book [<!ELEMENT book (title*,author)><!ATTLIST title lang CDATA #REQUIRED>"
                      "<!ENTITY chapter1 SYSTEM \"chapter1.xml\">]><book/>")
        << QStringList{QStringLiteral("dtd book"), QStringLiteral("element book (title*,author)"), QStringLiteral("attlist title lang CDATA #REQUIRED"),
                       QStringLiteral("declared chapter1 chapter1.xml"), QStringLiteral("/dtd"), QStringLiteral("<book"), QStringLiteral("/book")};
    // DTD defaults are filled into the element, giving x=d and y=f. z is #IMPLIED, so it gets no
    // value and no attribute.
    QTest::newRow("attribute defaults")
        << QByteArray("<!DOCTYPE a [<!ATTLIST a x CDATA \"d\" y CDATA #FIXED \"f\" z (p|q) #IMPLIED>]><a/>")
        << QStringList{QStringLiteral("dtd a"), QStringLiteral("attlist a x CDATA  \"d\""), QStringLiteral("attlist a y CDATA #FIXED \"f\""),
                       QStringLiteral("attlist a z (p|q) #IMPLIED"), QStringLiteral("/dtd"), QStringLiteral("<a x=d y=f"), QStringLiteral("/a")};
    // The entity's replacement text is parsed again, so &amp; inside it becomes a single "&". The
    // text is delivered between entity start and end events, apart from the surrounding text.
    QTest::newRow("internal entity") << QByteArray("<!DOCTYPE a [<!ENTITY co \"Vellum &amp; Co\">]><a>x &co; y</a>")
                                     << QStringList{QStringLiteral("dtd a"), QStringLiteral("/dtd"), QStringLiteral("<a"), QStringLiteral("'x '"), QStringLiteral("entity co"), QStringLiteral("'Vellum & Co'"),
                                                    QStringLiteral("/entity co"), QStringLiteral("' y'"), QStringLiteral("/a")};
    QTest::newRow("namespaces are not attributes")
        << QByteArray("<v:a xmlns:v=\"urn:v\" v:x=\"1\" y=\"2\"/>") << QStringList{QStringLiteral("<a(v:a) x=1 y=2"), QStringLiteral("/a")};
    // reportsEvents writes a malformed a.dtd next to each document. This row passes only if the
    // external DTD is never read, and the character reference still resolves to "&".
    QTest::newRow("external document type not read")
        << QByteArray("<!DOCTYPE a SYSTEM \"a.dtd\"><a>&#x26;</a>") << QStringList{QStringLiteral("dtd a"), QStringLiteral("/dtd"), QStringLiteral("<a"), QStringLiteral("'&'"), QStringLiteral("/a")};
    // Little-endian UTF-16 with a byte-order mark. The byte count is given explicitly because the
    // data contains NUL bytes.
    QTest::newRow("UTF-16 with BOM") << QByteArray("\xff\xfe<\0a\0>\0\xe4\0<\0/\0a\0>\0", 20)
                                     << QStringList{QStringLiteral("<a"), QStringLiteral("'\u00e4'"), QStringLiteral("/a")};
}

void tst_SaxReader::reportsEvents()
{
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, events);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("doc.xml"));
    QVERIFY(TestSupport::writeAll(path, xml));
    // Reading this DTD would cause a fatal error, which makes the missing-read check of the
    // external-DTD row observable.
    QVERIFY(TestSupport::writeAll(folder.filePath(QStringLiteral("a.dtd")), "<!ELEMENT broken"));
    Recorder recorder;
    QVERIFY(parse(recorder, path));
    // Joining both lists shows a mismatch as two whole sequences in one failure message.
    QCOMPARE(recorder.events.join(QLatin1Char('|')), events.join(QLatin1Char('|')));
    QVERIFY(recorder.fatalErrors.isEmpty());
}

void tst_SaxReader::gathersTextRuns()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("doc.xml"));
    QString big(100000, u'x');
    // Entity references, a character reference and a CRLF line end must all merge into one text
    // run. For example, "c&#65;\r\nd" arrives as "cA\nd". The run of 100000 x's after <b/> must
    // also arrive as a single characters call.
    QVERIFY(TestSupport::writeAll(path, QString(QStringLiteral("<p>a &lt;b&gt; &amp; c&#65;\r\nd<b/>") + big + QStringLiteral("</p>")).toUtf8()));
    Recorder recorder;
    QVERIFY(parse(recorder, path));
    QCOMPARE(recorder.events, QStringList({QStringLiteral("<p"), QStringLiteral("'a <b> & cA\nd'"), QStringLiteral("<b"), QStringLiteral("/b"), QStringLiteral("'") + big + QStringLiteral("'"), QStringLiteral("/p")}));
}

// A handler that wants text only inside some elements gets that text whole,
// however the parser splits it, and nothing of the text elsewhere.
void tst_SaxReader::passesOnlyWantedText()
{
    struct TitlesOnly : Within
    {
        using Within::Within;
        // Text is wanted only while inside at least one <t>.
        bool wantsText() const override { return depth > 0; }
    } titles(u"t");
    // Text outside <t> is dropped, including "skip & me", "not", "this", "either" and "tail".
    // Every element is still reported.
    const QStringList events = recorded(titles, QByteArrayLiteral("<p>skip &amp; me<t>a &lt;b&gt; c</t>not <b>this</b> either<t/>tail</p>"));
    QCOMPARE(events, QStringList({QStringLiteral("<p"), QStringLiteral("<t"), QStringLiteral("'a <b> c'"), QStringLiteral("/t"),
                                  QStringLiteral("<b"), QStringLiteral("/b"), QStringLiteral("<t"), QStringLiteral("/t"),
                                  QStringLiteral("/p")}));
}

// A handler that passes over the elements inside one is told its start and
// end tags and its own text, nothing of the elements inside it (their text,
// however deep), and everything again after it.
void tst_SaxReader::passesOverUnwantedContent()
{
    struct OuterOnly : Within
    {
        using Within::Within;
        // Inner elements are unwanted while inside <skip>. Because they are never reported, a
        // nested <skip> does not raise depth, so the reader itself must track where the outer one
        // ends.
        bool wantsElements() const override { return depth == 0; }
    } outer(u"skip");
    const QStringList events = recorded(outer, QByteArrayLiteral("<doc>a<skip x=\"1\">b<skip><i>c</i></skip><t/>d</skip>e<t y=\"2\">f</t>"
                                                                 "<skip/><skip>g</skip></doc>"));
    // The outer skip keeps its own text 'b' and 'd', but not 'c' from inside the nested <i>. After
    // its end tag everything is reported again, including the empty and the text-only <skip>.
    QCOMPARE(events, QStringList({QStringLiteral("<doc"), QStringLiteral("'a'"), QStringLiteral("<skip x=1"), QStringLiteral("'b'"),
                                  QStringLiteral("'d'"), QStringLiteral("/skip"), QStringLiteral("'e'"), QStringLiteral("<t y=2"),
                                  QStringLiteral("'f'"), QStringLiteral("/t"), QStringLiteral("<skip"), QStringLiteral("/skip"),
                                  QStringLiteral("<skip"), QStringLiteral("'g'"), QStringLiteral("/skip"), QStringLiteral("/doc")}));
}

// A handler that seeks one name inside an element is told that element's
// end tag and, at any depth inside it, only the elements of exactly that
// name (with their attributes) and the text; everything again after it.
void tst_SaxReader::tellsOnlySoughtElements()
{
    struct Seeker : Within
    {
        using Within::Within;
        // An empty view outside <seek> means no name is sought there.
        QStringView soughtElement() const override { return depth > 0 ? QStringView(u"an") : QStringView(); }
    } seeker(u"seek");
    const QStringList events = recorded(seeker, QByteArrayLiteral("<doc><seek n=\"1\">x<b><an id=\"1\">y</an><a/><ann/></b><an/>z</seek>"
                                                                  "<an id=\"2\"/><b/></doc>"));
    // Inside <seek>, <b>, <a/> and <ann/> are dropped and only exact "an" elements pass, along
    // with all text. Outside it, the second <an> and <b> are reported again.
    QCOMPARE(events, QStringList({QStringLiteral("<doc"), QStringLiteral("<seek n=1"), QStringLiteral("'x'"), QStringLiteral("<an id=1"),
                                  QStringLiteral("'y'"), QStringLiteral("/an"), QStringLiteral("<an"), QStringLiteral("/an"),
                                  QStringLiteral("'z'"), QStringLiteral("/seek"), QStringLiteral("<an id=2"), QStringLiteral("/an"),
                                  QStringLiteral("<b"), QStringLiteral("/b"), QStringLiteral("/doc")}));
}

// Handlers that share one read pass over elements only where every one of
// them seeks the same name; else each is told every element.
void tst_SaxReader::fanOutSeeksWhatEveryHandlerSeeks_data()
{
    // otherSeeks is what the second handler seeks inside <seek>, while the first always seeks
    // "an". An empty name means it seeks none.
    QTest::addColumn<QString>("otherSeeks");
    QTest::addColumn<QStringList>("told");
    const QStringList sought{QStringLiteral("<doc"), QStringLiteral("<seek"), QStringLiteral("<an"), QStringLiteral("/an"),
                             QStringLiteral("/seek"), QStringLiteral("/doc")};
    const QStringList every{QStringLiteral("<doc"), QStringLiteral("<seek"), QStringLiteral("<b"), QStringLiteral("<an"),
                            QStringLiteral("/an"), QStringLiteral("/b"), QStringLiteral("/seek"), QStringLiteral("/doc")};
    QTest::newRow("both seek it") << "an" << sought;
    QTest::newRow("the other seeks another") << "b" << every;
    QTest::newRow("the other seeks none") << "" << every;
}

void tst_SaxReader::fanOutSeeksWhatEveryHandlerSeeks()
{
    QFETCH(QString, otherSeeks);
    QFETCH(QStringList, told);
    struct Seeker : Within
    {
        Seeker(const QString &sought)
            : Within(u"seek")
            , m_sought(sought)
        {
        }
        // m_sought is an owned copy, so the view returned stays valid as long as the handler.
        QStringView soughtElement() const override { return depth > 0 ? QStringView(m_sought) : QStringView(); }
        QString m_sought;
    } seeker(QStringLiteral("an")), other(otherSeeks);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("doc.xml"));
    QVERIFY(TestSupport::writeAll(path, "<doc><seek><b><an/></b></seek></doc>"));
    // Both handlers sit behind one fan-out, so they share a single pass and must each receive the
    // same events.
    SaxFanOut both({&seeker, &other});
    SaxReader reader;
    reader.setContentHandler(&both);
    QVERIFY(reader.parseURL(path));
    QCOMPARE(seeker.events, told);
    QCOMPARE(other.events, told);
}

// A handler may keep a name for the price of a reference count: every
// occurrence of one name, in start and end tags, is the same string.
void tst_SaxReader::sharesEachNameOncePerParse()
{
    struct Names : SaxContentHandler
    {
        // Maps each name to the address of its character data every time the name appears.
        QMultiHash<QString, const QChar *> seen;
        void startElement(const QString &, const QString &localName, const QString &qName,
                          const SaxAttributes &) override
        {
            seen.insert(localName, localName.constData());
            seen.insert(qName, qName.constData());
        }
        void endElement(const QString &, const QString &localName, const QString &) override
        {
            seen.insert(localName, localName.constData());
        }
    } names;
    SaxReader reader;
    reader.setContentHandler(&names);
    reader.setExternalGeneralEntities(true);
    QVERIFY(reader.parseURL(TestSupport::fixture(QStringLiteral("xml/book-utf8.xml"))));
    // The title must appear many times, so that the check below covers repeated tags and not
    // one-off names.
    QVERIFY(names.seen.count(QStringLiteral("title")) > 6);
    for (const QString &name : names.seen.uniqueKeys()) {
        const QList<const QChar *> places = names.seen.values(name);
        // Every occurrence of a name, whether local or qualified and in start or end tags, must
        // point at the same data. A handler can keep the QString by sharing it rather than copying
        // its characters.
        QCOMPARE(QSet<const QChar *>(places.begin(), places.end()).size(), 1);
    }
}

// The events of every filter fixture, as the filters have always received
// them: names, attributes, gathered text runs, entity boundaries.
void tst_SaxReader::filterFixturesReadAsBefore_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("expand");
    const QStringList files = QDir(TestSupport::fixture(QStringLiteral("filters")))
                                  .entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    // Requiring a minimum count stops a missing or empty fixture folder from passing with no rows.
    QVERIFY(files.size() >= 8);
    for (const QString &file : files) {
        QTest::newRow(qPrintable(file)) << file << false;
        // Files whose names start with "book" get a second row that expands their external
        // entities and compares against a separate expected file.
        if (file.startsWith(QLatin1String("book")))
            QTest::newRow(qPrintable(file + QStringLiteral(" with its chapters"))) << file << true;
    }
}

void tst_SaxReader::filterFixturesReadAsBefore()
{
    QFETCH(QString, fixture);
    QFETCH(bool, expand);
    // The expected file is events/<base name>.txt, with a "-expanded" suffix for the expanding
    // row. For example, book.xml with expansion reads events/book-expanded.txt.
    const QString expected = TestSupport::fixture(QStringLiteral("events/%1%2.txt")
                                                      .arg(QFileInfo(fixture).completeBaseName(),
                                                           expand ? QStringLiteral("-expanded") : QString()));
    Transcript transcript;
    SaxReader reader;
    reader.setContentHandler(&transcript);
    reader.setLexicalHandler(&transcript);
    reader.setDeclHandler(&transcript);
    reader.setExternalGeneralEntities(expand);
    QVERIFY(reader.parseURL(TestSupport::fixture(QStringLiteral("filters/") + fixture)));
    // Splitting on raw newlines is exact because spelled escapes every newline inside event data.
    const QStringList lines = QString::fromUtf8(TestSupport::readAll(expected)).split(u'\n', Qt::SkipEmptyParts);
    // An empty or missing expected file fails here with its path, rather than as an unhelpful list
    // difference.
    QVERIFY2(!lines.isEmpty(), qPrintable(expected));
    QCOMPARE(transcript.lines, lines);
}

void tst_SaxReader::skipsExternalEntitiesByDefault()
{
    QTemporaryDir folder;
    QVERIFY(TestSupport::copyTree(TestSupport::fixture(QStringLiteral("xml")), folder.path()));
    // If the reader tried to open chapter1.xml, the missing file would make the parse fail. A
    // passing parse shows the reference was skipped without any lookup.
    QVERIFY(QFile::remove(folder.filePath(QStringLiteral("chapter1.xml")))); // not even looked for
    SaxReader reader;
    // A fresh reader starts with expansion switched off.
    QVERIFY(!reader.externalGeneralEntities());
    Recorder recorder;
    QVERIFY(parse(recorder, folder.filePath(QStringLiteral("book-utf8.xml"))));
    // From </time> onward, each chapter reference turns into a skipped-entity event, and nothing
    // of the chapters appears.
    QCOMPARE(recorder.events.mid(recorder.events.indexOf(QStringLiteral("/time"))),
             QStringList({QStringLiteral("/time"), QStringLiteral("skipped chapter1"), QStringLiteral("skipped chapter2"), QStringLiteral("/book")}));
    // The declaration is still reported even though the entity is never loaded.
    QVERIFY(recorder.events.contains(QStringLiteral("declared chapter1 chapter1.xml")));
}

void tst_SaxReader::expandsExternalEntitiesInsideFolder()
{
    Recorder recorder;
    QVERIFY(parse(recorder, TestSupport::fixture(QStringLiteral("xml/book-utf8.xml")), true));
    const QStringList tail = recorder.events.mid(recorder.events.indexOf(QStringLiteral("/time")));
    // With expansion on, each chapter's events sit between entity boundary events, directly after
    // </time>.
    QCOMPARE(tail.mid(0, 4), QStringList({QStringLiteral("/time"), QStringLiteral("entity chapter1"), QStringLiteral("<chapter"), QStringLiteral("<title lang=en")}));
    QVERIFY(tail.contains(QStringLiteral("'a <b> & c'")));
    // The final chapter's trailing newline arrives as text before its entity closes, and </book>
    // follows only after that.
    QCOMPARE(tail.mid(tail.indexOf(QStringLiteral("entity chapter2"))),
             QStringList({QStringLiteral("entity chapter2"), QStringLiteral("<chapter"), QStringLiteral("<title lang=en"), QStringLiteral("'Second'"), QStringLiteral("/title"), QStringLiteral("/chapter"), QStringLiteral("'\n'"),
                          QStringLiteral("/entity chapter2"), QStringLiteral("/book")}));
}

void tst_SaxReader::refusesEntitiesOutsideFolder_data()
{
    EntityTrap::addRows();
}

void tst_SaxReader::refusesEntitiesOutsideFolder()
{
    QFETCH(QString, systemId);
    const EntityTrap trap(systemId);
    QVERIFY(trap.ready());
    const QString path = trap.path();

    Recorder recorder;
    QVERIFY(!parse(recorder, path, true));
    QCOMPARE(recorder.fatalErrors.size(), 1);
    QVERIFY2(recorder.fatalErrors.first().contains(QStringLiteral("refused")), qPrintable(recorder.fatalErrors.first()));
    QVERIFY(recorder.fatalErrors.first().contains(trap.systemId()));
    QCOMPARE(recorder.fatalLocator.lineNumber, 3);
    QVERIFY(recorder.fatalCode < 0);
    QVERIFY(!recorder.events.join(QLatin1Char(' ')).contains(QStringLiteral("SECRET")));
    QVERIFY(!recorder.events.contains(QStringLiteral("/book")));

    SaxReader reader;
    // With expansion off the reference is never opened, so the same document parses.
    QVERIFY(reader.parseURL(path)); // without expansion nothing is opened
    reader.setExternalGeneralEntities(true);
    QVERIFY(!reader.parseURL(path));
    // lastError must report the same code and message that the error handler received.
    QCOMPARE(reader.lastError().errorCode, recorder.fatalCode);
    QCOMPARE(reader.lastError().reason, recorder.fatalErrors.first());
}

void tst_SaxReader::reportsFatalErrorWithPosition()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chapter1.xml"));
    QVERIFY(TestSupport::writeAll(path, "<chapter>\n<topic id=\"t1\">\n</chapter>"));
    Recorder recorder;
    QVERIFY(!parse(recorder, path));
    QCOMPARE(recorder.fatalErrors.size(), 1);
    QCOMPARE(recorder.fatalLocator.lineNumber, 3);
    QVERIFY(recorder.fatalLocator.columnNumber > 0);
    QVERIFY(recorder.fatalCode < 0);
    QCOMPARE(recorder.events.first(), QStringLiteral("<chapter"));
    // Events already reported stay, but parsing stops at the error, so no end tag follows.
    QVERIFY(!recorder.events.contains(QStringLiteral("/chapter")));
}

void tst_SaxReader::reportsMissingFile()
{
    Recorder recorder;
    // A file that cannot be opened produces one fatal error and no events at all.
    QVERIFY(!parse(recorder, QStringLiteral("/nonexistent/chapter1.xml")));
    QCOMPARE(recorder.fatalErrors.size(), 1);
    QVERIFY(recorder.events.isEmpty());
}

void tst_SaxReader::stopsBillionLaughs()
{
    // Ten entity levels, each referring to the one below ten times. &l9; would expand to 10^9
    // copies of "lol", 3×10^9 characters. The reader must stop with an error about entity
    // expansions instead.
    QString entities = QStringLiteral("<!ENTITY l0 \"lol\">");
    for (int level = 1; level < 10; ++level) {
        entities += QStringLiteral("<!ENTITY l%1 \"").arg(level);
        for (int i = 0; i < 10; ++i)
            entities += QStringLiteral("&l%1;").arg(level - 1);
        entities += QStringLiteral("\">");
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("laughs.xml"));
    QVERIFY(TestSupport::writeAll(path, (QStringLiteral("<!DOCTYPE a [") + entities + QStringLiteral("]><a>&l9;</a>")).toUtf8()));
    Recorder recorder;
    QVERIFY(!parse(recorder, path));
    QCOMPARE(recorder.fatalErrors.size(), 1);
    QVERIFY2(recorder.fatalErrors.first().contains(QStringLiteral("entity expansions")), qPrintable(recorder.fatalErrors.first()));
}

void tst_SaxReader::readsWithoutHandlers()
{
    SaxReader reader;
    reader.setExternalGeneralEntities(true);
    QVERIFY(reader.parseURL(TestSupport::fixture(QStringLiteral("xml/book-utf8.xml"))));
    // With no handlers set the reader still parses, and it reports code 0 after a successful
    // parse.
    QCOMPARE(reader.lastError().errorCode, 0);
    QVERIFY(!reader.parseURL(QStringLiteral("/nonexistent/book.xml")));
    // After a failed parse the code is negative.
    QVERIFY(reader.lastError().errorCode < 0);
}

void tst_SaxReader::handlerExceptionReachesCaller()
{
    struct Thrower : SaxContentHandler
    {
        void startElement(const QString &, const QString &localName, const QString &, const SaxAttributes &) override
        {
            // Throwing on the first <topic> interrupts the parse from inside a callback.
            if (localName == QStringLiteral("topic"))
                throw std::runtime_error("missing attribute");
        }
    } thrower;
    SaxReader reader;
    reader.setContentHandler(&thrower);
    // The exception leaves parseURL unchanged rather than being turned into a parse error.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, reader.parseURL(TestSupport::fixture(QStringLiteral("xml/chapter1.xml"))));
    // The reader is usable again afterwards.
    SaxContentHandler quiet;
    reader.setContentHandler(&quiet);
    // The same reader must parse again after the throw, now with a plain SaxContentHandler.
    QVERIFY(reader.parseURL(TestSupport::fixture(QStringLiteral("xml/chapter1.xml"))));
}


void tst_SaxReader::reportsDocumentOffsets_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("offsets");
    QTest::addColumn<QString>("expected");
    // Offsets are bytes just after each tag. In UTF-8, <a> ends at 3 and the 10-byte <b x="1"/> at
    // 13. The two-byte é moves <c> to 18, then t and </c> reach 23, and </a> 27.
    const QString xml = QStringLiteral("<a><b x=\"1\"/>\u00e9<c>t</c></a>");
    QTest::newRow("UTF-8, in bytes") << xml.toUtf8() << true
                                     << QStringLiteral("a 3, b 13, /b 13, c 18, /c 23, /a 27");
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    // The same text in UTF-16 doubles every count and does not count the 2-byte mark. For example,
    // <a> ends at 6 and <c> at 34, which is 26 + 2 for é + 6.
    QTest::newRow("UTF-16, after the byte-order mark")
        << QByteArray(utf16.encode(xml)) << true << QStringLiteral("a 6, b 26, /b 26, c 34, /c 44, /a 52");
    // Elements that come from an entity's replacement text have no place in the file, so they get
    // -1. The element <a> still ends at byte 36 and </a> at 43.
    QTest::newRow("an entity's text has none")
        << QByteArray("<!DOCTYPE a [<!ENTITY e \"<b/>\">]><a>&e;</a>") << true
        << QStringLiteral("a 36, b -1, /b -1, /a 43");
    // With offsets switched off, every callback sees -1.
    QTest::newRow("not asked for") << xml.toUtf8() << false
                                   << QStringLiteral("a -1, b -1, /b -1, c -1, /c -1, /a -1");
}

void tst_SaxReader::reportsDocumentOffsets()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, offsets);
    QFETCH(QString, expected);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("doc.xml"));
    QVERIFY(TestSupport::writeAll(path, bytes));
    SaxReader reader;
    OffsetRecorder recorder(reader);
    reader.setContentHandler(&recorder);
    reader.setDocumentOffsets(offsets);
    QVERIFY(reader.parseURL(path));
    QCOMPARE(recorder.events.join(QStringLiteral(", ")), expected);
    // Once parseURL has returned there is no current position, so the reader answers -1.
    QCOMPARE(reader.documentOffset(), -1); // outside a parse
}

QTEST_GUILESS_MAIN(tst_SaxReader)
#include "tst_saxreader.moc"
