/*
 * Tests cSAXBookHandler rewriting a book file through WorkFile. Each chapter command inserts,
 * replaces or deletes a chapter entity and its reference, and the result is compared with a book
 * text built here. The run helper sets up a FilterFixture project, gives the handler its command
 * and ids, and rewrites the fixture's book. It then expects either NotFound with the file
 * untouched, or Replaced with the exact text and no work file left. A Replaced file must also
 * still load against its own document type and yield one chapter per reference when entities are
 * expanded.
 */
#include "common/TestSupport.h"
#include "common/ScriptedDialogs.h"
#include "platform/xml/SaxContentHandler.h"
#include "platform/xml/SaxReader.h"
#include "platform/xml/XmlDocument.h"
#include "store/StructureCommand.h"
#include "store/WorkFile.h"
#include "store/cSAXBookHandler.h"
#include "support/FilterFixture.h"

#include <QtTest>
#include <optional>

namespace {

// The document type declaration up to the entity declarations. book() adds one ENTITY per chapter,
// then body() closes the internal subset with "]>".
const QString Prolog = QStringLiteral(
    "<?xml version=\"1.0\"?><!DOCTYPE book [<!ELEMENT book (title*,author,version,date,time)>"
    "<!ELEMENT title (#PCDATA)><!ELEMENT author (#PCDATA)><!ELEMENT version (#PCDATA)>"
    "<!ELEMENT date (#PCDATA)><!ELEMENT time (#PCDATA)><!ATTLIST title lang CDATA #REQUIRED>");

// The fixture's book element up to the chapter references.
QString body(const QString &fixture)
{
    // book.xml has two titles and an author with escaped characters, which must come back escaped
    // the same way.
    if (fixture == QLatin1String("book.xml"))
        return QStringLiteral("]><book><title lang=\"en\">Manual</title><title lang=\"de\">Handbuch</title>"
                              "<author>Smith &amp; Jones &lt;docs&gt;</author><version>1.0</version>"
                              "<date>01.02.2024</date><time>10:00</time>");
    // The other fixtures share a minimal body and differ only in the English title: One for
    // book_one.xml, Empty for any other name.
    const QString title = fixture == QLatin1String("book_one.xml") ? QStringLiteral("One") : QStringLiteral("Empty");
    return QStringLiteral("]><book><title lang=\"en\">") + title + QStringLiteral("</title><author>A</author><version>1</version><date>d</date>"
           "<time>t</time>");
}

// The rewritten book file holding these chapters in this order.
QString book(const QString &fixture, const QStringList &chapters)
{
    // For {chapter1, chapter9} this yields two ENTITY declarations naming chapter1.xml and
    // chapter9.xml, then the references &chapter1;&chapter9; in the same order, then </book> and
    // CRLF.
    QString declarations, references;
    for (const QString &id : chapters) {
        declarations += QStringLiteral("<!ENTITY ") + id + QStringLiteral(" SYSTEM \"") + id + QStringLiteral(".xml\">");
        references += QLatin1Char('&') + id + QLatin1Char(';');
    }
    return Prolog + declarations + body(fixture) + references + QStringLiteral("</book>\r\n");
}

// Counts the chapters a parse with expanded entities reads.
class ChapterCounter : public SaxContentHandler
{
public:
    int chapters = 0;
    void startElement(const QString &, const QString &localName, const QString &, const SaxAttributes &) override
    {
        // Adds 1 for each chapter element, since the comparison converts to 0 or 1.
        chapters += localName == QLatin1String("chapter");
    }
};

} // namespace

class tst_bookhandler : public QObject
{
    Q_OBJECT
private slots:
    // chapters: the book's chapter order afterwards; empty when the command
    // must report that the chapter it names is not in the book.
    void rewritesBook_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("chapters");

        // chapter9 is always the new chapter's id. Note the "replace unknown chapter" row uses
        // Chapter1, which differs from chapter1 only in case.
        const QString c1 = QStringLiteral("chapter1"), c2 = QStringLiteral("chapter2"), c3 = QStringLiteral("chapter3"), n = QStringLiteral("chapter9");
        // Appending ignores the current chapter, so it is left empty.
        QTest::newRow("append after the last chapter") << "book.xml" << int(InsertChapterInto) << "" << QStringList{c1, c2, c3, n};
        QTest::newRow("append to a book without chapters") << "book_none.xml" << int(InsertChapterInto) << "" << QStringList{n};
        QTest::newRow("before first") << "book.xml" << int(InsertChapterBefore) << c1 << QStringList{n, c1, c2, c3};
        QTest::newRow("before middle") << "book.xml" << int(InsertChapterBefore) << c2 << QStringList{c1, n, c2, c3};
        QTest::newRow("before last") << "book.xml" << int(InsertChapterBefore) << c3 << QStringList{c1, c2, n, c3};
        QTest::newRow("before only") << "book_one.xml" << int(InsertChapterBefore) << c1 << QStringList{n, c1};
        QTest::newRow("after first") << "book.xml" << int(InsertChapterAfter) << c1 << QStringList{c1, n, c2, c3};
        QTest::newRow("after middle") << "book.xml" << int(InsertChapterAfter) << c2 << QStringList{c1, c2, n, c3};
        QTest::newRow("after last") << "book.xml" << int(InsertChapterAfter) << c3 << QStringList{c1, c2, c3, n};
        QTest::newRow("after only") << "book_one.xml" << int(InsertChapterAfter) << c1 << QStringList{c1, n};
        QTest::newRow("replace first") << "book.xml" << int(ReplaceChapter) << c1 << QStringList{n, c2, c3};
        QTest::newRow("replace middle") << "book.xml" << int(ReplaceChapter) << c2 << QStringList{c1, n, c3};
        QTest::newRow("replace last") << "book.xml" << int(ReplaceChapter) << c3 << QStringList{c1, c2, n};
        QTest::newRow("replace only") << "book_one.xml" << int(ReplaceChapter) << c1 << QStringList{n};
        // These rows must give NotFound: chapter7 is absent, Chapter1 differs in case, book_none
        // has nothing to insert before, and the DeleteTopic code also gives NotFound.
        QTest::newRow("insert next to unknown chapter") << "book.xml" << int(InsertChapterAfter) << "chapter7" << QStringList();
        QTest::newRow("replace unknown chapter") << "book.xml" << int(ReplaceChapter) << "Chapter1" << QStringList();
        QTest::newRow("before in a book without chapters") << "book_none.xml" << int(InsertChapterBefore) << c1 << QStringList();
        QTest::newRow("codes of other filters") << "book.xml" << int(DeleteTopic) << c1 << QStringList();
    }

    void rewritesBook()
    {
        QFETCH(QString, fixture);
        QFETCH(int, command);
        QFETCH(QString, current);
        QFETCH(QStringList, chapters);
        // An empty expected list is turned into "no result", which run checks as NotFound with the
        // file untouched.
        run(fixture, command, QStringLiteral("chapter9"), current, chapters.isEmpty() ? std::nullopt : std::optional(chapters));
    }

    void removesChapter_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QStringList>("chapters");
        QTest::addColumn<bool>("found");
        QTest::newRow("first") << "book.xml" << "chapter1" << QStringList{QStringLiteral("chapter2"), QStringLiteral("chapter3")} << true;
        QTest::newRow("middle") << "book.xml" << "chapter2" << QStringList{QStringLiteral("chapter1"), QStringLiteral("chapter3")} << true;
        QTest::newRow("last") << "book.xml" << "chapter3" << QStringList{QStringLiteral("chapter1"), QStringLiteral("chapter2")} << true;
        // Removing the only chapter leaves a valid empty list, so a separate found flag marks the
        // unknown row instead.
        QTest::newRow("only") << "book_one.xml" << "chapter1" << QStringList{} << true;
        QTest::newRow("unknown") << "book.xml" << "chapter7" << QStringList() << false;
    }

    void removesChapter()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, removed);
        QFETCH(QStringList, chapters);
        QFETCH(bool, found);
        // DeleteChapter gets the removed id as the new id and no current id.
        run(fixture, DeleteChapter, removed, {}, found ? std::optional(chapters) : std::nullopt);
    }

    // Declarations the program never writes, from a book file of another
    // tool: a default or fixed value is written after its mode, and the
    // new book file still reads.
    void attributeDefaultsWrittenBack()
    {
        FilterFixture project;
        const QString file = project.file(QStringLiteral("book.xml"));
        // x has a quoted default holding an entity reference; y has a #FIXED value in single
        // quotes.
        QVERIFY(TestSupport::writeAll(file, "<?xml version=\"1.0\"?><!DOCTYPE book [<!ELEMENT book ANY>"
                                            "<!ATTLIST book x CDATA \"a&amp;b\" y CDATA #FIXED 'f'>]><book></book>"));
        cSAXBookHandler handler;
        handler.Command(InsertChapterInto);
        handler.NewChapterID(QStringLiteral("chapter1"));
        handler.FileName(QStringLiteral("chapter1.xml"));
        QCOMPARE(WorkFile(project.projectFolder() + QStringLiteral("vellumor.xml")).rewrite(file, handler), WorkFile::Replaced);
        // The expected file has each attribute in its own ATTLIST, y's value in double quotes, x's
        // reference still escaped, both values written onto the book element, and the new entity
        // and reference added.
        QCOMPARE(FilterFixture::text(file),
                 QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE book [<!ELEMENT book ANY>"
                                "<!ATTLIST book x CDATA \"a&amp;b\"><!ATTLIST book y CDATA #FIXED \"f\">"
                                "<!ENTITY chapter1 SYSTEM \"chapter1.xml\">]><book x=\"a&amp;b\" y=\"f\">&chapter1;</book>\r\n"));
        QVERIFY(FilterFixture::reparses(file));
    }

    void parseErrorLeavesBookUntouched()
    {
        FilterFixture project;
        const QString file = project.file(QStringLiteral("book.xml"));
        // The title element is never closed, so the parse fails.
        QVERIFY(TestSupport::writeAll(file, "<?xml version=\"1.0\"?><book><title>x</book>"));
        const QByteArray before = TestSupport::readAll(file);
        ScopedScriptedDialogs script;
        cSAXBookHandler handler;
        handler.Command(InsertChapterInto);
        handler.NewChapterID(QStringLiteral("chapter9"));
        handler.FileName(QStringLiteral("chapter9.xml"));
        // Failed must leave the bytes as they were, show one dialog and leave no work file.
        QCOMPARE(WorkFile(project.projectFolder() + QStringLiteral("vellumor.xml")).rewrite(file, handler), WorkFile::Failed);
        QCOMPARE(TestSupport::readAll(file), before);
        QCOMPARE(script.shown().size(), 1);
        QVERIFY(!QFile::exists(project.workFile()));
    }

private:
    void run(const QString &fixture, int command, const QString &newId, const QString &current,
             const std::optional<QStringList> &chapters)
    {
        FilterFixture project;
        const QString file = project.file(fixture);
        // Every run gets a chapter9.xml with chapter1's content, so the new reference resolves
        // when entities are expanded.
        QVERIFY(QFile::copy(project.file(QStringLiteral("chapter1.xml")), project.file(QStringLiteral("chapter9.xml"))));
        const QByteArray before = TestSupport::readAll(file);

        cSAXBookHandler handler;
        handler.FileName(newId + QStringLiteral(".xml"));
        handler.Command(command);
        handler.NewChapterID(newId);
        handler.CurrentChapterID(current);
        // The result distinguishes a rewrite (Replaced) from a named chapter missing from the book
        // (NotFound).
        const WorkFile::Result result = WorkFile(project.projectFolder() + QStringLiteral("vellumor.xml")).rewrite(file, handler);

        if (!chapters) {
            QCOMPARE(result, WorkFile::NotFound);
            QCOMPARE(TestSupport::readAll(file), before);
            return;
        }
        QCOMPARE(result, WorkFile::Replaced);
        // The whole decoded file must equal the text book() builds, so order, escaping and the
        // final CRLF are all checked.
        QCOMPARE(FilterFixture::text(file), book(fixture, *chapters));
        QVERIFY(!QFile::exists(project.workFile()));

        // It still validates against its own document type, entities kept...
        XmlDocument document;
        // External entities stay unresolved here, so this checks only the document against its
        // declarations.
        document.setResolveExternals(false);
        QVERIFY2(document.load(file), qPrintable(document.parseError().reason));
        // ...and every reference reads its chapter file.
        ChapterCounter counter;
        SaxReader reader;
        reader.setContentHandler(&counter);
        // This second parse expands the external entities, reading each chapter file.
        reader.setExternalGeneralEntities(true);
        QVERIFY(reader.parseURL(file));
        // The count of chapter elements must equal the number of references, e.g. 4 for the append
        // row.
        QCOMPARE(counter.chapters, chapters->size());
    }
};

QTEST_MAIN(tst_bookhandler)
#include "tst_bookhandler.moc"
