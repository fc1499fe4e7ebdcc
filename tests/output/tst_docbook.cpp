// The book-to-DocBook stylesheet, run by the real Saxon through the parameter
// stylesheet the output run writes, on copies of the sample project and of a
// small fixture of edge cases; every result is validated by the DocBook DTD.

#include "common/TestSupport.h"
#include "support/DocBookRun.h"
#include "support/SampleProject.h"
#include "output/ParameterStylesheet.h"
#include "platform/sys/ExternalProcess.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/xml/XmlDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <functional>

namespace {

// xmllint validates every result against this local DTD file, and initTestCase fails early when it
// is absent.
const QString kDocBookDtd = QStringLiteral("/usr/share/xml/docbook/schema/dtd/4.5/docbookx.dtd");

// The element children of node, or those of one name.
QList<XmlNode> elements(const XmlNode &node, const QString &name = {})
{
    // Only element children are kept, so text, comments and processing instructions are skipped.
    // An empty name keeps every element.
    QList<XmlNode> found;
    for (const XmlNode &child : node.childNodes()) {
        if (child.nodeType() == XmlNode::Element && (name.isEmpty() || child.nodeName() == name))
            found << child;
    }
    return found;
}

// The descendants of node that match, in document order.
QList<XmlNode> descendants(const XmlNode &node, const std::function<bool(const XmlNode &)> &match)
{
    QList<XmlNode> found;
    // Depth-first in document order: a matching element comes before its own matching descendants,
    // so a section precedes the sections it holds.
    for (const XmlNode &child : elements(node)) {
        if (match(child))
            found << child;
        found << descendants(child, match);
    }
    return found;
}

QList<XmlNode> descendants(const XmlNode &node, const QStringList &names)
{
    return descendants(node, [&](const XmlNode &e) { return names.contains(e.nodeName()); });
}

XmlNode withAttribute(const QList<XmlNode> &nodes, const QString &name, const QString &value)
{
    // Returns the first node whose attribute has the value, or a default-constructed node when
    // none does; callers test that with isNull().
    for (const XmlNode &node : nodes) {
        if (node.getAttribute(name) == value)
            return node;
    }
    return {};
}

XmlNode firstChild(const XmlNode &node, const QString &name)
{
    // value(0) gives a default-constructed node when no child has the name, so lookups can be
    // chained without checks in between.
    return elements(node, name).value(0);
}

// The element with this id anywhere below root.
XmlNode byId(const XmlNode &root, const QString &id)
{
    // Searches the whole subtree and takes the first match in document order, so an id appearing
    // twice resolves to its earlier element.
    return descendants(root, [&](const XmlNode &e) { return e.getAttribute(QStringLiteral("id")) == id; }).value(0);
}

// A source element goes into output out unless it, or a block or topic
// holding it, is marked for the other output.
bool keptFor(XmlNode node, const QString &out)
{
    // Walks from node up through its ancestors and stops after the topic element or at a parent
    // that is not an element. An output mark on any of them that differs from out drops the node.
    // For example, an unmarked paragraph inside a block marked "online" is dropped for "print".
    for (; node.nodeType() == XmlNode::Element; node = node.parentNode()) {
        if (node.hasAttribute(QStringLiteral("output")) && node.getAttribute(QStringLiteral("output")) != out)
            return false;
        if (node.nodeName() == u"topic")
            break;
    }
    return true;
}

// The longest text of a block: what marks it in the DocBook text.
QString marker(const XmlNode &block)
{
    // The longest trimmed text node anywhere below the block, with the first one kept on a tie. An
    // empty result marks a block with no text, which compareTopic does not check.
    QString longest;
    std::function<void(const XmlNode &)> visit = [&](const XmlNode &node) {
        for (const XmlNode &child : node.childNodes()) {
            if (child.nodeType() == XmlNode::Text && child.nodeValue().trimmed().size() > longest.size())
                longest = child.nodeValue().trimmed();
            visit(child);
        }
    };
    visit(block);
    return longest;
}

QStringList attributes(const QList<XmlNode> &nodes, const QString &name)
{
    // The attribute value of each node, in the order given, so two lists can be compared position
    // by position.
    QStringList values;
    for (const XmlNode &node : nodes)
        values << node.getAttribute(name);
    return values;
}

QStringList texts(const QList<XmlNode> &nodes)
{
    QStringList values;
    for (const XmlNode &node : nodes)
        values << node.text();
    return values;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

QString decodeUtf16(const QByteArray &bytes)
{
    // Callers strip the two byte-order-mark bytes before decoding.
    return QStringDecoder(QStringConverter::Utf16)(bytes);
}

} // namespace

// Each test transforms a book through DocBookRun, validates the result with xmllint against the
// DocBook 4.5 DTD, and compares the result with the source read as an XmlDocument.
class DocBookTest : public QObject
{
    Q_OBJECT

private:
    // Paths of the installed body stylesheet and the Saxon jar, resolved and checked for existence
    // in initTestCase.
    QString m_body;
    QString m_saxon;

    // Copies examples/Sample's project folder into folder; the table of the
    // shortcut topic loses its caption there, so the copy holds both table forms.
    static bool copySample(const QString &folder)
    {
        // Copies the sample's project folder, not the project file beside it, so book.xml and the
        // chapter files sit directly in folder.
        if (!TestSupport::copyTree(QStringLiteral(VELLUMOR_SOURCE_DIR "/examples/Sample/Sample"), folder))
            return false;
        const QString chapter = folder + QStringLiteral("/chapter3.xml");
        // Both title elements must be found and removed. That table then comes out as an
        // informaltable, while the sample's captioned tables stay tables.
        return SampleProject::edit(chapter, QStringLiteral("<title>Shortcuts of the main window</title>"), QString())
            && SampleProject::edit(chapter, QStringLiteral("<title>Tastenkürzel des Hauptfensters</title>"), QString());
    }

    // Validity by the DocBook 4.5 DTD; the messages of xmllint otherwise.
    static QString dtdErrors(const QString &docBook)
    {
        // --nonet keeps xmllint off the network, and --noout prints only messages. The DTD is the
        // local file.
        const ExternalProcess::Result run = ExternalProcess::run(
            QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--dtdvalid"), kDocBookDtd, docBook});
        // A failure to start xmllint is reported with its own start error rather than as invalid
        // DocBook.
        if (!run.started)
            return run.errorString;
        return run.exitCode == 0 ? QString() : run.output;
    }

    static XmlDocument load(const QString &path)
    {
        XmlDocument document;
        document.setValidateOnParse(false);
        // A load failure is only logged. The returned document then has a null root element, which
        // validDocBook treats as failure.
        if (!document.load(path))
            qWarning("%s: %s", qPrintable(path), qPrintable(document.parseError().reason));
        return document;
    }

    // Transforms and validates; the DocBook document, or a failure.
    bool validDocBook(const QString &bookFile, const QString &language, const QString &out, const QString &cover,
                      XmlDocument &docBook)
    {
        // DocBookRun writes the result file; an empty path means the transform itself failed,
        // before any validation.
        const QString path = DocBookRun::transform(bookFile, language, out, cover);
        if (path.isEmpty())
            return false;
        const QString errors = dtdErrors(path);
        if (!errors.isEmpty()) {
            // The xmllint messages go to the log, since the caller's QVERIFY shows only false.
            qWarning("%s", qPrintable(errors));
            return false;
        }
        docBook = load(path);
        return !docBook.documentElement().isNull();
    }

    // Checks one topic's section against the topic of the source.
    static void compareTopic(const XmlNode &topic, const XmlNode &section, const XmlNode &root, const QString &language,
                             const QString &out)
    {
        // Only the topic's block in the language is compared. Markers are searched in the
        // section's whole text.
        const XmlNode block = withAttribute(elements(topic, QStringLiteral("onelang")), QStringLiteral("lang"), language);
        const QString text = section.text();

        // Blocks marked for one output appear only in that one.
        for (const XmlNode &part : descendants(block, [](const XmlNode &e) { return e.hasAttribute(QStringLiteral("output")); })) {
            const QString mark = marker(part);
            if (!mark.isEmpty())
                QVERIFY2(text.contains(mark) == keptFor(part, out), qPrintable(topic.getAttribute(QStringLiteral("id")) + QStringLiteral(": ") + mark));
        }

        // An xref for every link inside the book whose target is in the document.
        QStringList links;
        for (const XmlNode &link : descendants(block, QStringList{QStringLiteral("link")})) {
            const QString ref = link.getAttribute(QStringLiteral("ref"));
            // A link counts when it has no weblabel, survives the output and names an id found in
            // the result. Links whose targets were dropped are not expected to become xrefs.
            if (!link.hasAttribute(QStringLiteral("weblabel")) && keptFor(link, out) && !byId(root, ref).isNull())
                links << ref;
        }
        // Both sides are sorted, so order doesn't matter, but each link target must appear as many
        // times as there are links to it.
        QCOMPARE(sorted(attributes(descendants(section, QStringList{QStringLiteral("xref")}), QStringLiteral("linkend"))), sorted(links));

        // Context records become the help map's instructions.
        QStringList contexts;
        // Each context record gives the expected dbhh instruction data. For example, name "Main"
        // and id "10" give topicname="Main" topicid="10".
        for (const XmlNode &context : elements(topic, QStringLiteral("context")))
            contexts << QStringLiteral("topicname=\"%1\" topicid=\"%2\"")
                            .arg(firstChild(context, QStringLiteral("name")).text(), firstChild(context, QStringLiteral("id")).text());
        QStringList instructions;
        // Only direct children of the section count, in their order, matching the order of the
        // topic's context records.
        for (const XmlNode &child : section.childNodes()) {
            if (child.nodeType() == XmlNode::ProcessingInstruction && child.nodeName() == u"dbhh")
                instructions << child.nodeValue();
        }
        QCOMPARE(instructions, contexts);
        // Each index element of the block must give one indexterm, with no output filter applied.
        QCOMPARE(descendants(section, QStringList{QStringLiteral("indexterm")}).size(),
                 elements(block, QStringLiteral("index")).size());

        // Tables, in order: form, rules, columns, header and body.
        QList<XmlNode> tables;
        // Only tables that are direct children of the block and survive the output are expected.
        // They are matched by position with the section's table and informaltable descendants.
        for (const XmlNode &table : elements(block, QStringLiteral("table"))) {
            if (keptFor(table, out))
                tables << table;
        }
        const QList<XmlNode> results = descendants(section, QStringList{QStringLiteral("table"), QStringLiteral("informaltable")});
        QCOMPARE(results.size(), tables.size());
        // QCOMPARE inside compareTable returns only from that function, so the loop checks
        // currentTestFailed to stop after the first bad table.
        for (qsizetype i = 0; i < tables.size() && !QTest::currentTestFailed(); ++i)
            compareTable(tables[i], results[i]);
    }

    static void compareTable(const XmlNode &table, const XmlNode &result)
    {
        // A table with a non-empty caption must become a table with that title. Without a caption
        // it must become an informaltable, whose title text compares as empty.
        const QString caption = firstChild(table, QStringLiteral("title")).text();
        QCOMPARE(result.nodeName(), caption.isEmpty() ? QStringLiteral("informaltable") : QStringLiteral("table"));
        QCOMPARE(firstChild(result, QStringLiteral("title")).text(), caption);
        // border="all" expects frame "all" and row and column rules of 1. Any other value, or no
        // border attribute, expects "none" and 0.
        const bool ruled = table.getAttribute(QStringLiteral("border")) == u"all";
        QCOMPARE(result.getAttribute(QStringLiteral("frame")), ruled ? QStringLiteral("all") : QStringLiteral("none"));
        QCOMPARE(result.getAttribute(QStringLiteral("rowsep")), ruled ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(result.getAttribute(QStringLiteral("colsep")), ruled ? QStringLiteral("1") : QStringLiteral("0"));
        const XmlNode group = firstChild(result, QStringLiteral("tgroup"));
        QCOMPARE(group.getAttribute(QStringLiteral("cols")), table.getAttribute(QStringLiteral("colnumber")));
        // Column widths carry over one by one, in order: each col width becomes the colwidth of
        // the colspec in its place.
        QCOMPARE(attributes(elements(group, QStringLiteral("colspec")), QStringLiteral("colwidth")),
                 attributes(elements(table, QStringLiteral("col")), QStringLiteral("width")));
        const QList<XmlNode> header = elements(firstChild(table, QStringLiteral("header")), QStringLiteral("cell"));
        // The header cells must match, by text, the entries of the first row of thead.
        const QList<XmlNode> head = elements(firstChild(firstChild(group, QStringLiteral("thead")), QStringLiteral("row")), QStringLiteral("entry"));
        QCOMPARE(texts(head), texts(header));
        const QList<XmlNode> rows = elements(table, QStringLiteral("row"));
        const QList<XmlNode> body = elements(firstChild(group, QStringLiteral("tbody")), QStringLiteral("row"));
        QCOMPARE(body.size(), rows.size());
        // Body rows must match the source rows in number, and per row only the cells' align values
        // are compared, not their text.
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QList<XmlNode> entries = elements(body[i], QStringLiteral("entry"));
            QCOMPARE(attributes(entries, QStringLiteral("align")), attributes(elements(rows[i], QStringLiteral("cell")), QStringLiteral("align")));
        }
    }

private slots:
    void initTestCase()
    {
        // ProgramFolder resolves both installed files. The checks that follow name what must be
        // installed before any other test can run.
        m_body = ProgramFolder::file(QStringLiteral("xsl/vellumor.xsl"));
        m_saxon = ProgramFolder::file(QStringLiteral("saxon/saxon.jar"));
        QVERIFY2(QFile::exists(m_body), qPrintable(m_body));
        QVERIFY2(QFile::exists(m_saxon), qPrintable(m_saxon));
        QVERIFY2(QFile::exists(kDocBookDtd), "docbook-xml is not installed");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("java")).isEmpty(), "java is not installed");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty(), "libxml2-utils is not installed");
    }

    // The installed body can follow the head: ASCII, no declaration, no
    // start tag of its own, the end tag last.
    void installedBody()
    {
        // The write test shows the body being appended to a generated head, so the body must carry
        // the only closing tag and nothing that would repeat the head.
        const QByteArray body = TestSupport::readAll(m_body);
        QVERIFY(!body.isEmpty());
        // Each byte must be below 0x80, which makes the body plain ASCII.
        QVERIFY(std::all_of(body.begin(), body.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
        QVERIFY(!body.contains("<?xml"));
        QVERIFY(!body.contains("<xsl:stylesheet"));
        QVERIFY(body.trimmed().endsWith("</xsl:stylesheet>"));
        QCOMPARE(body.count("</xsl:stylesheet>"), 1);
    }

    void parameterStylesheetBytes()
    {
        QTemporaryDir folder;
        const QString body = folder.filePath(QStringLiteral("body.xsl"));
        const QString target = folder.filePath(QStringLiteral("vellumor_temp.xsl"));
        // A minimal body: one template and the closing tag, ending the way the installed body
        // ends.
        QVERIFY(TestSupport::writeAll(body, "<xsl:template match=\"/\"/>\n</xsl:stylesheet>\n"));
        // The target already holds other bytes, so the comparison shows that write replaces the
        // file rather than appending to it.
        QVERIFY(TestSupport::writeAll(target, "an old layer"));
        QString error;
        QVERIFY2(ParameterStylesheet::write(body, target, &error), qPrintable(error));
        const QByteArray bytes = TestSupport::readAll(target);
        // The file must start with the byte-order mark FF FE. The rest is decoded as UTF-16.
        QVERIFY(bytes.startsWith("\xFF\xFE"));
        // Expected: the head with its output declaration and the three parameters defaulting to
        // empty strings, then the body byte for byte, then a CRLF.
        QCOMPARE(decodeUtf16(bytes.mid(2)),
                 QStringLiteral("<?xml version=\"1.0\"?><xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" version=\"1.0\">"
                                "<xsl:output method=\"xml\" encoding=\"utf-8\"/>"
                                "<xsl:param name=\"language\" select=\"''\"/><xsl:param name=\"out\" select=\"''\"/>"
                                "<xsl:param name=\"cover.image\" select=\"''\"/>"
                                "<xsl:template match=\"/\"/>\n</xsl:stylesheet>\n\r\n"));
    }

    void parameterStylesheetWithoutBody()
    {
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("vellumor_temp.xsl"));
        QString error;
        // A missing body makes write fail, name that file in its error and create no target.
        QVERIFY(!ParameterStylesheet::write(folder.filePath(QStringLiteral("missing.xsl")), target, &error));
        QVERIFY(error.contains(QStringLiteral("missing.xsl")));
        QVERIFY(!QFile::exists(target));
    }

    void arguments_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("cover");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all") << QStringLiteral("en") << QStringLiteral("online") << QStringLiteral("/p/cover.png")
                             << QStringList{QStringLiteral("language=en"), QStringLiteral("out=online"), QStringLiteral("cover.image=/p/cover.png")};
        QTest::newRow("no cover") << QStringLiteral("de") << QStringLiteral("print") << QString()
                                  << QStringList{QStringLiteral("language=de"), QStringLiteral("out=print")};
        // Empty values produce no argument at all, not "name=" with nothing after it.
        QTest::newRow("nothing") << QString() << QString() << QString() << QStringList();
        // Spaces, equals signs and quotes stay inside a single argument each, so no value can
        // split into more parameters.
        QTest::newRow("one argument each") << QStringLiteral("a b=c") << QStringLiteral("print") << QStringLiteral("x' \"y")
                                           << QStringList{QStringLiteral("language=a b=c"), QStringLiteral("out=print"), QStringLiteral("cover.image=x' \"y")};
    }

    void arguments()
    {
        QFETCH(QString, language);
        QFETCH(QString, out);
        QFETCH(QString, cover);
        QFETCH(QStringList, expected);
        QCOMPARE(ParameterStylesheet::arguments(language, out, cover), expected);
    }

    void sample_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("cover");
        QTest::newRow("English online") << QStringLiteral("en") << QStringLiteral("online") << QString();
        QTest::newRow("English print, cover") << QStringLiteral("en") << QStringLiteral("print") << QStringLiteral("/covers/front page.png");
        // A backslash cover path, which sample expects in the result with forward slashes.
        QTest::newRow("German online, cover") << QStringLiteral("de") << QStringLiteral("online") << QStringLiteral("img\\de\\cover.jpg");
        QTest::newRow("German print") << QStringLiteral("de") << QStringLiteral("print") << QString();
    }

    // The sample book: valid DocBook with the book's values, every chapter,
    // subchapter and topic title of the language, only the content of the
    // output kind, an xref per link inside the book, both table forms.
    void sample()
    {
        QFETCH(QString, language);
        QFETCH(QString, out);
        QFETCH(QString, cover);
        QTemporaryDir temp;
        const QString folder = temp.filePath(QStringLiteral("Sample"));
        QVERIFY(copySample(folder));
        XmlDocument result;
        QVERIFY(validDocBook(folder + QStringLiteral("/book.xml"), language, out, cover, result));
        const XmlNode book = result.documentElement();

        QCOMPARE(book.nodeName(), QStringLiteral("book"));
        QCOMPARE(book.getAttribute(QStringLiteral("lang")), language);
        XmlDocument source;
        // External entities are not resolved, so only the source book's own title elements are
        // read for comparison.
        source.setResolveExternals(false);
        source.load(folder + QStringLiteral("/book.xml"));
        const XmlNode info = firstChild(book, QStringLiteral("bookinfo"));
        const XmlNode sourceBook = source.documentElement();
        QCOMPARE(firstChild(info, QStringLiteral("title")).text(),
                 withAttribute(elements(sourceBook, QStringLiteral("title")), QStringLiteral("lang"), language).text());
        QCOMPARE(firstChild(info, QStringLiteral("corpauthor")).text(), QStringLiteral("Harbour & Hill Software, Documentation Team"));
        QCOMPARE(firstChild(info, QStringLiteral("pubdate")).text(), QStringLiteral("6/4/2025 9:15 AM"));
        const QList<XmlNode> releases = elements(info, QStringLiteral("releaseinfo"));
        QCOMPARE(withAttribute(releases, QStringLiteral("role"), QString()).text(), QStringLiteral("2.1"));
        const XmlNode coverInfo = withAttribute(releases, QStringLiteral("role"), QStringLiteral("cover"));
        // A releaseinfo with role cover must exist exactly when a cover was passed.
        QCOMPARE(coverInfo.isNull(), cover.isEmpty());
        if (!cover.isEmpty()) {
            const QList<XmlNode> images = descendants(coverInfo, QStringList{QStringLiteral("imagedata")});
            QCOMPARE(images.size(), 1);
            // The cover's imagedata must sit two levels below an inlinemediaobject.
            QCOMPARE(images[0].parentNode().parentNode().nodeName(), QStringLiteral("inlinemediaobject"));
            QCOMPARE(images[0].getAttribute(QStringLiteral("fileref")), QString(cover).replace(QLatin1Char('\\'), QLatin1Char('/')));
        }

        const QList<XmlNode> chapters = elements(book, QStringLiteral("chapter"));
        QCOMPARE(chapters.size(), 3);
        int topics = 0;
        for (int n = 1; n <= 3; ++n) {
            const XmlDocument chapter = load(folder + QStringLiteral("/chapter%1.xml").arg(n));
            const auto titleOf = [&](const XmlNode &node) {
                return withAttribute(elements(node, QStringLiteral("title")), QStringLiteral("lang"), language).text();
            };
            QCOMPARE(firstChild(chapters[n - 1], QStringLiteral("title")).text(), titleOf(chapter.documentElement()));
            // Subchapters and topics are checked in document order. One the output drops must be
            // absent from the whole book; one it keeps must be a section of its own chapter with
            // the same title.
            for (const XmlNode &part : descendants(chapter.documentElement(), QStringList{QStringLiteral("subchapter"), QStringLiteral("topic")})) {
                const QString id = part.getAttribute(QStringLiteral("id"));
                const XmlNode section = byId(chapters[n - 1], id);
                if (!keptFor(part, out)) {
                    QVERIFY2(byId(book, id).isNull(), qPrintable(id));
                    continue;
                }
                QVERIFY2(!section.isNull(), qPrintable(id));
                QCOMPARE(section.nodeName(), QStringLiteral("section"));
                QCOMPARE(firstChild(section, QStringLiteral("title")).text(), titleOf(part));
                if (part.nodeName() == u"topic") {
                    ++topics;
                    compareTopic(part, section, book, language, out);
                    // Failures inside compareTopic return only from it, so the test stops here
                    // instead of piling up messages.
                    if (QTest::currentTestFailed())
                        return;
                }
            }
        }
        // Every row must keep exactly twelve topics, whichever language and output it uses.
        QCOMPARE(topics, 12);
        // copySample's caption removal is what makes both table forms appear in one result.
        QVERIFY(!descendants(book, QStringList{QStringLiteral("table")}).isEmpty());
        QVERIFY(!descendants(book, QStringList{QStringLiteral("informaltable")}).isEmpty());
    }

    // Values with quotes, markup and an extension call are data: the
    // document carries them as text and no code of theirs runs. Pasted into
    // the stylesheet as a string literal, each would close it and declare a
    // variable whose Java call creates the marker file.
    void valuesAreParameters()
    {
        QTemporaryDir temp;
        const QString folder = temp.filePath(QStringLiteral("Sample"));
        const QString marker = temp.filePath(QStringLiteral("marker"));
        QVERIFY(copySample(folder));
        // Builds a value that, if spliced into a stylesheet string literal, would close the
        // literal and add a variable whose Java call creates the marker file. A trailing variable
        // would then absorb the rest of the literal.
        const auto injection = [&](const QString &value, const QString &variable) {
            return value
                + QStringLiteral("'\"/><xsl:variable xmlns:f=\"java:java.io.FileOutputStream\" name=\"%1\" select=\"f:new('%2')\"/>"
                                 "<!-- & --><xsl:variable name=\"%1.rest\" select=\"'")
                      .arg(variable, marker);
        };
        const QString language = injection(QStringLiteral("en"), QStringLiteral("l"));
        const QString cover = injection(QStringLiteral("cover.png"), QStringLiteral("c"));
        XmlDocument result;
        QVERIFY(validDocBook(folder + QStringLiteral("/book.xml"), language, QStringLiteral("online"), cover, result));
        // The language comes back unchanged as the lang attribute and the cover as the fileref, so
        // both passed through as text.
        QCOMPARE(result.documentElement().getAttribute(QStringLiteral("lang")), language);
        const QList<XmlNode> images = descendants(firstChild(result.documentElement(), QStringLiteral("bookinfo")), QStringList{QStringLiteral("imagedata")});
        QCOMPARE(images.size(), 1);
        QCOMPARE(images[0].getAttribute(QStringLiteral("fileref")), cover);
        // The marker file must not exist: no extension call from either value ran.
        QVERIFY(!QFile::exists(marker));
    }

    // Edge cases the sample lacks, each of which DocBook would refuse if
    // passed on as it stands; the whole result is validated by the DTD.
    void edgeCases()
    {
        QTemporaryDir temp;
        // The fixture is copied into the temporary folder, so the transform's files never touch
        // the source tree.
        QVERIFY(TestSupport::copyTree(TestSupport::fixture(QStringLiteral("docbook")), temp.path()));
        XmlDocument result;
        QVERIFY(validDocBook(temp.filePath(QStringLiteral("book.xml")), QStringLiteral("en"), QStringLiteral("print"), QString(), result));
        const XmlNode book = result.documentElement();
        const XmlNode info = firstChild(book, QStringLiteral("bookinfo"));
        // bookinfo must hold a single element, and its text must be "Edges".
        QCOMPARE(texts(elements(info)), QStringList{QStringLiteral("Edges")});

        // A header without rows is the body; a table without either gets an empty row.
        const QList<XmlNode> tables = descendants(byId(book, QStringLiteral("topic1")), QStringList{QStringLiteral("table"), QStringLiteral("informaltable")});
        // topic1 holds three tables: a header with no rows, a table with neither, and one whose
        // cells hold a heading and an image.
        QCOMPARE(tables.size(), 3);
        const XmlNode loneHeader = firstChild(tables[0], QStringLiteral("tgroup"));
        // A header with no rows gives no thead. Its two cells become the only body row.
        QVERIFY(firstChild(loneHeader, QStringLiteral("thead")).isNull());
        QCOMPARE(texts(elements(firstChild(firstChild(loneHeader, QStringLiteral("tbody")), QStringLiteral("row")))),
                 (QStringList{QStringLiteral("Only"), QStringLiteral("header")}));
        // A table with neither header nor rows must come out with a single entry: one empty row.
        QCOMPARE(descendants(tables[1], QStringList{QStringLiteral("entry")}).size(), 1);
        // In a cell: a heading stays a paragraph, an image stands in the line with its caption as text.
        const QList<XmlNode> cells = descendants(tables[2], QStringList{QStringLiteral("entry")});
        QCOMPARE(firstChild(cells[0], QStringLiteral("para")).text(), QStringLiteral("Cell heading"));
        const XmlNode inlineImage = firstChild(cells[1], QStringLiteral("inlinemediaobject"));
        QCOMPARE(descendants(inlineImage, QStringList{QStringLiteral("imagedata")}).value(0).getAttribute(QStringLiteral("fileref")),
                 QStringLiteral("img/en/a.png"));
        QCOMPARE(descendants(inlineImage, QStringList{QStringLiteral("phrase")}).value(0).text(), QStringLiteral("Cell caption"));

        const XmlNode paragraphs = byId(book, QStringLiteral("topic2"));
        const XmlNode heading = firstChild(paragraphs, QStringLiteral("bridgehead"));
        QCOMPARE(heading.text(), QStringLiteral("Anchored heading"));
        // The anchor in the heading keeps its label as an xreflabel.
        QCOMPARE(firstChild(heading, QStringLiteral("anchor")).getAttribute(QStringLiteral("xreflabel")), QStringLiteral("Heading anchor"));
        const QList<XmlNode> paras = elements(paragraphs, QStringLiteral("para"));
        QCOMPARE(paras.size(), 2);
        QCOMPARE(firstChild(paras[0], QStringLiteral("emphasis")).text(), QStringLiteral("inline heading"));
        // The note has two element children: a title reading "Online only" and an element with no
        // text.
        QCOMPARE(texts(elements(firstChild(paragraphs, QStringLiteral("note")))), (QStringList{QStringLiteral("Online only"), QString()}));
        QVERIFY(!firstChild(paragraphs, QStringLiteral("informalfigure")).isNull());
        // Links to what this output leaves out name their target as text.
        QCOMPARE(paras[1].text(), QStringLiteral("To the anchor: ; to a dropped topic: Online topic; to a dropped anchor: Online anchor; to nothing: ."));
        QCOMPARE(attributes(descendants(paras[1], QStringList{QStringLiteral("xref")}), QStringLiteral("linkend")), QStringList{QStringLiteral("anchor1")});

        // Sections and chapters left without content hold an empty paragraph.
        for (const QString &id : {QStringLiteral("sub1"), QStringLiteral("topic3")}) {
            const QList<XmlNode> content = elements(byId(book, id));
            QCOMPARE(content.size(), 2);
            QCOMPARE(content[1].nodeName(), QStringLiteral("para"));
            QVERIFY(!content[1].hasChildNodes());
        }
        // topic4 is left out of the print result altogether.
        QVERIFY(byId(book, QStringLiteral("topic4")).isNull());
        const QList<XmlNode> chapters = elements(book, QStringLiteral("chapter"));
        // Two chapters remain. The second holds only its title and an empty para.
        QCOMPARE(chapters.size(), 2);
        QCOMPARE(texts(elements(chapters[1])), (QStringList{QStringLiteral("Empty chapter"), QString()}));
        QCOMPARE(elements(chapters[1]).value(1).nodeName(), QStringLiteral("para"));
    }
};

QTEST_GUILESS_MAIN(DocBookTest)
#include "tst_docbook.moc"
