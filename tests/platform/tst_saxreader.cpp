#include "common/TestSupport.h"
#include "platform/xml/SaxContentHandler.h"
#include "platform/xml/SaxDeclHandler.h"
#include "platform/xml/SaxErrorHandler.h"
#include "platform/xml/SaxLexicalHandler.h"
#include "platform/xml/SaxReader.h"
#include "support/EntityTrap.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Writes every event as a short token, so a whole parse compares as one string.
class Recorder : public SaxContentHandler, public SaxLexicalHandler, public SaxDeclHandler, public SaxErrorHandler
{
public:
    QStringList events;
    QStringList fatalErrors;
    SaxLocator fatalLocator;
    int fatalCode = 0;

    void startElement(const QString &, const QString &localName, const QString &qName, const SaxAttributes &attributes) override
    {
        QString event = "<" + localName;
        if (qName != localName)
            event += "(" + qName + ")";
        for (int i = 0; i < attributes.length(); ++i)
            event += " " + attributes.localName(i).toString() + "=" + attributes.value(i).toString();
        events << event;
    }
    void endElement(const QString &, const QString &localName, const QString &) override { events << "/" + localName; }
    void characters(QStringView chars) override { events << "'" + chars.toString() + "'"; }
    void skippedEntity(const QString &name) override { events << "skipped " + name; }
    void processingInstruction(const QString &target, const QString &data) override { events << "pi " + target + " " + data; }
    void startDTD(const QString &name, const QString &, const QString &) override { events << "dtd " + name; }
    void endDTD() override { events << "/dtd"; }
    void startEntity(const QString &name) override { events << "entity " + name; }
    void endEntity(const QString &name) override { events << "/entity " + name; }
    void startCDATA() override { events << "cdata"; }
    void endCDATA() override { events << "/cdata"; }
    void comment(QStringView chars) override { events << "!" + chars.toString(); }
    void elementDecl(const QString &name, const QString &model) override { events << "element " + name + " " + model; }
    void attributeDecl(const QString &elementName, const QString &attributeName, const QString &type,
                       const QString &mode, const QString &value) override
    {
        QString event = "attlist " + elementName + " " + attributeName + " " + type + " " + mode;
        if (!value.isNull())
            event += " \"" + value + "\"";
        events << event;
    }
    void externalEntityDecl(const QString &name, const QString &, const QString &systemId) override
    {
        events << "declared " + name + " " + systemId;
    }
    void fatalError(const SaxLocator &locator, const QString &message, int errorCode) override
    {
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

bool parse(Recorder &recorder, const QString &path, bool expand = false)
{
    SaxReader reader;
    reader.setContentHandler(&recorder);
    reader.setLexicalHandler(&recorder);
    reader.setDeclHandler(&recorder);
    reader.setErrorHandler(&recorder);
    reader.setExternalGeneralEntities(expand);
    return reader.parseURL(path);
}

} // namespace

class tst_SaxReader : public QObject
{
    Q_OBJECT

private slots:
    void reportsEvents_data();
    void reportsEvents();
    void gathersTextRuns();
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
};

void tst_SaxReader::reportsEvents_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("elements and attributes")
        << QByteArray("<chapter><topic id=\"t1\" output=\"print\"><link ref=\"x\"/></topic></chapter>")
        << QStringList{"<chapter", "<topic id=t1 output=print", "<link ref=x", "/link", "/topic", "/chapter"};
    QTest::newRow("comments, processing instructions, CDATA")
        << QByteArray("<?xml version=\"1.0\"?><a><!--note--><?go now?><![CDATA[<b>]]></a>")
        << QStringList{"<a", "!note", "pi go now", "cdata", "'<b>'", "/cdata", "/a"};
    QTest::newRow("document type and declarations")
        << QByteArray("<!DOCTYPE book [<!ELEMENT book (title*,author)><!ATTLIST title lang CDATA #REQUIRED>"
                      "<!ENTITY chapter1 SYSTEM \"chapter1.xml\">]><book/>")
        << QStringList{"dtd book", "element book (title*,author)", "attlist title lang CDATA #REQUIRED",
                       "declared chapter1 chapter1.xml", "/dtd", "<book", "/book"};
    QTest::newRow("attribute defaults")
        << QByteArray("<!DOCTYPE a [<!ATTLIST a x CDATA \"d\" y CDATA #FIXED \"f\" z (p|q) #IMPLIED>]><a/>")
        << QStringList{"dtd a", "attlist a x CDATA  \"d\"", "attlist a y CDATA #FIXED \"f\"",
                       "attlist a z (p|q) #IMPLIED", "/dtd", "<a x=d y=f", "/a"};
    QTest::newRow("internal entity") << QByteArray("<!DOCTYPE a [<!ENTITY co \"Vellum &amp; Co\">]><a>x &co; y</a>")
                                     << QStringList{"dtd a", "/dtd", "<a", "'x '", "entity co", "'Vellum & Co'",
                                                    "/entity co", "' y'", "/a"};
    QTest::newRow("namespaces are not attributes")
        << QByteArray("<v:a xmlns:v=\"urn:v\" v:x=\"1\" y=\"2\"/>") << QStringList{"<a(v:a) x=1 y=2", "/a"};
    QTest::newRow("external document type not read")
        << QByteArray("<!DOCTYPE a SYSTEM \"a.dtd\"><a>&#x26;</a>") << QStringList{"dtd a", "/dtd", "<a", "'&'", "/a"};
    QTest::newRow("UTF-16 with BOM") << QByteArray("\xff\xfe<\0a\0>\0\xe4\0<\0/\0a\0>\0", 20)
                                     << QStringList{"<a", "'\u00e4'", "/a"};
}

void tst_SaxReader::reportsEvents()
{
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, events);
    QTemporaryDir folder;
    const QString path = folder.filePath("doc.xml");
    QVERIFY(TestSupport::writeAll(path, xml));
    QVERIFY(TestSupport::writeAll(folder.filePath("a.dtd"), "<!ELEMENT broken"));
    Recorder recorder;
    QVERIFY(parse(recorder, path));
    QCOMPARE(recorder.events.join('|'), events.join('|'));
    QVERIFY(recorder.fatalErrors.isEmpty());
}

void tst_SaxReader::gathersTextRuns()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("doc.xml");
    QString big(100000, u'x');
    QVERIFY(TestSupport::writeAll(path, QString("<p>a &lt;b&gt; &amp; c&#65;\r\nd<b/>" + big + "</p>").toUtf8()));
    Recorder recorder;
    QVERIFY(parse(recorder, path));
    QCOMPARE(recorder.events, QStringList({"<p", "'a <b> & cA\nd'", "<b", "/b", "'" + big + "'", "/p"}));
}

// A handler may keep a name for the price of a reference count: every
// occurrence of one name, in start and end tags, is the same string.
void tst_SaxReader::sharesEachNameOncePerParse()
{
    struct Names : SaxContentHandler
    {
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
    QVERIFY(names.seen.count(QStringLiteral("title")) > 6);
    for (const QString &name : names.seen.uniqueKeys()) {
        const QList<const QChar *> places = names.seen.values(name);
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
    QVERIFY(files.size() >= 8);
    for (const QString &file : files) {
        QTest::newRow(qPrintable(file)) << file << false;
        if (file.startsWith(QLatin1String("book")))
            QTest::newRow(qPrintable(file + QStringLiteral(" with its chapters"))) << file << true;
    }
}

void tst_SaxReader::filterFixturesReadAsBefore()
{
    QFETCH(QString, fixture);
    QFETCH(bool, expand);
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
    const QStringList lines = QString::fromUtf8(TestSupport::readAll(expected)).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(!lines.isEmpty(), qPrintable(expected));
    QCOMPARE(transcript.lines, lines);
}

void tst_SaxReader::skipsExternalEntitiesByDefault()
{
    QTemporaryDir folder;
    QVERIFY(TestSupport::copyTree(TestSupport::fixture("xml"), folder.path()));
    QVERIFY(QFile::remove(folder.filePath("chapter1.xml"))); // not even looked for
    SaxReader reader;
    QVERIFY(!reader.externalGeneralEntities());
    Recorder recorder;
    QVERIFY(parse(recorder, folder.filePath("book-utf8.xml")));
    QCOMPARE(recorder.events.mid(recorder.events.indexOf("/time")),
             QStringList({"/time", "skipped chapter1", "skipped chapter2", "/book"}));
    QVERIFY(recorder.events.contains("declared chapter1 chapter1.xml"));
}

void tst_SaxReader::expandsExternalEntitiesInsideFolder()
{
    Recorder recorder;
    QVERIFY(parse(recorder, TestSupport::fixture("xml/book-utf8.xml"), true));
    const QStringList tail = recorder.events.mid(recorder.events.indexOf("/time"));
    QCOMPARE(tail.mid(0, 4), QStringList({"/time", "entity chapter1", "<chapter", "<title lang=en"}));
    QVERIFY(tail.contains("'a <b> & c'"));
    QCOMPARE(tail.mid(tail.indexOf("entity chapter2")),
             QStringList({"entity chapter2", "<chapter", "<title lang=en", "'Second'", "/title", "/chapter", "'\n'",
                          "/entity chapter2", "/book"}));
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
    QVERIFY2(recorder.fatalErrors.first().contains("refused"), qPrintable(recorder.fatalErrors.first()));
    QVERIFY(recorder.fatalErrors.first().contains(trap.systemId()));
    QCOMPARE(recorder.fatalLocator.lineNumber, 3);
    QVERIFY(recorder.fatalCode < 0);
    QVERIFY(!recorder.events.join(' ').contains("SECRET"));
    QVERIFY(!recorder.events.contains("/book"));

    SaxReader reader;
    QVERIFY(reader.parseURL(path)); // without expansion nothing is opened
    reader.setExternalGeneralEntities(true);
    QVERIFY(!reader.parseURL(path));
    QCOMPARE(reader.lastError().errorCode, recorder.fatalCode);
    QCOMPARE(reader.lastError().reason, recorder.fatalErrors.first());
}

void tst_SaxReader::reportsFatalErrorWithPosition()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("chapter1.xml");
    QVERIFY(TestSupport::writeAll(path, "<chapter>\n<topic id=\"t1\">\n</chapter>"));
    Recorder recorder;
    QVERIFY(!parse(recorder, path));
    QCOMPARE(recorder.fatalErrors.size(), 1);
    QCOMPARE(recorder.fatalLocator.lineNumber, 3);
    QVERIFY(recorder.fatalLocator.columnNumber > 0);
    QVERIFY(recorder.fatalCode < 0);
    QCOMPARE(recorder.events.first(), "<chapter");
    QVERIFY(!recorder.events.contains("/chapter"));
}

void tst_SaxReader::reportsMissingFile()
{
    Recorder recorder;
    QVERIFY(!parse(recorder, "/nonexistent/chapter1.xml"));
    QCOMPARE(recorder.fatalErrors.size(), 1);
    QVERIFY(recorder.events.isEmpty());
}

void tst_SaxReader::stopsBillionLaughs()
{
    QString entities = "<!ENTITY l0 \"lol\">";
    for (int level = 1; level < 10; ++level) {
        entities += QString("<!ENTITY l%1 \"").arg(level);
        for (int i = 0; i < 10; ++i)
            entities += QString("&l%1;").arg(level - 1);
        entities += "\">";
    }
    QTemporaryDir folder;
    const QString path = folder.filePath("laughs.xml");
    QVERIFY(TestSupport::writeAll(path, ("<!DOCTYPE a [" + entities + "]><a>&l9;</a>").toUtf8()));
    Recorder recorder;
    QVERIFY(!parse(recorder, path));
    QCOMPARE(recorder.fatalErrors.size(), 1);
    QVERIFY2(recorder.fatalErrors.first().contains("entity expansions"), qPrintable(recorder.fatalErrors.first()));
}

void tst_SaxReader::readsWithoutHandlers()
{
    SaxReader reader;
    reader.setExternalGeneralEntities(true);
    QVERIFY(reader.parseURL(TestSupport::fixture("xml/book-utf8.xml")));
    QCOMPARE(reader.lastError().errorCode, 0);
    QVERIFY(!reader.parseURL("/nonexistent/book.xml"));
    QVERIFY(reader.lastError().errorCode < 0);
}

void tst_SaxReader::handlerExceptionReachesCaller()
{
    struct Thrower : SaxContentHandler
    {
        void startElement(const QString &, const QString &localName, const QString &, const SaxAttributes &) override
        {
            if (localName == "topic")
                throw std::runtime_error("missing attribute");
        }
    } thrower;
    SaxReader reader;
    reader.setContentHandler(&thrower);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, reader.parseURL(TestSupport::fixture("xml/chapter1.xml")));
    // The reader is usable again afterwards.
    SaxContentHandler quiet;
    reader.setContentHandler(&quiet);
    QVERIFY(reader.parseURL(TestSupport::fixture("xml/chapter1.xml")));
}

QTEST_GUILESS_MAIN(tst_SaxReader)
#include "tst_saxreader.moc"
