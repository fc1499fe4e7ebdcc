/*
 * Tests cBookFile on a book file made by StoreFixture. The tests cover its exact UTF-16 bytes,
 * reading and writing one language's properties, adding a language title, retitling, moving
 * chapter references, and failing loads. addChapters adds three chapter entities and their files.
 * references and titles pull the chapter order and the "lang=text" titles out of the file with
 * regular expressions, so each test checks what cBookFile left on disk. init sets English as the
 * current language before every test.
 */
#include "support/StoreFixture.h"
#include "common/TestSupport.h"
#include "platform/fs/FileAttributes.h"
#include "common/ScriptedDialogs.h"
#include "store/StoreError.h"
#include "store/cBook.h"
#include "store/cBookFile.h"
#include "store/mCommon.h"
#include "store/mTemplates.h"

#include <QRegularExpression>
#include <QtTest>

namespace {
// Three external entity declarations, one per chapter file. Tests check that this exact string
// survives each rewrite.
const QString Declarations = QStringLiteral("<!ENTITY chapter1 SYSTEM \"chapter1.xml\"><!ENTITY chapter2 SYSTEM \"chapter2.xml\">"
                                            "<!ENTITY chapter3 SYSTEM \"chapter3.xml\">");

// The fixture's book with three chapter entities referenced in order.
void addChapters(const StoreFixture &fixture)
{
    // Trims the text, inserts the declarations before the internal subset's closing "]>", and puts
    // the references right after </time>, where chapters go.
    QString text = StoreFixture::text(fixture.bookFile()).trimmed();
    text.replace(QStringLiteral("]>"), Declarations + QStringLiteral("]>"));
    text.replace(QStringLiteral("</time>"), QStringLiteral("</time>&chapter1;&chapter2;&chapter3;"));
    mTemplates::WriteNewFile(fixture.bookFile(), text);
    // Writes chapter1.xml to chapter3.xml in the project folder, so each declared entity names an
    // existing file.
    for (int i = 1; i <= 3; ++i)
        mTemplates::WriteNewFile(fixture.projectFolder() + QStringLiteral("chapter%1.xml").arg(i),
                                 QStringLiteral("<chapter><title lang=\"en\">C%1</title></chapter>").arg(i));
}

QStringList references(const QString &path)
{
    QStringList found;
    // Captures the name in each &chapterN; reference in document order. Declarations don't match
    // because they lack the & and the ;.
    static const QRegularExpression reference(QStringLiteral("&(chapter\\d+);"));
    for (const QRegularExpressionMatch &match : reference.globalMatch(StoreFixture::text(path)))
        found << match.captured(1);
    return found;
}

QStringList titles(const QString &path)
{
    QStringList found;
    static const QRegularExpression title(QStringLiteral("<title lang=\"([^\"]*)\">([^<]*)</title>"));
    for (const QRegularExpressionMatch &match : title.globalMatch(StoreFixture::text(path)))
        found << match.captured(1) + QLatin1Char('=') + match.captured(2);
    return found;
}
}

class tst_bookfile : public QObject
{
    Q_OBJECT
private slots:
    // getProperties with an empty language uses this current language, as the "current language"
    // row relies on.
    void init() { mCommon::CurrentLanguage = QStringLiteral("en"); }

    void newBookFileBytes()
    {
        StoreFixture fixture({QStringLiteral("German=de")});
        const QByteArray bytes = TestSupport::readAll(fixture.bookFile());
        // The file must begin with the byte order mark and "<?xml", each character followed by a
        // zero byte, and end with CR LF in the same encoding.
        QVERIFY(bytes.startsWith("\xFF\xFE<\0?\0x\0m\0l\0"));
        QVERIFY(bytes.endsWith(QByteArray("\r\0\n\0", 4)));
        const QString text = StoreFixture::text(fixture.bookFile());
        // Exactly one CRLF means the whole document sits on one line. Without chapters, no ENTITY
        // declaration is written.
        QCOMPARE(text.count(QLatin1String("\r\n")), 1);
        QVERIFY(text.contains(QLatin1String("]><book><title lang=\"en\">Manual</title><title lang=\"de\">Manual</title>"
                                            "<author>Ann</author><version>1.0</version><date>1.2.2024</date>"
                                            "<time>10:00:00</time></book>\r\n")));
        QVERIFY(!text.contains(QLatin1String("ENTITY")));
    }

    void getPropertiesOfLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("title");
        // An empty language reads the English title, and de reads the title set below. fr has no
        // title, so the book keeps its own, while the author still comes from the file.
        QTest::newRow("current language") << "" << "Manual";
        QTest::newRow("de") << "de" << "Handbuch";
        QTest::newRow("no such language keeps title") << "fr" << "before";
    }

    void getPropertiesOfLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, title);
        StoreFixture fixture({QStringLiteral("German=de")});
        cBookFile file;
        QVERIFY(file.Load(fixture.bookFile()));
        cBook german;
        german.setTitle(QStringLiteral("Handbuch"));
        german.setAuthor(QStringLiteral("Ann"));
        // Stores a German title before reading, so the de row sees a title that differs from the
        // English one.
        file.setProperties(german, QStringLiteral("de"));

        cBook book;
        book.setTitle(QStringLiteral("before"));
        file.getProperties(book, lang);
        QCOMPARE(book.Title(), title);
        QCOMPARE(book.Author(), QStringLiteral("Ann"));
        // getProperties sets BookFile to the loaded path in every row.
        QCOMPARE(book.BookFile(), fixture.bookFile());
    }

    void setPropertiesChangesOneTitleAndSharedValues()
    {
        StoreFixture fixture({QStringLiteral("German=de")});
        addChapters(fixture);
        cBookFile file;
        QVERIFY(file.Load(fixture.bookFile()));
        cBook book;
        file.getProperties(book, QStringLiteral("de"));
        book.setTitle(QStringLiteral("Handbuch"));
        // An author containing &, < and > checks that the write escapes these characters and the
        // reload unescapes them.
        book.setAuthor(QStringLiteral("Smith & <Sons>"));
        book.setVersion(QStringLiteral("2.0"));
        book.setBookDate(QStringLiteral("3.4.2025"));
        book.setBookTime(QStringLiteral("11:12:13"));
        file.setProperties(book, QStringLiteral("de"));

        // Only the German title changed; the references and their declarations are kept in order.
        QCOMPARE(titles(fixture.bookFile()), (QStringList{QStringLiteral("en=Manual"), QStringLiteral("de=Handbuch")}));
        QCOMPARE(references(fixture.bookFile()), (QStringList{QStringLiteral("chapter1"), QStringLiteral("chapter2"), QStringLiteral("chapter3")}));
        const QString text = StoreFixture::text(fixture.bookFile());
        QVERIFY(text.contains(Declarations));
        QVERIFY(text.contains(QLatin1String("<author>Smith &amp; &lt;Sons&gt;</author>")));
        QVERIFY(TestSupport::readAll(fixture.bookFile()).startsWith("\xFF\xFE"));

        cBookFile reloaded;
        QVERIFY(reloaded.Load(fixture.bookFile()));
        cBook read;
        // Reading back in English gives the untouched English title but the new author, version,
        // date and time. These values are therefore shared by all languages rather than kept per
        // language.
        reloaded.getProperties(read, QString());
        QCOMPARE(read.Title(), QStringLiteral("Manual"));
        QCOMPARE(read.Author(), QStringLiteral("Smith & <Sons>"));
        QCOMPARE(read.Version(), QStringLiteral("2.0"));
        QCOMPARE(read.BookDate(), QStringLiteral("3.4.2025"));
        QCOMPARE(read.BookTime(), QStringLiteral("11:12:13"));
    }

    void addLangTitleCopiesCurrentTitle()
    {
        StoreFixture fixture({QStringLiteral("German=de")});
        addChapters(fixture);
        cBookFile file;
        QVERIFY(file.Load(fixture.bookFile()));
        cBook german;
        german.setTitle(QStringLiteral("Handbuch"));
        file.setProperties(german, QStringLiteral("de"));
        // fi has no title yet. It gets a copy of the current language's English title, placed
        // after the existing titles.
        file.addLangTitle(QStringLiteral("fi"));
        QCOMPARE(titles(fixture.bookFile()), (QStringList{QStringLiteral("en=Manual"), QStringLiteral("de=Handbuch"), QStringLiteral("fi=Manual")}));
        QCOMPARE(references(fixture.bookFile()), (QStringList{QStringLiteral("chapter1"), QStringLiteral("chapter2"), QStringLiteral("chapter3")}));
        cBookFile reloaded;
        QVERIFY(reloaded.Load(fixture.bookFile()));
    }

    // Translator's retitle of the book: every title of the language, the
    // rest of the file as it was; saved even when no title matched.
    void setNewTitle_data()
    {
        QTest::addColumn<QString>("lang");
        // The "no title of the language" row lists nothing here; its expected title is built
        // separately below.
        QTest::addColumn<QStringList>("replaced"); // the titles that become "Neu"
        QTest::newRow("every German title") << QStringLiteral("de")
                                            << QStringList{QStringLiteral("<title lang=\"de\">Handbuch</title>"),
                                                           QStringLiteral("<title lang=\"de\">Zweit</title>")};
        QTest::newRow("main language") << QStringLiteral("en") << QStringList{QStringLiteral("<title lang=\"en\">Manual</title>")};
        // A language without a title gets one, after the book's other titles.
        QTest::newRow("no title of the language") << QStringLiteral("fr") << QStringList();
    }

    void setNewTitle()
    {
        QFETCH(QString, lang);
        QFETCH(QStringList, replaced);
        StoreFixture fixture({QStringLiteral("German=de")});
        addChapters(fixture);
        QString text = StoreFixture::text(fixture.bookFile()).trimmed();
        // Adds a second German title before <author> and renames the first, so the de row has two
        // titles to replace.
        text.replace(QStringLiteral("<author>"), QStringLiteral("<title lang=\"de\">Zweit</title><author>"));
        text.replace(QStringLiteral("<title lang=\"de\">Manual</title>"), QStringLiteral("<title lang=\"de\">Handbuch</title>"));
        mTemplates::WriteNewFile(fixture.bookFile(), text);
        cBookFile file;
        QVERIFY(file.Load(fixture.bookFile()));
        QString expected = StoreFixture::text(fixture.bookFile());
        // Builds the expected text by hand. Each listed title keeps its opening tag and gets Neu
        // as its text, e.g. <title lang="de">Handbuch</title> becomes <title
        // lang="de">Neu</title>.
        for (const QString &title : replaced)
            expected.replace(title, title.left(title.indexOf(u'>') + 1) + QStringLiteral("Neu</title>"));
        // When no title of the language exists, one is expected just before <author>, after every
        // other title.
        if (replaced.isEmpty())
            expected.replace(QStringLiteral("<author>"), QStringLiteral("<title lang=\"%1\">Neu</title><author>").arg(lang));
        // Every case changes the file as it is on disk.
        QVERIFY(expected != StoreFixture::text(fixture.bookFile()));

        // SetNewTitle writes the file itself; nothing else saves before the comparison.
        file.SetNewTitle(QStringLiteral("Neu"), lang);

        QCOMPARE(StoreFixture::text(fixture.bookFile()), expected);
        // The save keeps the UTF-16 byte order mark.
        QVERIFY(TestSupport::readAll(fixture.bookFile()).startsWith("\xFF\xFE"));
        cBookFile reloaded;
        QVERIFY(reloaded.Load(fixture.bookFile()));
    }

    void setNewTitleOfReadOnlyFileRaises()
    {
        StoreFixture fixture({QStringLiteral("German=de")});
        cBookFile file;
        QVERIFY(file.Load(fixture.bookFile()));
        // The file is made read-only after the load, so only the save fails. The StoreError must
        // leave the bytes unchanged.
        QVERIFY(FileAttributes::setReadOnly(fixture.bookFile()));
        const QByteArray before = TestSupport::readAll(fixture.bookFile());
        QVERIFY_THROWS_EXCEPTION(StoreError, file.SetNewTitle(QStringLiteral("Neu"), QStringLiteral("de")));
        QCOMPARE(TestSupport::readAll(fixture.bookFile()), before);
    }

    void moveChapter_data()
    {
        QTest::addColumn<QString>("entity");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<bool>("saves");
        const QStringList unchanged{QStringLiteral("chapter1"), QStringLiteral("chapter2"), QStringLiteral("chapter3")};
        // Each row moves entity to just before the before entity. Moving chapter1 before chapter2,
        // where it already is, still saves. A move before itself, or one naming an unknown entity,
        // returns false.
        QTest::newRow("last to first") << "chapter3" << "chapter1" << QStringList{QStringLiteral("chapter3"), QStringLiteral("chapter1"), QStringLiteral("chapter2")} << true;
        QTest::newRow("first before last") << "chapter1" << "chapter3" << QStringList{QStringLiteral("chapter2"), QStringLiteral("chapter1"), QStringLiteral("chapter3")} << true;
        QTest::newRow("before its successor") << "chapter1" << "chapter2" << unchanged << true;
        QTest::newRow("before itself") << "chapter2" << "chapter2" << unchanged << false;
        QTest::newRow("unknown entity") << "chapter9" << "chapter1" << unchanged << false;
        QTest::newRow("unknown target") << "chapter1" << "chapter9" << unchanged << false;
    }

    void moveChapter()
    {
        QFETCH(QString, entity);
        QFETCH(QString, before);
        QFETCH(QStringList, order);
        QFETCH(bool, saves);
        StoreFixture fixture;
        addChapters(fixture);
        cBookFile file;
        QVERIFY(file.Load(fixture.bookFile()));
        // A save into a read-only book file raises, so a move that must not save keeps it read-only.
        if (!saves)
            QVERIFY(FileAttributes::setReadOnly(fixture.bookFile()));
        // moveChapter returns whether it saved. For rows that must not save, the file is
        // read-only, so an attempted write would raise instead of returning false.
        QCOMPARE(file.moveChapter(entity, before), saves);
        QCOMPARE(references(fixture.bookFile()), order);
        // Every move keeps the declarations as they were.
        QVERIFY(StoreFixture::text(fixture.bookFile()).contains(Declarations));
        cBookFile reloaded;
        QVERIFY(reloaded.Load(fixture.bookFile()));
    }

    void syntaxErrorIsShownWithItsLine()
    {
        StoreFixture fixture;
        // A misspelled end tag on the third line makes the file not well-formed, so the load fails
        // and is reported.
        TestSupport::writeAll(fixture.bookFile(), "<?xml version=\"1.0\"?>\n<book>\n<title lang=\"en\">A</titel>\n</book>\n");
        ScopedScriptedDialogs script;
        cBookFile file;
        QVERIFY(!file.Load(fixture.bookFile()));
        QCOMPARE(script.messages().size(), 1);
        // The message's lines, split at CRLF, must be: the line number, that line's text, an empty
        // line, and a further non-empty line.
        const QStringList lines = script.messages()[0].split(QStringLiteral("\r\n"));
        QCOMPARE(lines[0], QStringLiteral("error on line 3"));
        QCOMPARE(lines[1], QStringLiteral("<title lang=\"en\">A</titel>"));
        QCOMPARE(lines[2], QString());
        QVERIFY(!lines[3].isEmpty());
        // The message is shown with the critical style.
        QCOMPARE(script.shown()[0].style, int(Dialogs::Critical));

        cBook book;
        // After a failed load, getProperties leaves BookFile empty, and setProperties and
        // addLangTitle must leave the file's bytes as they were.
        file.getProperties(book, QString());
        QCOMPARE(book.BookFile(), QString());
        const QByteArray before = TestSupport::readAll(fixture.bookFile());
        file.setProperties(book, QString());
        file.addLangTitle(QStringLiteral("de"));
        QCOMPARE(TestSupport::readAll(fixture.bookFile()), before);
    }

    void missingBookFileFailsLoad()
    {
        StoreFixture fixture;
        ScopedScriptedDialogs script;
        cBookFile file;
        // A missing file is reported in the same "error on line" form.
        QVERIFY(!file.Load(fixture.path(QStringLiteral("none.xml"))));
        QCOMPARE(script.messages().size(), 1);
        QVERIFY(script.messages()[0].startsWith(QLatin1String("error on line ")));
    }
};

QTEST_MAIN(tst_bookfile)
#include "tst_bookfile.moc"
