/*
 * Tests the text mTemplates builds for new project, book, chapter, subchapter and topic files, and
 * the file it writes to disk. Each test builds its input, either a cBook from
 * StoreFixture::newBook or a language stack from languages(), then calls one mTemplates function.
 * It then compares the whole result with the expected text, or checks that the call throws a
 * StoreError. The book's extra languages always follow a main language, English with abbreviation
 * en.
 */
#include "support/StoreFixture.h"
#include "common/ProjectFiles.h"
#include "common/TestSupport.h"
#include "store/StoreError.h"
#include "store/cBook.h"
#include "store/cStack.h"
#include "store/mTemplates.h"

#include <QRegularExpression>
#include <QtTest>

namespace {
// Prefixes that the expected project and book texts must start with.
const QString ProjectDocType = ProjectFiles::NewProjectDocType();
const QString BookDocType = ProjectFiles::NewBookDocType();

// Pushes from the last name to the first, so the first name goes on last; for {"en", "de"}, "de"
// is pushed first and then "en".
cStack languages(const QStringList &mainFirst)
{
    cStack stack;
    for (qsizetype i = mainFirst.size() - 1; i >= 0; --i)
        stack.Push(mainFirst[i]);
    return stack;
}
}

class tst_templates : public QObject
{
    Q_OBJECT
private slots:
    // The names are the languages beyond the main one; with none, the languages element holds only
    // the main entry.
    void newProjectText_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("abbreviations");
        QTest::addColumn<QString>("languages");
        QTest::newRow("main only") << QStringList() << QStringList()
                                   << "<main><name>English</name><abrev>en</abrev></main>";
        QTest::newRow("de then fr") << QStringList{QStringLiteral("German"), QStringLiteral("French")} << QStringList{QStringLiteral("de"), QStringLiteral("fr")}
                                    << "<main><name>English</name><abrev>en</abrev></main>"
                                       "<language><name>German</name><abrev>de</abrev></language>"
                                       "<language><name>French</name><abrev>fr</abrev></language>";
    }

    void newProjectText()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, abbreviations);
        QFETCH(QString, languages);
        const cBook book = StoreFixture::newBook(names, abbreviations);
        // The expected project text lists book.xml as the book and starts each id counter at 0.
        QCOMPARE(mTemplates::NewProjectText(book),
                 ProjectDocType + QStringLiteral("<project><version>1.0</version><files><book>book.xml</book></files><languages>") + languages
                     + QStringLiteral("</languages><topicid>0</topicid><subchapterid>0</subchapterid><chapterid>0</chapterid><anchorid>0</anchorid></project>"));
        // After the call, the book still lists exactly the languages it was given, so building the
        // text does not add the main one to them.
        QCOMPARE(int(book.LangNames()->Count()), int(names.size()));
    }

    // Twenty extra languages plus the main one make 21 and are refused with TooManyEntries, whose
    // description names 20. Dropping one leaves 20, which is accepted, and the last language is
    // then l18.
    void newProjectRefusesTwentyOneLanguages()
    {
        QStringList names;
        QStringList abbreviations;
        for (int i = 0; i < 20; ++i) {
            names << QStringLiteral("L%1").arg(i);
            abbreviations << QStringLiteral("l%1").arg(i);
        }
        try {
            mTemplates::NewProjectText(StoreFixture::newBook(names, abbreviations));
            QFAIL("no error raised");
        } catch (const StoreError &error) {
            QCOMPARE(error.number(), int(StoreError::TooManyEntries));
            QVERIFY(error.description().contains(QLatin1String("20")));
        }
        names.removeLast();
        abbreviations.removeLast();
        QVERIFY(mTemplates::NewProjectText(StoreFixture::newBook(names, abbreviations)).contains(QLatin1String("<abrev>l18</abrev>")));
    }

    // Rows cover a book file outside the project folder, an abbreviation that climbs out through a
    // path, and an empty abbreviation; each one must throw.
    void newProjectRefusesUnsafeNames_data()
    {
        QTest::addColumn<QString>("bookFile");
        QTest::addColumn<QString>("abbreviation");
        QTest::newRow("book file in parent") << "../book.xml" << "de";
        QTest::newRow("abbreviation path") << "book.xml" << "../../etc";
        QTest::newRow("abbreviation empty") << "book.xml" << "";
    }

    void newProjectRefusesUnsafeNames()
    {
        QFETCH(QString, bookFile);
        QFETCH(QString, abbreviation);
        cBook book = StoreFixture::newBook({QStringLiteral("German")}, {abbreviation});
        book.setBookFile(bookFile);
        QVERIFY_THROWS_EXCEPTION(StoreError, mTemplates::NewProjectText(book));
    }

    // The book text carries one title per language, main language first, followed by the fields
    // that StoreFixture::newBook sets.
    void newBookText()
    {
        const cBook book = StoreFixture::newBook({QStringLiteral("German"), QStringLiteral("French")}, {QStringLiteral("de"), QStringLiteral("fr")});
        QCOMPARE(mTemplates::NewBookText(book),
                 BookDocType + QStringLiteral("<book><title lang=\"en\">Manual</title><title lang=\"de\">Manual</title><title lang=\"fr\">Manual</title>"
                               "<author>Ann</author><version>1.0</version><date>1.2.2024</date><time>10:00:00</time></book>"));
    }

    // Each of &, < and > in the values becomes an entity, both in the book text and in the
    // language names of the project text.
    void newFilesEscapeValues()
    {
        cBook book = StoreFixture::newBook({QStringLiteral("Serbian & Croatian")}, {QStringLiteral("sh")});
        book.setAuthor(QStringLiteral("Smith & <Sons>"));
        book.setVersion(QStringLiteral("1<2"));
        book.setBookDate(QStringLiteral("a&b"));
        book.setBookTime(QStringLiteral(">"));
        const QString bookText = mTemplates::NewBookText(book);
        QVERIFY(bookText.contains(QLatin1String("<author>Smith &amp; &lt;Sons&gt;</author><version>1&lt;2</version>"
                                                "<date>a&amp;b</date><time>&gt;</time>")));
        QVERIFY(mTemplates::NewProjectText(book).contains(QLatin1String("<name>Serbian &amp; Croatian</name>")));
    }

    // The languages are en then de, so every title is written in that order.
    void newChapterAndSubchapterText()
    {
        const cStack langs = languages({QStringLiteral("en"), QStringLiteral("de")});
        QCOMPARE(mTemplates::NewChapterText(QStringLiteral("Intro"), langs),
                 QStringLiteral("<chapter><title lang=\"en\">Intro</title><title lang=\"de\">Intro</title></chapter>"));
        QCOMPARE(mTemplates::NewSubchapterText(QStringLiteral("sub3"), QStringLiteral("Basics"), langs),
                 QStringLiteral("<subchapter id=\"sub3\"><title lang=\"en\">Basics</title><title lang=\"de\">Basics</title></subchapter>"));
        // Still two entries, so the templates read the stack without emptying it.
        QCOMPARE(int(langs.Count()), 2);
    }

    // The backreference makes all titles share one non-empty stamp. Titles come first, then one
    // empty onelang per language, in the same language order.
    void newTopicTextHasTitlesThenEmptyBlocks()
    {
        const QString text = mTemplates::NewTopicText(QStringLiteral("topic7"), QStringLiteral("Start"), languages({QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fi")}));
        static const QRegularExpression shape(QStringLiteral(
            "^<topic id=\"topic7\">"
            "<title lang=\"en\" state=\"uncomplete\" stamp=\"([^\"]+)\">Start</title>"
            "<title lang=\"de\" state=\"uncomplete\" stamp=\"\\1\">Start</title>"
            "<title lang=\"fi\" state=\"uncomplete\" stamp=\"\\1\">Start</title>"
            "<onelang lang=\"en\"></onelang><onelang lang=\"de\"></onelang><onelang lang=\"fi\"></onelang></topic>$"));
        QVERIFY2(shape.match(text).hasMatch(), qPrintable(text));
    }

    // The old content is longer than the new, so an exact match shows the file is cut to the new
    // length. The match also shows a byte-order mark FF FE, the text in two bytes a character, and
    // a closing CR LF.
    void writeNewFileIsOneUtf16Line()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("chapter1.xml"));
        TestSupport::writeAll(path, "old content that is longer than the new one");
        mTemplates::WriteNewFile(path, QStringLiteral("<chapter>Ä</chapter>"));
        QByteArray expected("\xFF\xFE", 2);
        const QString line = QStringLiteral("<chapter>Ä</chapter>\r\n");
        expected.append(reinterpret_cast<const char *>(line.utf16()), line.size() * 2);
        QCOMPARE(TestSupport::readAll(path), expected);
        // A path inside a folder that does not exist must throw rather than create the folder.
        QVERIFY_THROWS_EXCEPTION(StoreError, mTemplates::WriteNewFile(folder.filePath(QStringLiteral("no/such.xml")), QString()));
    }

    void topicValidationText()
    {
        // The topic is prefixed with an XML declaration and a DOCTYPE that names the topic DTD.
        const QString text = mTemplates::TopicValidationText(QStringLiteral("<topic id=\"topic1\"/>"));
        QCOMPARE(text, QLatin1String("<?xml version=\"1.0\"?><!DOCTYPE topic SYSTEM \"vellumor-topic.dtd\"><topic id=\"topic1\"/>"));
        QVERIFY(mTemplates::TopicDocType1().startsWith(QLatin1String("<!ELEMENT topic (title,context?,onelang)>")));
        QVERIFY((mTemplates::TopicDocType1() + mTemplates::TopicDocType2())
                    .contains(QLatin1String("<!ELEMENT anchor EMPTY><!ATTLIST anchor id ID #REQUIRED>")));
        QVERIFY(mTemplates::TopicDocType2().endsWith(QLatin1String("<!ATTLIST index transid CDATA #IMPLIED>")));
        // The two doc type parts are counted by their "<!" declarations, 27 and 23.
        QCOMPARE(mTemplates::TopicDocType1().count(QLatin1String("<!")), 27);
        QCOMPARE(mTemplates::TopicDocType2().count(QLatin1String("<!")), 23);
    }
};

QTEST_MAIN(tst_templates)
#include "tst_templates.moc"
