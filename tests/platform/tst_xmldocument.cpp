/*
 * Checks how XmlDocument loads from files and from strings, the parse errors it reports, and how
 * it saves. Saving writes UTF-16 with a byte order mark and a CRLF after the text, and keeps the
 * declaration, the DOCTYPE and entity references as written. DTD validation and external entity
 * resolution can each be switched off. A trap file's external entity is refused, loadXML reads no
 * files at all, and nested entity expansion is cut off. XmlNode handles edit, copy and serialise
 * nodes, throw XmlDomError when the document refuses an operation, and keep their node readable
 * after a reload.
 */
#include "common/TestSupport.h"
#include "platform/xml/XmlDocument.h"
#include "support/EntityTrap.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds UTF-16 little-endian text behind its FF FE mark. Each code unit is written low byte
// first, so '<' (0x003C) becomes 3C 00. It is used both to write input files and to build the
// bytes save is expected to produce.
QByteArray utf16WithBom(const QString &text)
{
    QByteArray bytes("\xff\xfe", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xff));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// Each entity lolN is ten references to the entity before it, so lol9 would expand to 10^9 copies
// of "lol", three billion characters.
const char *const kBillionLaughs =
    "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
    "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
    "<!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">"
    "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">"
    "<!ENTITY lol4 \"&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;\">"
    "<!ENTITY lol5 \"&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;\">"
    "<!ENTITY lol6 \"&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;\">"
    "<!ENTITY lol7 \"&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;\">"
    "<!ENTITY lol8 \"&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;\">"
    "<!ENTITY lol9 \"&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;\">"
    "]><lolz>&lol9;</lolz>";

} // namespace

class tst_XmlDocument : public QObject
{
    Q_OBJECT

private slots:
    // Each _data function fills the rows that its test of the same name reads with QFETCH.
    void loadsEncodings_data();
    void loadsEncodings();
    void reportsParseErrors_data();
    void reportsParseErrors();
    void reportsMissingFile();
    void failedLoadLeavesDocumentEmpty();
    void validationIsOptional();
    void saveKeepsProjectFileBytes();
    void saveKeepsEntityReferences();
    void keepsDoctypeAsWritten_data();
    void keepsDoctypeAsWritten();
    void saveWritesUtf16WithBom();
    void saveFailureLeavesTargetAndReportsError();
    void expandsEntityInsideFolder();
    void refusesEntityOutsideFolder_data();
    void refusesEntityOutsideFolder();
    void loadXmlReadsNoFiles();
    void stopsBillionLaughs();
    void editsNodes();
    void setTextReplacesContent();
    void attributes();
    void elementXmlHasNoDeclaration();
    void escapesOnSerialise();
    void importsNodesFromAnotherDocument();
    void copiesAnElementIntoADocumentOfItsOwn();
    void emptyElementIsAsLoaded();
    void refusesForeignNode();
    void movesEntityReference();
    void nodesOutliveReload();
};

void tst_XmlDocument::loadsEncodings_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("value");
    // value must appear in xml() after loading, so a wrong decoding of the file shows up as a
    // mismatch. ü and Ä cover multibyte UTF-8.
    QTest::newRow("UTF-16 with BOM") << "project-utf16.vlp" << "project" << "English";
    QTest::newRow("UTF-8") << "book-utf8.xml" << "book" << "Handbuch für Ärzte";
}

void tst_XmlDocument::loadsEncodings()
{
    QFETCH(QString, file);
    QFETCH(QString, root);
    QFETCH(QString, value);
    XmlDocument document;
    // External entities are left unread, so only the file's own bytes count.
    document.setResolveExternals(false);
    QVERIFY2(document.load(TestSupport::fixture(QStringLiteral("xml/") + file)), qPrintable(document.parseError().reason));
    // A successful load leaves error code 0.
    QCOMPARE(document.parseError().errorCode, 0);
    QCOMPARE(document.documentElement().localName(), root);
    QVERIFY(document.xml().contains(value));
}

void tst_XmlDocument::reportsParseErrors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("srcText");
    QTest::addColumn<QString>("reasonPart");
    // Lines and columns count from 1, and CRLF counts as one break. Column 7 is the c of </c>, and
    // srcText is the whole line without its break.
    QTest::newRow("wrong end tag") << "<a>\r\n<b>x</c>\r\n</a>" << 2 << 7 << "<b>x</c>" << "end of tag";
    QTest::newRow("not closed") << "<a>\n<b>" << 2 << 4 << "<b>" << "";
    // The text is well-formed but breaks its DTD, which lets a hold exactly one b. The error falls
    // on column 8, where </a> begins after <c/>, and its reason names c.
    QTest::newRow("invalid against DTD")
        << "<?xml version=\"1.0\"?><!DOCTYPE a [<!ELEMENT a (b)><!ELEMENT b (#PCDATA)>]>\n<a><c/></a>" << 2 << 8
        << "<a><c/></a>" << "c";
    QTest::newRow("second lock") << "<!DOCTYPE p [<!ELEMENT p (lock?)><!ELEMENT lock (#PCDATA)>]><p><lock/>\n<lock/></p>"
                                 << 2 << 12 << "<lock/></p>" << "";
}

void tst_XmlDocument::reportsParseErrors()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, srcText);
    QFETCH(QString, reasonPart);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bad.xml"));
    // load reads files, so the text is first written out in the encoding that save uses.
    QVERIFY(TestSupport::writeAll(path, utf16WithBom(text)));

    XmlDocument document;
    QVERIFY(!document.load(path));
    const XmlParseError &error = document.parseError();
    QVERIFY(error.errorCode < 0);
    QVERIFY(!error.reason.isEmpty());
    QVERIFY2(error.reason.contains(reasonPart), qPrintable(error.reason));
    QCOMPARE(error.line, line);
    QCOMPARE(error.linepos, column);
    QCOMPARE(error.srcText, srcText);
    // url is the absolute path of the file, not the path as given.
    QCOMPARE(error.url, QFileInfo(path).absoluteFilePath());

    // The same text given to loadXML is located in the same way.
    XmlDocument fromText;
    QVERIFY(!fromText.loadXML(text));
    QCOMPARE(fromText.parseError().line, line);
    QCOMPARE(fromText.parseError().srcText, srcText);
}

void tst_XmlDocument::reportsMissingFile()
{
    XmlDocument document;
    QVERIFY(!document.load(QStringLiteral("/nonexistent/folder/project.vlp")));
    QVERIFY(document.parseError().errorCode < 0);
    QVERIFY(document.parseError().reason.contains(QStringLiteral("project.vlp")));
    // Nothing was read, so no line is given.
    QCOMPARE(document.parseError().line, 0);
}

void tst_XmlDocument::failedLoadLeavesDocumentEmpty()
{
    XmlDocument document;
    QVERIFY(document.loadXML(QStringLiteral("<a><b/></a>")));
    // A failed load does not keep the document from the load before it.
    QVERIFY(!document.loadXML(QStringLiteral("<a>")));
    QVERIFY(document.documentElement().isNull());
    // A later successful load clears the error back to 0.
    QVERIFY(document.loadXML(QStringLiteral("<c/>")));
    QCOMPARE(document.parseError().errorCode, 0);
    QCOMPARE(document.documentElement().nodeName(), QStringLiteral("c"));
}

void tst_XmlDocument::validationIsOptional()
{
    const QString invalid = QStringLiteral("<!DOCTYPE a [<!ELEMENT a (b)><!ELEMENT b (#PCDATA)>]><a><c/></a>");
    XmlDocument document;
    // Validation is on by default.
    QVERIFY(document.validateOnParse());
    QVERIFY(!document.loadXML(invalid));
    document.setValidateOnParse(false);
    QVERIFY(document.loadXML(invalid));
    QVERIFY(!document.loadXML(QStringLiteral("<a><b></a>"))); // well-formedness still counts
}

void tst_XmlDocument::saveKeepsProjectFileBytes()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Manual.vlp"));
    const QByteArray created = TestSupport::readAll(TestSupport::fixture(QStringLiteral("xml/project-utf16.vlp")));
    QVERIFY(TestSupport::writeAll(path, created));

    XmlDocument document;
    QVERIFY(document.load(path));
    // Loading and then saving without changes reproduces the fixture byte for byte, and the result
    // loads again.
    QVERIFY(document.save(path));
    QCOMPARE(TestSupport::readAll(path), created);

    XmlDocument again;
    QVERIFY2(again.load(path), qPrintable(again.parseError().reason));
}

void tst_XmlDocument::saveKeepsEntityReferences()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("book.xml"));
    QVERIFY(QFile::copy(TestSupport::fixture(QStringLiteral("xml/book-utf8.xml")), path));

    XmlDocument document;
    document.setResolveExternals(false); // the chapter files are not beside this copy
    QVERIFY2(document.load(path), qPrintable(document.parseError().reason));
    const XmlNode root = document.documentElement();
    QList<XmlNode> references;
    for (const XmlNode &child : root.childNodes()) {
        if (child.nodeType() == XmlNode::EntityReference)
            references.append(child);
    }
    // With externals unresolved, each reference is a child of type EntityReference named after its
    // entity, and the first one has no children.
    QCOMPARE(references.size(), 2);
    QCOMPARE(references.at(0).nodeName(), QStringLiteral("chapter1"));
    QCOMPARE(references.at(1).nodeName(), QStringLiteral("chapter2"));
    QVERIFY(!references.at(0).hasChildNodes());

    QVERIFY(document.save(path));
    const QString original = QString::fromUtf8(TestSupport::readAll(TestSupport::fixture(QStringLiteral("xml/book-utf8.xml"))));
    const QByteArray saved = TestSupport::readAll(path);
    // The first two bytes are the mark. The rest, read as UTF-16 code units, must give the same
    // text as the UTF-8 fixture, so save changes the encoding and nothing else.
    QCOMPARE(QString::fromUtf16(reinterpret_cast<const char16_t *>(saved.constData() + 2), (saved.size() - 2) / 2),
             original);

    XmlDocument reloaded;
    reloaded.setResolveExternals(false);
    QVERIFY2(reloaded.load(path), qPrintable(reloaded.parseError().reason));
    // xml() leaves out the CRLF that save adds after the text.
    QCOMPARE(reloaded.xml() + QStringLiteral("\r\n"), original);
}

void tst_XmlDocument::keepsDoctypeAsWritten_data()
{
    QTest::addColumn<QString>("text");
    // Brackets and > inside a comment, an entity value, an attribute default and a processing
    // instruction must not end the internal subset. &e; stays a reference in the output.
    QTest::newRow("subset with markup in literals and comments")
        << "<?xml version=\"1.0\"?><!DOCTYPE a [<!-- ] > --><!ENTITY e \"]>\"><!ELEMENT a (b, c)*>"
           "<!ATTLIST a x CDATA '>'><?pi ]?>\n]><a>&e;</a>";
    QTest::newRow("external identifier only") << "<!DOCTYPE a SYSTEM \"a.dtd\"><a></a>";
    QTest::newRow("public identifier and subset")
        << "<!DOCTYPE a PUBLIC \"-//V//a\" 'a.dtd' [<!ELEMENT a EMPTY>]><a></a>";
    QTest::newRow("standalone declaration") << "<?xml version=\"1.0\" standalone=\"yes\"?><a></a>";
}

void tst_XmlDocument::keepsDoctypeAsWritten()
{
    QFETCH(QString, text);
    XmlDocument document;
    document.setValidateOnParse(false);
    QVERIFY2(document.loadXML(text), qPrintable(document.parseError().reason));
    // xml() gives back the text as loaded, including the declaration and the DOCTYPE.
    QCOMPARE(document.xml(), text);
}

void tst_XmlDocument::saveWritesUtf16WithBom()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("conf.xml"));
    XmlDocument document;
    QVERIFY(document.loadXML(QStringLiteral("<conf><mshhw>C:\\hhc.exe</mshhw></conf>")));
    QVERIFY(document.save(path));
    // The backslash is written as it stands, and the CRLF comes from save.
    QCOMPARE(TestSupport::readAll(path), utf16WithBom(QStringLiteral("<conf><mshhw>C:\\hhc.exe</mshhw></conf>\r\n")));
}

void tst_XmlDocument::saveFailureLeavesTargetAndReportsError()
{
    QTemporaryDir folder;
    XmlDocument document;
    QVERIFY(document.loadXML(QStringLiteral("<a/>")));
    QString error;
    // The target folder does not exist, so save fails with a message instead of creating the
    // folder.
    QVERIFY(!document.save(folder.filePath(QStringLiteral("missing/a.xml")), &error));
    QVERIFY(!error.isEmpty());

    // A folder in the target's place cannot be replaced by a file.
    const QString occupied = folder.filePath(QStringLiteral("occupied"));
    // A folder with content stands where the file would go.
    QVERIFY(QDir().mkpath(occupied + QStringLiteral("/inside")));
    error.clear();
    QVERIFY(!document.save(occupied, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(occupied + QStringLiteral("/inside")).isDir());
    // The failed save may leave no file beside the target, hidden files included.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    XmlDocument empty;
    // A document holding nothing refuses to save and creates no file.
    QVERIFY(!empty.save(folder.filePath(QStringLiteral("b.xml")), &error));
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("b.xml"))));
}

void tst_XmlDocument::expandsEntityInsideFolder()
{
    QTemporaryDir folder;
    // The whole fixture folder is copied, so the chapter files lie beside the book and can be
    // read.
    QVERIFY(TestSupport::copyTree(TestSupport::fixture(QStringLiteral("xml")), folder.path()));
    XmlDocument document;
    document.setValidateOnParse(false); // the book's content model lists no chapters
    QVERIFY2(document.load(folder.filePath(QStringLiteral("book-utf8.xml"))), qPrintable(document.parseError().reason));
    // The book ends with &chapter1;&chapter2;, so this is the first reference, which now holds the
    // chapter read from its file.
    const XmlNode reference = document.documentElement().lastChild().previousSibling();
    QCOMPARE(reference.nodeType(), XmlNode::EntityReference);
    QCOMPARE(reference.firstChild().nodeName(), QStringLiteral("chapter"));
    QCOMPARE(reference.firstChild().firstChild().text(), QStringLiteral("First"));
    // References are written back as references, whether they were expanded or not.
    QVERIFY(document.documentElement().xml().endsWith(QStringLiteral("&chapter1;&chapter2;</book>")));
}

void tst_XmlDocument::refusesEntityOutsideFolder_data()
{
    // The rows come from EntityTrap and give each case a systemId.
    EntityTrap::addRows();
}

void tst_XmlDocument::refusesEntityOutsideFolder()
{
    QFETCH(QString, systemId);
    const EntityTrap trap(systemId);
    QVERIFY(trap.ready());

    XmlDocument document;
    document.setValidateOnParse(false);
    QVERIFY(!document.load(trap.path()));
    QVERIFY2(document.parseError().reason.contains(QStringLiteral("refused")), qPrintable(document.parseError().reason));
    QVERIFY(document.parseError().reason.contains(trap.systemId()));
    QCOMPARE(document.parseError().line, 3);
    QVERIFY(document.documentElement().isNull());

    // With resolution off, the same file loads, and nothing from the refused file appears.
    document.setResolveExternals(false);
    QVERIFY(document.load(trap.path()));
    QVERIFY(!document.xml().contains(QStringLiteral("SECRET")));
}

void tst_XmlDocument::loadXmlReadsNoFiles()
{
    XmlDocument document;
    document.setValidateOnParse(false);
    // loadXML refuses an external entity even though resolution was left on.
    QVERIFY(!document.loadXML(QStringLiteral("<!DOCTYPE a [<!ENTITY c SYSTEM \"c.xml\">]><a>&c;</a>")));
    QVERIFY(document.parseError().reason.contains(QStringLiteral("refused")));
    XmlDocument validating;
    // With validation on by default, a DTD kept in a file makes loadXML fail, with a reason about
    // the document type.
    QVERIFY(!validating.loadXML(QStringLiteral("<!DOCTYPE a SYSTEM \"a.dtd\"><a/>")));
    QVERIFY2(validating.parseError().reason.contains(QStringLiteral("document type")), qPrintable(validating.parseError().reason));
}

void tst_XmlDocument::stopsBillionLaughs()
{
    XmlDocument document;
    document.setValidateOnParse(false);
    // Validation is off, so only the expansion limit can stop this load, and the reason names
    // entity expansions.
    QVERIFY(!document.loadXML(QString::fromLatin1(kBillionLaughs)));
    QVERIFY2(document.parseError().reason.contains(QStringLiteral("entity expansions")), qPrintable(document.parseError().reason));
}

void tst_XmlDocument::editsNodes()
{
    XmlDocument document;
    QVERIFY(document.loadXML(QStringLiteral("<files><book>book.xml</book></files>")));
    XmlNode files = document.documentElement();
    // appendChild returns the appended node, which lets the next line chain a title and its text.
    XmlNode chapter = files.appendChild(document.createElement(QStringLiteral("chapter")));
    chapter.appendChild(document.createElement(QStringLiteral("title"))).appendChild(document.createTextNode(QStringLiteral("T1")));
    XmlNode first = files.insertBefore(document.createElement(QStringLiteral("first")), files.firstChild());
    // Empty elements are written with both a start tag and an end tag.
    QCOMPARE(files.xml(), QStringLiteral("<files><first></first><book>book.xml</book><chapter><title>T1</title></chapter></files>"));
    QCOMPARE(first.parentNode(), files);
    QCOMPARE(files.childNodes().size(), 3);

    files.removeChild(first);
    QCOMPARE(files.firstChild().nodeName(), QStringLiteral("book"));
    QCOMPARE(files.firstChild().firstChild().nodeValue(), QStringLiteral("book.xml"));
    QCOMPARE(files.firstChild().firstChild().nodeType(), XmlNode::Text);
    QCOMPARE(files.lastChild().firstChild().text(), QStringLiteral("T1"));

    // A deep copy of chapter replaces book. chapter itself stays, so two equal chapters remain.
    XmlNode copy = chapter.cloneNode(true);
    files.replaceChild(copy, files.firstChild());
    QCOMPARE(files.xml(), QStringLiteral("<files><chapter><title>T1</title></chapter><chapter><title>T1</title></chapter></files>"));

    // Null handles answer empty, so lookups chain safely.
    QVERIFY(files.firstChild().firstChild().firstChild().firstChild().isNull());
    QCOMPARE(XmlNode().text(), QString());
    QCOMPARE(XmlNode().nodeType(), XmlNode::Null);
    // Removing a node that is not a child throws.
    QVERIFY_THROWS_EXCEPTION(XmlDomError, files.removeChild(document.createElement(QStringLiteral("stranger"))));
}

void tst_XmlDocument::setTextReplacesContent()
{
    XmlDocument document;
    QVERIFY(document.loadXML(QStringLiteral("<p><book>old<b>x</b></book><version></version></p>")));
    XmlNode book = document.documentElement().firstChild();
    // setText drops every child, elements included, and leaves a single text node.
    book.setText(QStringLiteral("new.xml"));
    QCOMPARE(book.xml(), QStringLiteral("<book>new.xml</book>"));
    XmlNode version = book.nextSibling();
    QCOMPARE(version.text(), QString());
    // An empty element has no text node until setText makes one, and setNodeValue can then change
    // that node.
    QVERIFY(version.firstChild().isNull());
    version.setText(QStringLiteral("1.0"));
    QCOMPARE(version.firstChild().nodeValue(), QStringLiteral("1.0"));
    version.firstChild().setNodeValue(QStringLiteral("2.0"));
    QCOMPARE(version.text(), QStringLiteral("2.0"));
}

void tst_XmlDocument::attributes()
{
    XmlDocument document;
    QVERIFY(document.loadXML(QStringLiteral("<title lang=\"en\" state=\"\" stamp=\"1\"/>")));
    XmlNode title = document.documentElement();
    // Names come in document order.
    QCOMPARE(title.attributeNames(), QStringList({QStringLiteral("lang"), QStringLiteral("state"), QStringLiteral("stamp")}));
    QCOMPARE(title.getAttribute(QStringLiteral("lang")), QStringLiteral("en"));
    QVERIFY(title.hasAttribute(QStringLiteral("state")));
    QVERIFY(!title.hasAttribute(QStringLiteral("missing")));
    // A missing attribute reads as empty, just like state, so only hasAttribute tells the two
    // apart.
    QCOMPARE(title.getAttribute(QStringLiteral("missing")), QString());
    title.setAttribute(QStringLiteral("state"), QStringLiteral("complete"));
    title.removeAttribute(QStringLiteral("stamp"));
    title.setAttribute(QStringLiteral("output"), QStringLiteral("print"));
    // A set attribute that already exists keeps its place, a new one goes last, and the removed
    // one is gone.
    QCOMPARE(title.xml(), QStringLiteral("<title lang=\"en\" state=\"complete\" output=\"print\"></title>"));
    XmlNode added = title.appendChild(document.createElement(QStringLiteral("image")));
    added.setAttribute(QStringLiteral("scale"), QStringLiteral("100"));
    added.setAttribute(QStringLiteral("file"), QStringLiteral("img\\en\\a.png"));
    QCOMPARE(added.attributeNames(), QStringList({QStringLiteral("scale"), QStringLiteral("file")}));
    // Attributes are refused on a text node.
    QVERIFY_THROWS_EXCEPTION(XmlDomError, document.createTextNode(QStringLiteral("x")).setAttribute(QStringLiteral("a"), QStringLiteral("b")));
}

void tst_XmlDocument::elementXmlHasNoDeclaration()
{
    XmlDocument document;
    QVERIFY(document.loadXML(QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE topic [<!ELEMENT topic (title)><!ATTLIST topic id ID "
                             "#REQUIRED><!ELEMENT title (#PCDATA)>]><topic id=\"topic1\"><title>T</title></topic>")));
    // An element's xml() leaves out the declaration and DOCTYPE that the document's xml() keeps.
    QCOMPARE(document.documentElement().xml(), QStringLiteral("<topic id=\"topic1\"><title>T</title></topic>"));
    QVERIFY(document.xml().startsWith(QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE topic [<!ELEMENT topic (title)>")));

    XmlDocument plain;
    QVERIFY(plain.loadXML(QStringLiteral("<topic id=\"t\"/>")));
    // Without a prolog, the document's xml() is the root element alone, with its empty form
    // written out in full.
    QCOMPARE(plain.xml(), QStringLiteral("<topic id=\"t\"></topic>"));
}

void tst_XmlDocument::escapesOnSerialise()
{
    XmlDocument document;
    QVERIFY(document.loadXML(QStringLiteral("<p a=\"x &quot;q&quot; &amp; &lt;\">a &lt;b&gt; &amp; c<!--n--><![CDATA[<raw>]]></p>")));
    // Quotes, ampersands and angle brackets are escaped again on output, while the comment and the
    // CDATA section come back as written.
    QCOMPARE(document.documentElement().xml(),
             QStringLiteral("<p a=\"x &quot;q&quot; &amp; &lt;\">a &lt;b&gt; &amp; c<!--n--><![CDATA[<raw>]]></p>"));
    XmlDocument again;
    QVERIFY(again.loadXML(document.xml()));
    // Loading the output again gives back the original values.
    QCOMPARE(again.documentElement().getAttribute(QStringLiteral("a")), QStringLiteral("x \"q\" & <"));
    QCOMPARE(again.documentElement().firstChild().nodeValue(), QStringLiteral("a <b> & c"));
}

void tst_XmlDocument::importsNodesFromAnotherDocument()
{
    XmlDocument stored;
    QVERIFY(stored.loadXML(QStringLiteral("<topic id=\"t1\"><title lang=\"en\">Old</title><title lang=\"de\">Alt</title></topic>")));
    XmlDocument edited;
    QVERIFY(edited.loadXML(QStringLiteral("<topic id=\"t1\"><title lang=\"en\" state=\"\" stamp=\"s\">New</title></topic>")));

    XmlNode topic = stored.documentElement();
    // importNode copies a node from edited into stored so it can be placed there. The deep copy
    // keeps the attributes in order, including the empty state.
    topic.replaceChild(stored.importNode(edited.documentElement().firstChild(), true), topic.firstChild());
    QCOMPARE(topic.xml(), QStringLiteral("<topic id=\"t1\"><title lang=\"en\" state=\"\" stamp=\"s\">New</title>"
                                         "<title lang=\"de\">Alt</title></topic>"));
    // A shallow copy keeps the attributes but no children.
    QCOMPARE(topic.firstChild().cloneNode(false).xml(), QStringLiteral("<title lang=\"en\" state=\"\" stamp=\"s\"></title>"));
}

// The copy is what loading the element's text gives, attribute order and
// all, and shares nothing with the document it came from.
void tst_XmlDocument::copiesAnElementIntoADocumentOfItsOwn()
{
    const QString topic = QStringLiteral("<topic id=\"t1\" lastID=\"3\"><title lang=\"en\" stamp=\"s\" state=\"\">A &amp; B</title>"
                                         "<!-- note --><onelang lang=\"en\"><p transid=\"1\">Text</p></onelang></topic>");
    XmlDocument document;
    document.setValidateOnParse(false);
    QVERIFY(document.loadXML(QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE topic [<!ELEMENT topic ANY>]>") + topic));

    // ofElement builds a new document from one element, without the source's declaration or
    // DOCTYPE.
    XmlDocument copy = XmlDocument::ofElement(document.documentElement());
    QCOMPARE(copy.xml(), topic);
    QCOMPARE(copy.documentElement().xml(), document.documentElement().xml());

    document.documentElement().setAttribute(QStringLiteral("id"), QStringLiteral("t2"));
    document.documentElement().removeChild(document.documentElement().lastChild());
    // Changes to the source after the copy, or to the copy itself, do not reach the other
    // document.
    QCOMPARE(copy.xml(), topic);
    copy.documentElement().firstChild().setAttribute(QStringLiteral("state"), QStringLiteral("done"));
    QVERIFY(!document.documentElement().xml().contains(QStringLiteral("done")));
    // A null element gives an empty document.
    QVERIFY(XmlDocument::ofElement(XmlNode()).documentElement().isNull());
}

// Made without a parser, the document is the one loading its text gives,
// and takes nodes as that one does.
void tst_XmlDocument::emptyElementIsAsLoaded()
{
    XmlDocument loaded;
    QVERIFY(loaded.loadXML(QStringLiteral("<topic></topic>")));
    // ofEmptyElement builds a document with a single empty root without parsing any text.
    XmlDocument made = XmlDocument::ofEmptyElement(QStringLiteral("topic"));
    QCOMPARE(made.xml(), loaded.xml());
    QCOMPARE(made.documentElement().xml(), loaded.documentElement().xml());
    // The same edits on both documents must give the same output, with the ampersand escaped.
    for (XmlDocument *document : {&loaded, &made}) {
        XmlNode title = document->documentElement().appendChild(document->createElement(QStringLiteral("title")));
        title.setAttribute(QStringLiteral("lang"), QStringLiteral("en"));
        title.appendChild(document->createTextNode(QStringLiteral("A & B")));
    }
    QCOMPARE(made.documentElement().xml(), QStringLiteral("<topic><title lang=\"en\">A &amp; B</title></topic>"));
    QCOMPARE(made.xml(), loaded.xml());
}

void tst_XmlDocument::refusesForeignNode()
{
    XmlDocument one;
    XmlDocument two;
    QVERIFY(one.loadXML(QStringLiteral("<a/>")));
    QVERIFY(two.loadXML(QStringLiteral("<b/>")));
    XmlNode root = one.documentElement();
    // A node made by another document must go through importNode first. Appending it directly
    // throws and leaves root as it was.
    QVERIFY_THROWS_EXCEPTION(XmlDomError, root.appendChild(two.createElement(QStringLiteral("c"))));
    QCOMPARE(root.xml(), QStringLiteral("<a></a>"));
}

void tst_XmlDocument::movesEntityReference()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("book.xml"));
    QVERIFY(QFile::copy(TestSupport::fixture(QStringLiteral("xml/book-utf8.xml")), path));
    XmlDocument document;
    document.setResolveExternals(false);
    QVERIFY(document.load(path));
    XmlNode book = document.documentElement();
    XmlNode second = book.lastChild();
    XmlNode first = second.previousSibling();
    book.removeChild(second);
    // createEntityReference makes a new reference to chapter2, which is put back before chapter1
    // after the old one was removed.
    book.insertBefore(document.createEntityReference(QStringLiteral("chapter2")), first);
    QVERIFY(document.xml().endsWith(QStringLiteral("<time>12:00</time>&chapter2;&chapter1;</book>")));
    QVERIFY(document.save(path));
    QVERIFY(document.load(path));
    // The new order survives a save and a load.
    QCOMPARE(document.documentElement().lastChild().nodeName(), QStringLiteral("chapter1"));
}

void tst_XmlDocument::nodesOutliveReload()
{
    XmlDocument document;
    QVERIFY(document.loadXML(QStringLiteral("<a><b>kept</b></a>")));
    const XmlNode old = document.documentElement().firstChild();
    QVERIFY(document.loadXML(QStringLiteral("<c/>")));
    // A handle taken before the reload still reads its node's content afterwards.
    QCOMPARE(old.text(), QStringLiteral("kept"));
}

QTEST_GUILESS_MAIN(tst_XmlDocument)
#include "tst_xmldocument.moc"
