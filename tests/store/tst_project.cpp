/*
 * Tests cProject against real project files that StoreFixture writes to disk. It covers loading
 * and the reasons for refusing a file, the chapter and language lists, the ID counters, the lock
 * entry and reserved file names. Each test starts from a fresh fixture file. It changes that file
 * either by text replacement before Load or through cProject methods after Load, then reads the
 * raw bytes back to see what a save wrote or left alone. ScopedScriptedDialogs records the dialogs
 * cProject would show, so refusals are checked by their text. The file's read-only attribute is
 * the sign that a save happened.
 */
#include "support/StoreFixture.h"
#include "common/TestSupport.h"
#include "platform/fs/FileAttributes.h"
#include "platform/fs/ReplaceSteps.h"
#include "platform/sys/ProgramProfile.h"
#include "common/ScriptedDialogs.h"
#include "store/StoreError.h"
#include "store/cProject.h"
#include "store/cStack.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>
#include <functional>

namespace {
// Empties the stack and returns the items in pop order. The expectations below show that
// getLanguages and getAllLanguageNames push in opposite orders: popping gives en, de, fi for the
// first and Finnish, German, English for the second.
QStringList popAll(cStack &stack)
{
    QStringList items;
    while (stack.Count() > 0)
        items << stack.Pop();
    return items;
}

// Renames that fail, as on a file system that takes no more.
class FailingRename : public ReplaceSteps
{
public:
    // Installs itself as the replace steps for as long as the object lives, so any save attempted
    // in that time fails at its rename. The destructor puts null back, and the retitle test relies
    // on this by leaving an inner scope before it saves again.
    FailingRename() { setReplaceSteps(this); }
    ~FailingRename() override { setReplaceSteps(nullptr); }
    // Both paths are ignored. The failure text goes to the caller's error string, and returning
    // false makes the save raise StoreError.
    bool rename(const QString &, const QString &, QString *error) override
    {
        *error = QStringLiteral("No space left on device");
        return false;
    }
};

// The first dialog line when the file cannot be parsed, read, or fails a content check.
const QString NotValid = QStringLiteral("File is not valid!");
// The first dialog line when the version element holds anything other than exactly the expected
// version text.
const QString NotVersion = QStringLiteral("File is not a Vellumor 1.0 project file!");
// The reason line of a parse error: the file, where in it, and the parser's message.
const QString ParseErrorIn = QStringLiteral("^\"Book\\.vlp\", line 1, column \\d+: .+$");

// Builds a pattern for the reason line of a name that escapes the project folder. Escaping makes
// the dots and quotes literal. For example, outside("book file", "../book.xml") matches only a
// line quoting that exact value, and an empty name gives empty quotes.
QString outside(const QString &what, const QString &name)
{
    return QRegularExpression::escape(QStringLiteral("\"Book.vlp\": The %1 \"%2\" is not a single name inside the project folder.")
                                          .arg(what, name));
}

// The one message shown: the Part's text, then a line naming the file and why.
void checkRefusal(const ScriptedDialogs &script, const QString &message, const QString &reason)
{
    // Exactly one dialog must have been shown during the load.
    QCOMPARE(script.messages().size(), 1);
    // The message and its reason are joined by CRLF. A plain newline would leave one line and fail
    // the size check just below.
    const QStringList lines = script.messages().first().split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], message);
    // The reason line is matched as a pattern, not compared as text, because parse errors carry a
    // column number and the parser's own wording. On failure the actual line is printed.
    QVERIFY2(QRegularExpression(reason).match(lines[1]).hasMatch(), qPrintable(lines[1]));
}
}

// A Qt Test class. Each private slot is a test. A slot ending in _data supplies rows to the slot
// of the same name, which then runs once per row.
class tst_project : public QObject
{
    Q_OBJECT
private slots:
    // Set once for the whole run. loadRefusesFile checks that each refusal dialog uses this title
    // as its caption.
    void initTestCase() { Dialogs::setProgramTitle(QStringLiteral("Author")); }

    // The rows fix the derivation rules. Only the suffix after the final dot of the file name is
    // dropped, and "/". Case is kept as given. A dot in a folder name is ignored. A name with no
    // suffix, or one made only of the suffix such as ".vlp", keeps its full name and gets
    // "_files/".
    void projectFolderDerivation_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << "/books/Manual.vlp" << "/books/Manual/";
        QTest::newRow("upper case kept") << "/BOOKS/MANUAL.VLP" << "/BOOKS/MANUAL/";
        QTest::newRow("last dot only") << "/books/my.book.vlp" << "/books/my.book/";
        QTest::newRow("dot in folder") << "/my.books/Manual" << "/my.books/Manual_files/";
        QTest::newRow("no extension") << "/books/Manual" << "/books/Manual_files/";
        QTest::newRow("hidden name") << "/books/.vlp" << "/books/.vlp_files/";
    }

    void projectFolderDerivation()
    {
        QFETCH(QString, file);
        QFETCH(QString, folder);
        // ProjectFolderOf is static and works on the path string alone, so these rows need no file
        // on disk.
        QCOMPARE(cProject::ProjectFolderOf(file), folder);
    }

    void newProjectLoads()
    {
        // Each "Name=abbrev" adds a language after the fixture's main English entry.
        StoreFixture fixture({QStringLiteral("German=de"), QStringLiteral("Finnish=fi")});
        const QByteArray bytes = TestSupport::readAll(fixture.projectFile());
        // Pins the raw leading bytes, not the decoded text. A change in how the file is encoded on
        // disk fails here even when projectText still reads the same.
        QVERIFY(bytes.startsWith("\xFF\xFE<\0?\0x\0m\0l\0"));
        QCOMPARE(fixture.projectText().count(QLatin1String("\r\n")), 1);
        QVERIFY(fixture.projectText().endsWith(QLatin1String("</anchorid></project>\r\n")));
        ScopedScriptedDialogs script;
        cProject project;
        // Before Load the object has no folder; getters return empty strings rather than failing.
        QCOMPARE(project.GetProjectFolder(), QString());
        QVERIFY(project.Load(fixture.projectFile()));
        // A good load shows no dialog at all.
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(project.GetProjectFile(), fixture.projectFile());
        QCOMPARE(project.GetProjectFolder(), fixture.projectFolder());
        QCOMPARE(project.getBookFile(), fixture.bookFile());
        QCOMPARE(project.GetMainLangAbbrev(), QStringLiteral("en"));
        cStack languages;
        project.getLanguages(languages);
        // Main language first, then the others in file order.
        QCOMPARE(popAll(languages), (QStringList{QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fi")}));
        cStack names;
        project.getAllLanguageNames(names);
        QCOMPARE(popAll(names), (QStringList{QStringLiteral("Finnish"), QStringLiteral("German"), QStringLiteral("English")}));
        cStack files;
        project.getChapterFiles(files);
        // A new project has no chapter entries.
        QCOMPARE(int(files.Count()), 0);
        QCOMPARE(project.getLanguageName(QStringLiteral("de")), QStringLiteral("German"));
        // An unknown abbreviation gives an empty string, not an error.
        QCOMPARE(project.getLanguageName(QStringLiteral("xx")), QString());
        QCOMPARE(project.getLanguageAbrev(QStringLiteral("Finnish")), QStringLiteral("fi"));
        // Name lookup is case-sensitive: "finnish" finds nothing.
        QCOMPARE(project.getLanguageAbrev(QStringLiteral("finnish")), QString());
    }

    // In each row, the text "from" is replaced by "to" in a fresh project file. When "from" is
    // "*", the whole file is overwritten with "to" instead. The row also gives the first dialog
    // line and a pattern for the reason line.
    void loadRefusesFile_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("reason");
        const QString book = QStringLiteral("book file");
        const QString chapter = QStringLiteral("chapter file");
        const QString language = QStringLiteral("image folder of the language");
        // The version is compared as exact text. A trailing blank or an empty value is refused,
        // and the reason quotes the stored value as it is.
        QTest::newRow("other version") << "<version>1.0</version>" << "<version>2.0</version>" << NotVersion
                                       << QRegularExpression::escape(QStringLiteral(R"(The version of "Book.vlp" is "2.0", not "1.0".)"));
        QTest::newRow("empty version") << "<version>1.0</version>" << "<version></version>" << NotVersion
                                       << QRegularExpression::escape(QStringLiteral(R"(The version of "Book.vlp" is "", not "1.0".)"));
        QTest::newRow("version with blank") << "<version>1.0</version>" << "<version>1.0 </version>" << NotVersion
                                            << QRegularExpression::escape(QStringLiteral(R"(The version of "Book.vlp" is "1.0 ", not "1.0".)"));
        QTest::newRow("root book") << "project>" << "book>" << NotValid << ParseErrorIn;
        QTest::newRow("not well formed") << "</project>" << "</projec>" << NotValid << ParseErrorIn;
        // A second lock element is also a parse error, so at most one lock per file is enforced by
        // the parser, not by cProject's own checks.
        QTest::newRow("two locks") << "</anchorid></project>"
                                   << "</anchorid><lock><id>a</id><stamp>s</stamp><description>d</description></lock>"
                                      "<lock><id>b</id><stamp>s</stamp><description>d</description></lock></project>"
                                   << NotValid << ParseErrorIn;
        // An empty file gets its own reason instead of a parser message.
        QTest::newRow("empty file") << "*" << "" << NotValid << QStringLiteral("^The file \"Book\\.vlp\" is empty\\.$");
        // The book file, chapter files and language abbreviations (which name the language's image
        // folder) must each be one plain name in the project folder. Parent references, absolute
        // paths, empty names, subfolders and backslashes are all refused.
        QTest::newRow("book file outside") << "<book>book.xml</book>" << "<book>../book.xml</book>" << NotValid
                                           << outside(book, QStringLiteral("../book.xml"));
        QTest::newRow("book file absolute") << "<book>book.xml</book>" << "<book>/etc/passwd</book>" << NotValid
                                            << outside(book, QStringLiteral("/etc/passwd"));
        QTest::newRow("book file empty") << "<book>book.xml</book>" << "<book></book>" << NotValid << outside(book, QString());
        QTest::newRow("chapter file in subfolder")
            << "</book>" << "</book><chapter><title>T</title><id>chapter1</id><file>sub/chapter1.xml</file></chapter>" << NotValid
            << outside(chapter, QStringLiteral("sub/chapter1.xml"));
        QTest::newRow("chapter file parent")
            << "</book>" << "</book><chapter><title>T</title><id>chapter1</id><file>..</file></chapter>" << NotValid
            << outside(chapter, QStringLiteral(".."));
        QTest::newRow("chapter file backslash")
            << "</book>" << "</book><chapter><title>T</title><id>chapter1</id><file>..\\c.xml</file></chapter>" << NotValid
            << outside(chapter, QStringLiteral("..\\c.xml"));
        QTest::newRow("language abbreviation parent") << "<abrev>en</abrev>" << "<abrev>..</abrev>" << NotValid
                                                      << outside(language, QStringLiteral(".."));
        QTest::newRow("language abbreviation path") << "<abrev>en</abrev>" << "<abrev>en/../../x</abrev>" << NotValid
                                                    << outside(language, QStringLiteral("en/../../x"));
    }

    void loadRefusesFile()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        QFETCH(QString, reason);
        StoreFixture fixture;
        // "*" marks a whole-file write; with an empty "to" this leaves a zero-byte file.
        if (from == QLatin1String("*"))
            QVERIFY(TestSupport::writeAll(fixture.projectFile(), to.toUtf8()));
        else
            fixture.replaceInProject(from, to);
        ScopedScriptedDialogs script;
        cProject project;
        // A refused load returns false.
        QVERIFY(!project.Load(fixture.projectFile()));
        checkRefusal(script, message, reason);
        // The refusal shows an exclamation dialog whose caption is the program title.
        QCOMPARE(script.shown()[0].style, int(Dialogs::Exclamation));
        QCOMPARE(script.shown()[0].caption, QStringLiteral("Author"));
        // A refused load leaves the file, folder and main language all empty.
        QCOMPARE(project.GetProjectFile(), QString());
        QCOMPARE(project.GetProjectFolder(), QString());
        QCOMPARE(project.GetMainLangAbbrev(), QString());
    }

    // A failed Load after a successful one does not keep the earlier project. It leaves the object
    // unloaded.
    void loadRefusesMissingFileAndLeavesObjectUnloaded()
    {
        StoreFixture fixture;
        ScopedScriptedDialogs script;
        cProject project;
        QVERIFY(project.Load(fixture.projectFile()));
        QVERIFY(!project.Load(fixture.path(QStringLiteral("missing.vlp"))));
        QCOMPARE(script.messages().size(), 1);
        // The dialog text is NotValid, CRLF, then a "cannot be read" reason whose end is the
        // system's message, matched loosely.
        QVERIFY2(QRegularExpression(QRegularExpression::escape(NotValid) + QStringLiteral("\r\nThe file \"missing\\.vlp\" cannot be read: .+$"))
                     .match(script.messages().first())
                     .hasMatch(),
                 qPrintable(script.messages().first()));
        QCOMPARE(project.GetProjectFile(), QString());
        // On an unloaded object, the counter getter returns an empty string instead of an ID.
        QCOMPARE(project.getNewTopicID(), QString());
        QCOMPARE(project.getBookFile(), QString());
    }

    // Inserts append to the end. Removing chapter1 and inserting it again moves it from first to
    // last: 2, 3, 1.
    void chapterListKeepsInsertionOrder()
    {
        StoreFixture fixture;
        cProject project;
        QVERIFY(project.Load(fixture.projectFile()));
        project.InsertChapter(QStringLiteral("T1"), QStringLiteral("chapter1"), QStringLiteral("chapter1.xml"));
        project.InsertChapter(QStringLiteral("T2"), QStringLiteral("chapter2"), QStringLiteral("chapter2.xml"));
        project.InsertChapter(QStringLiteral("T3"), QStringLiteral("chapter3"), QStringLiteral("chapter3.xml"));
        project.RemoveChapter(QStringLiteral("chapter1"));
        project.InsertChapter(QStringLiteral("T1"), QStringLiteral("chapter1"), QStringLiteral("chapter1.xml"));

        cStack files;
        project.getChapterFiles(files);
        const QString folder = fixture.projectFolder();
        // GetString joins the entries with the separator. Each file is the project folder plus the
        // stored file name.
        QCOMPARE(files.GetString(QStringLiteral(";")), folder + QStringLiteral("chapter2.xml;") + folder + QStringLiteral("chapter3.xml;") + folder + QStringLiteral("chapter1.xml"));
        cStack ids;
        project.getChapterIDs(ids);
        QCOMPARE(ids.GetString(QStringLiteral(";")), QStringLiteral("chapter2;chapter3;chapter1"));
        QCOMPARE(project.getChapterFile(QStringLiteral("chapter3")), folder + QStringLiteral("chapter3.xml"));
        // Lookup is by identifier and case-sensitive, never by title. A miss returns the project
        // folder alone, that is, the folder plus an empty file name.
        QCOMPARE(project.getChapterFile(QStringLiteral("Chapter3")), folder);
        QCOMPARE(project.getChapterFile(QStringLiteral("T3")), folder);

        // A second object sees the reordered list, so each insert and remove was saved to disk.
        cProject reopened;
        QVERIFY(reopened.Load(fixture.projectFile()));
        QCOMPARE(reopened.getChapterFile(QStringLiteral("chapter1")), folder + QStringLiteral("chapter1.xml"));
    }

    // Translator's retitle of a top-level chapter: the entry moves last under
    // its new title in one save; a failed save leaves file and entry alone.
    void retitleChapterMovesEntryLast_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("saveFails");
        QTest::addColumn<QString>("order");
        QTest::newRow("first") << QStringLiteral("chapter1") << false << QStringLiteral("T2=chapter2;T3=chapter3;Neu=chapter1");
        QTest::newRow("middle") << QStringLiteral("chapter2") << false << QStringLiteral("T1=chapter1;T3=chapter3;Neu=chapter2");
        QTest::newRow("last") << QStringLiteral("chapter3") << false << QStringLiteral("T1=chapter1;T2=chapter2;Neu=chapter3");
        // An unknown identifier changes nothing and raises nothing; only the failed save is
        // expected to throw.
        QTest::newRow("unknown identifier") << QStringLiteral("chapter9") << false << QStringLiteral("T1=chapter1;T2=chapter2;T3=chapter3");
        QTest::newRow("failed save") << QStringLiteral("chapter1") << true << QStringLiteral("T1=chapter1;T2=chapter2;T3=chapter3");
    }

    void retitleChapterMovesEntryLast()
    {
        QFETCH(QString, id);
        QFETCH(bool, saveFails);
        QFETCH(QString, order);
        StoreFixture fixture;
        // The translator profile; RetitleChapter is used here under that profile.
        cProject project(ProgramProfile::translator());
        QVERIFY(project.Load(fixture.projectFile()));
        for (int i = 1; i <= 3; ++i)
            project.InsertChapter(QStringLiteral("T%1").arg(i), QStringLiteral("chapter%1").arg(i), QStringLiteral("chapter%1.xml").arg(i));
        // A snapshot after the three inserts, so the failed-save row can show the file kept these
        // bytes.
        const QByteArray before = TestSupport::readAll(fixture.projectFile());

        if (saveFails) {
            {
                // Lives only in this inner scope, so the InsertLanguage save after it uses the
                // normal rename again.
                FailingRename failing;
                // A rename that fails inside the save surfaces as StoreError from RetitleChapter.
                QVERIFY_THROWS_EXCEPTION(StoreError, project.RetitleChapter(id, QStringLiteral("Neu")));
            }
            QCOMPARE(TestSupport::readAll(fixture.projectFile()), before);
            // The next save writes the entries as they were.
            project.InsertLanguage(QStringLiteral("German"), QStringLiteral("de"));
        } else {
            project.RetitleChapter(id, QStringLiteral("Neu"));
        }

        QStringList entries;
        // Captures the title, identifier and file of each chapter entry in the saved text.
        static const QRegularExpression entry(QStringLiteral("<chapter><title>([^<]*)</title><id>([^<]*)</id><file>([^<]*)</file></chapter>"));
        for (const QRegularExpressionMatch &match : entry.globalMatch(fixture.projectText())) {
            // Retitling keeps the identifier and file name. Only the title and the position
            // change.
            QCOMPARE(match.captured(3), match.captured(2) + QStringLiteral(".xml"));
            entries << match.captured(1) + QLatin1Char('=') + match.captured(2);
        }
        QCOMPARE(entries.join(QLatin1Char(';')), order);
        // The inserts already saved, so the marker is set in every row, including the
        // unknown-identifier row.
        QVERIFY(FileAttributes::isReadOnly(fixture.projectFile()));
    }

    // With two entries sharing an identifier, lookup answers with the later one (b.xml). One
    // RemoveChapter call drops both entries, leaving none.
    void lastMatchingChapterEntryAnswers()
    {
        StoreFixture fixture;
        fixture.replaceInProject(QStringLiteral("</book>"),
                                 QStringLiteral("</book><chapter><title>T</title><id>chapter1</id><file>a.xml</file></chapter>"
                                                "<chapter><title>U</title><id>chapter1</id><file>b.xml</file></chapter>"));
        cProject project;
        QVERIFY(project.Load(fixture.projectFile()));
        QCOMPARE(project.getChapterFile(QStringLiteral("chapter1")), fixture.projectFolder() + QStringLiteral("b.xml"));
        project.RemoveChapter(QStringLiteral("chapter1"));
        cStack ids;
        project.getChapterIDs(ids);
        QCOMPARE(int(ids.Count()), 0);
    }

    // New languages are appended after the main one, and that order survives a reload.
    void languagesAddedInOrder()
    {
        StoreFixture fixture;
        cProject project;
        QVERIFY(project.Load(fixture.projectFile()));
        project.InsertLanguage(QStringLiteral("German"), QStringLiteral("de"));
        project.InsertLanguage(QStringLiteral("Finnish"), QStringLiteral("fi"));
        cProject reopened;
        QVERIFY(reopened.Load(fixture.projectFile()));
        cStack languages;
        reopened.getLanguages(languages);
        QCOMPARE(popAll(languages), (QStringList{QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fi")}));
        cStack names;
        reopened.getAllLanguageNames(names);
        QCOMPARE(popAll(names), (QStringList{QStringLiteral("Finnish"), QStringLiteral("German"), QStringLiteral("English")}));
    }

    // Twenty chapters fill the list. The 21st throws TooManyEntries before any write, and its
    // message names the limit.
    void twentyFirstChapterIsRefusedBeforeWriting()
    {
        StoreFixture fixture;
        cProject project;
        QVERIFY(project.Load(fixture.projectFile()));
        for (int i = 1; i <= 20; ++i)
            project.InsertChapter(QStringLiteral("T%1").arg(i), QStringLiteral("chapter%1").arg(i), QStringLiteral("chapter%1.xml").arg(i));
        const QByteArray before = TestSupport::readAll(fixture.projectFile());
        try {
            project.InsertChapter(QStringLiteral("T21"), QStringLiteral("chapter21"), QStringLiteral("chapter21.xml"));
            QFAIL("no error raised");
        } catch (const StoreError &error) {
            QCOMPARE(error.number(), int(StoreError::TooManyEntries));
            QCOMPARE(error.description(), QStringLiteral("The project already has 20 chapters! No more chapters can be inserted."));
        }
        // CheckChapterRoom raises the same refusal on a full list, without trying an insert.
        QVERIFY_THROWS_EXCEPTION(StoreError, project.CheckChapterRoom());
        QCOMPARE(TestSupport::readAll(fixture.projectFile()), before);
        cStack files;
        project.getChapterFiles(files);
        QCOMPARE(int(files.Count()), 20);
        // A full list does not make a new, unused file name reserved.
        QVERIFY(!project.isFileNameRestricted(fixture.projectFolder() + QStringLiteral("new.xml")));
    }

    // The main language plus 19 inserts makes 20, so the 20th insert (the 21st language) is
    // refused.
    void twentyFirstLanguageIsRefusedBeforeWriting()
    {
        StoreFixture fixture;
        cProject project;
        QVERIFY(project.Load(fixture.projectFile()));
        for (int i = 1; i <= 19; ++i)
            project.InsertLanguage(QStringLiteral("L%1").arg(i), QStringLiteral("l%1").arg(i));
        const QByteArray before = TestSupport::readAll(fixture.projectFile());
        try {
            project.InsertLanguage(QStringLiteral("L20"), QStringLiteral("l20"));
            QFAIL("no error raised");
        } catch (const StoreError &error) {
            QCOMPARE(error.description(), QStringLiteral("The project already has 20 languages! No more languages can be added."));
        }
        QCOMPARE(TestSupport::readAll(fixture.projectFile()), before);
        cStack languages;
        project.getLanguages(languages);
        // English plus L1 to L19.
        QCOMPARE(int(languages.Count()), 20);
    }

    // Each row calls one change with an unsafe name. Every row must throw BadName and leave the
    // file bytes as they were.
    void unsafeNamesAreRefusedBeforeWriting_data()
    {
        using Change = std::function<void(cProject &, const QString &)>;
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("name");
        // Identifier and title are fixed, so only the file name is under test.
        const Change chapter = [](cProject &p, const QString &name) { p.InsertChapter(QStringLiteral("T"), QStringLiteral("chapter1"), name); };
        // The abbreviation is the part under test, since it names the language's image folder.
        const Change language = [](cProject &p, const QString &name) { p.InsertLanguage(QStringLiteral("Other"), name); };
        const Change book = [](cProject &p, const QString &name) { p.setBookFile(name); };
        QTest::newRow("chapter in parent") << chapter << "../chapter1.xml";
        QTest::newRow("chapter absolute") << chapter << "/tmp/chapter1.xml";
        QTest::newRow("language folder path") << language << "de/x";
        QTest::newRow("language parent") << language << "..";
        // An empty abbreviation is refused as well.
        QTest::newRow("language empty") << language << "";
        QTest::newRow("book backslash") << book << "..\\book.xml";
    }

    void unsafeNamesAreRefusedBeforeWriting()
    {
        QFETCH(std::function<void(cProject &, const QString &)>, change);
        QFETCH(QString, name);
        StoreFixture fixture;
        cProject project;
        QVERIFY(project.Load(fixture.projectFile()));
        const QByteArray before = TestSupport::readAll(fixture.projectFile());
        try {
            change(project, name);
            QFAIL("no error raised");
        } catch (const StoreError &error) {
            QCOMPARE(error.number(), int(StoreError::BadName));
        }
        QCOMPARE(TestSupport::readAll(fixture.projectFile()), before);
    }

    // A project holds at most 20 chapters and 20 languages (the lists are
    // cStacks): a file with 20 loads, one with 21 is refused.
    void loadTakesUpToTwentyChaptersAndLanguages_data()
    {
        // The languages count includes the main language. For example, 20 means English plus 19
        // added entries.
        QTest::addColumn<int>("chapters");
        QTest::addColumn<int>("languages");
        QTest::addColumn<bool>("loads");
        QTest::newRow("twenty chapters") << 20 << 1 << true;
        QTest::newRow("twenty-one chapters") << 21 << 1 << false;
        QTest::newRow("twenty languages") << 0 << 20 << true;
        QTest::newRow("twenty-one languages") << 0 << 21 << false;
    }

    void loadTakesUpToTwentyChaptersAndLanguages()
    {
        QFETCH(int, chapters);
        QFETCH(int, languages);
        QFETCH(bool, loads);
        StoreFixture fixture;
        QString entries;
        for (int i = 1; i <= chapters; ++i)
            entries += QStringLiteral("<chapter><title>T%1</title><id>chapter%1</id><file>chapter%1.xml</file></chapter>").arg(i);
        fixture.replaceInProject(QStringLiteral("</book>"), QStringLiteral("</book>") + entries);
        QString further;
        // Starts at 2 because the fixture already has the main language.
        for (int i = 2; i <= languages; ++i)
            further += QStringLiteral("<language><name>L%1</name><abrev>l%1</abrev></language>").arg(i);
        // Extra languages go after </main>, so the main entry stays first.
        fixture.replaceInProject(QStringLiteral("</main>"), QStringLiteral("</main>") + further);
        ScopedScriptedDialogs script;
        cProject project;
        // The 20 versus 21 boundary applies at load as well as at insert time.
        QCOMPARE(project.Load(fixture.projectFile()), loads);
        if (!loads) {
            // Picks the noun from the row. For example, 21 chapters with 1 language is above
            // MaxEntries, giving "The project has 21 top-level chapters".
            const QString what = chapters > cProject::MaxEntries ? QStringLiteral("top-level chapters") : QStringLiteral("languages");
            checkRefusal(script, NotValid,
                         QRegularExpression::escape(QStringLiteral("\"Book.vlp\": The project has 21 %1; a project may have at most 20.").arg(what)));
            return;
        }
        QVERIFY(script.messages().isEmpty());
        cStack files, abbreviations;
        project.getChapterFiles(files);
        project.getLanguages(abbreviations);
        QCOMPARE(int(files.Count()), chapters);
        QCOMPARE(int(abbreviations.Count()), languages);
    }

    // Each getNew call increments its counter and saves the file before returning the ID. Topic
    // goes 0 to 1 to 2, and subchapter and chapter go 0 to 1.
    void countersAreSavedBeforeHandedOut()
    {
        StoreFixture fixture;
        cProject project;
        QVERIFY(project.Load(fixture.projectFile()));
        QCOMPARE(project.getNewTopicID(), QStringLiteral("topic1"));
        QCOMPARE(project.getNewTopicID(), QStringLiteral("topic2"));
        QCOMPARE(project.getNewSubchapterID(), QStringLiteral("sub1"));
        QCOMPARE(project.getNewChapterID(), QStringLiteral("chapter1"));
        // The saved counters follow the order topic, subchapter, chapter, anchor; anchor is still
        // 0.
        QVERIFY(fixture.projectText().contains(
            QLatin1String("<topicid>2</topicid><subchapterid>1</subchapterid><chapterid>1</chapterid><anchorid>0</anchorid>")));

        cProject reopened;
        QVERIFY(reopened.Load(fixture.projectFile()));
        // A reloaded project continues from the saved values: topic3, anchor1, sub2.
        QCOMPARE(reopened.getNewTopicID(), QStringLiteral("topic3"));
        QCOMPARE(reopened.getNewAnchorID(), QStringLiteral("anchor1"));
        QCOMPARE(reopened.getNewSubchapterID(), QStringLiteral("sub2"));
    }

    // Each row gives the stored topic counter text and the expected ID, or the expected error
    // number. "007" reads as 7, so the next ID is topic8. At 2147483647 the increment would
    // overflow the 32-bit range, while 2147483646 still gives topic2147483647. Non-numeric, empty
    // and decimal text are TypeMismatch. Values outside the 32-bit range on either side are
    // Overflow.
    void counterText_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<int>("error");
        QTest::newRow("leading zeros") << "007" << "topic8" << 0;
        QTest::newRow("not a number") << "seven" << "" << int(StoreError::TypeMismatch);
        QTest::newRow("empty") << "" << "" << int(StoreError::TypeMismatch);
        QTest::newRow("largest") << "2147483647" << "" << int(StoreError::Overflow);
        QTest::newRow("one below largest") << "2147483646" << "topic2147483647" << 0;
        QTest::newRow("beyond 32 bits") << "3000000000" << "" << int(StoreError::Overflow);
        QTest::newRow("beyond 64 bits") << "99999999999999999999" << "" << int(StoreError::Overflow);
        QTest::newRow("below smallest") << "-2147483649" << "" << int(StoreError::Overflow);
        QTest::newRow("decimal point") << "7.5" << "" << int(StoreError::TypeMismatch);
    }

    void counterText()
    {
        QFETCH(QString, stored);
        QFETCH(QString, identifier);
        QFETCH(int, error);
        StoreFixture fixture;
        // Only the topic counter's text is replaced; the other counters stay at 0.
        fixture.replaceInProject(QStringLiteral("<topicid>0</topicid>"), QStringLiteral("<topicid>%1</topicid>").arg(stored));
        cProject project;
        QVERIFY(project.Load(fixture.projectFile()));
        const QByteArray before = TestSupport::readAll(fixture.projectFile());
        try {
            QCOMPARE(project.getNewTopicID(), identifier);
            QCOMPARE(error, 0);
            // mid(5) drops "topic", so the saved counter equals the ID's number. For example,
            // topic8 is saved as <topicid>8</topicid>.
            QVERIFY(fixture.projectText().contains(QStringLiteral("<topicid>%1</topicid>").arg(identifier.mid(5))));
        } catch (const StoreError &raised) {
            QCOMPARE(raised.number(), error);
            // On error the counter is not saved, so the file is unchanged.
            QCOMPARE(TestSupport::readAll(fixture.projectFile()), before);
        }
    }

    void lockSetReadRemove()
    {
        StoreFixture fixture;
        cProject project;
        QVERIFY(project.Load(fixture.projectFile()));
        QCOMPARE(project.GetLockID(), QString());
        // An empty description is stored and read back as empty.
        project.SetLock(QStringLiteral("lock-42"), QStringLiteral("1.2.2024 10:00:00"), QString());
        QCOMPARE(project.GetLockID(), QStringLiteral("lock-42"));
        QCOMPARE(project.GetLockStamp(), QStringLiteral("1.2.2024 10:00:00"));
        QCOMPARE(project.GetLockDescription(), QString());

        cProject reopened;
        QVERIFY(reopened.Load(fixture.projectFile()));
        QCOMPARE(reopened.GetLockID(), QStringLiteral("lock-42"));
        // RemoveLock with a different identifier leaves the lock in place.
        reopened.RemoveLock(QStringLiteral("lock-9"));
        QCOMPARE(reopened.GetLockID(), QStringLiteral("lock-42"));
        reopened.RemoveLock(QStringLiteral("lock-42"));
        // Removing the matching lock clears the identifier, stamp and description together.
        QCOMPARE(reopened.GetLockID(), QString());
        QCOMPARE(reopened.GetLockStamp(), QString());
        QCOMPARE(reopened.GetLockDescription(), QString());
        ScopedScriptedDialogs script;
        // The first object reloads the file and sees the removal done through the other object.
        QVERIFY(project.Load(fixture.projectFile()));
        QCOMPARE(project.GetLockID(), QString());
    }

    // Every save marks the file, so an unmarked file shows that nothing was saved.
    void changesThatFindNothingSaveNothing_data()
    {
        using Change = std::function<void(cProject &)>;
        QTest::addColumn<Change>("change");
        // Rows whose target does not exist. Identifiers match case-sensitively and never by title,
        // so "Chapter1" and "Intro" find nothing.
        QTest::newRow("RemoveLock without lock") << Change([](cProject &p) { p.RemoveLock(QString()); });
        QTest::newRow("RemoveChapter of no chapter") << Change([](cProject &p) { p.RemoveChapter(QStringLiteral("chapter2")); });
        QTest::newRow("RemoveChapter of identifier in other case") << Change([](cProject &p) { p.RemoveChapter(QStringLiteral("Chapter1")); });
        QTest::newRow("RemoveChapter by title") << Change([](cProject &p) { p.RemoveChapter(QStringLiteral("Intro")); });
    }

    void changesThatFindNothingSaveNothing()
    {
        QFETCH(std::function<void(cProject &)>, change);
        StoreFixture fixture;
        // Gives the file one chapter, chapter1 titled Intro, for the not-found rows to miss.
        fixture.replaceInProject(QStringLiteral("</book>"),
                                 QStringLiteral("</book><chapter><title>Intro</title><id>chapter1</id><file>chapter1.xml</file></chapter>"));
        const QByteArray before = TestSupport::readAll(fixture.projectFile());
        cProject project;
        QVERIFY(project.Load(fixture.projectFile()));
        // Load itself does not set the marker.
        QVERIFY(!FileAttributes::isReadOnly(fixture.projectFile()));
        change(project);
        QVERIFY(!FileAttributes::isReadOnly(fixture.projectFile()));
        // Nothing saved: the marker is still clear and the bytes are identical.
        QCOMPARE(TestSupport::readAll(fixture.projectFile()), before);
    }

    void everySaveLeavesInUseMarker_data()
    {
        using Change = std::function<void(cProject &)>;
        QTest::addColumn<Change>("change");
        // Every row calls at least one method that saves. The paired rows undo their own change,
        // yet still leave the marker.
        QTest::newRow("setBookFile") << Change([](cProject &p) { p.setBookFile(QStringLiteral("book.xml")); });
        QTest::newRow("InsertChapter") << Change([](cProject &p) { p.InsertChapter(QStringLiteral("T"), QStringLiteral("chapter1"), QStringLiteral("chapter1.xml")); });
        QTest::newRow("RemoveChapter") << Change([](cProject &p) {
            p.InsertChapter(QStringLiteral("T"), QStringLiteral("chapter1"), QStringLiteral("chapter1.xml"));
            p.RemoveChapter(QStringLiteral("chapter1"));
        });
        QTest::newRow("InsertLanguage") << Change([](cProject &p) { p.InsertLanguage(QStringLiteral("German"), QStringLiteral("de")); });
        QTest::newRow("getNewTopicID") << Change([](cProject &p) { p.getNewTopicID(); });
        QTest::newRow("getNewSubchapterID") << Change([](cProject &p) { p.getNewSubchapterID(); });
        QTest::newRow("getNewAnchorID") << Change([](cProject &p) { p.getNewAnchorID(); });
        QTest::newRow("getNewChapterID") << Change([](cProject &p) { p.getNewChapterID(); });
        QTest::newRow("SetLock") << Change([](cProject &p) { p.SetLock(QStringLiteral("id"), QStringLiteral("stamp"), QStringLiteral("text")); });
        QTest::newRow("RemoveLock") << Change([](cProject &p) {
            p.SetLock(QStringLiteral("id"), QStringLiteral("stamp"), QStringLiteral("text"));
            p.RemoveLock(QStringLiteral("id"));
        });
    }

    void everySaveLeavesInUseMarker()
    {
        QFETCH(std::function<void(cProject &)>, change);
        StoreFixture fixture;
        cProject project;
        QVERIFY(project.Load(fixture.projectFile()));
        QVERIFY(!FileAttributes::isReadOnly(fixture.projectFile()));
        change(project);
        // The marker is set after the save and stays set.
        QVERIFY(FileAttributes::isReadOnly(fixture.projectFile()));
        ScopedScriptedDialogs script;
        cProject reopened;
        QVERIFY(reopened.Load(fixture.projectFile()));
        // The saved text starts with an XML declaration and an inline document type declaration,
        // and it reloads without error.
        QVERIFY(fixture.projectText().startsWith(QLatin1String("<?xml version=\"1.0\"?><!DOCTYPE project [<!ELEMENT project ")));
        QVERIFY(TestSupport::readAll(fixture.projectFile()).startsWith("\xFF\xFE"));
    }

    void saveOfVanishedFileRaises()
    {
        StoreFixture fixture;
        cProject project;
        QVERIFY(project.Load(fixture.projectFile()));
        // The project file is deleted between Load and the next save.
        QFile::remove(fixture.projectFile());
        QVERIFY_THROWS_EXCEPTION(StoreError, project.InsertLanguage(QStringLiteral("German"), QStringLiteral("de")));
        // The failed save does not create the file again.
        QVERIFY(!QFile::exists(fixture.projectFile()));
    }

    void bothProgramsFindChapterFileByIdentifier()
    {
        StoreFixture fixture;
        cProject author;
        QVERIFY(author.Load(fixture.projectFile()));
        author.InsertChapter(QStringLiteral("T"), QStringLiteral("chapter4"), QStringLiteral("chapter4.xml"));
        cProject translator(ProgramProfile::translator());
        QVERIFY(translator.Load(fixture.projectFile()));
        QCOMPARE(translator.getChapterFile(QStringLiteral("chapter4")), fixture.projectFolder() + QStringLiteral("chapter4.xml"));
        // Under both profiles, a title is not an identifier, and the lookup falls back to the
        // folder.
        QCOMPARE(translator.getChapterFile(QStringLiteral("T")), fixture.projectFolder());
        QCOMPARE(author.getChapterFile(QStringLiteral("chapter4")), fixture.projectFolder() + QStringLiteral("chapter4.xml"));
        QCOMPARE(author.getChapterFile(QStringLiteral("T")), fixture.projectFolder());
        // Reserved names differ by profile. Only the author profile reserves the work file, and
        // the translator profile reserves the context-map file.
        QVERIFY(author.isFileNameRestricted(fixture.projectFolder() + QStringLiteral("vellumor.xml")));
        QVERIFY(!translator.isFileNameRestricted(fixture.projectFolder() + QStringLiteral("vellumor.xml")));
        QVERIFY(translator.isFileNameRestricted(fixture.projectFolder() + QStringLiteral("helpcontextid.xml")));
    }

    // A file without a lock element loads under both profiles. Only the translator profile reports
    // the missing child, in an OK-only dialog.
    void translatorReportsMissingChild()
    {
        StoreFixture fixture;
        ScopedScriptedDialogs script;
        cProject author;
        QVERIFY(author.Load(fixture.projectFile()));
        QCOMPARE(author.GetLockID(), QString());
        QVERIFY(script.messages().isEmpty());
        cProject translator(ProgramProfile::translator());
        QVERIFY(translator.Load(fixture.projectFile()));
        QCOMPARE(translator.GetLockID(), QString());
        QCOMPARE(script.messages(), QStringList{QStringLiteral("Child <lock> element not found!")});
        QCOMPARE(script.shown()[0].style, int(Dialogs::OKOnly));
    }

    // A project file that another tool indented: the white space between the
    // language entries is no entry, so Translator reports no missing child.
    void translatorReadsIndentedLanguages()
    {
        StoreFixture fixture({QStringLiteral("German=de")});
        // Adds white space before the first language, after the main entry and after each
        // language.
        fixture.replaceInProject(QStringLiteral("<languages>"), QStringLiteral("<languages>\n  "));
        fixture.replaceInProject(QStringLiteral("</main>"), QStringLiteral("</main>\n  "));
        fixture.replaceInProject(QStringLiteral("</language>"), QStringLiteral("</language>\n"));
        ScopedScriptedDialogs script;
        cProject translator(ProgramProfile::translator());
        QVERIFY(translator.Load(fixture.projectFile()));
        cStack languages;
        translator.getLanguages(languages);
        QCOMPARE(popAll(languages), (QStringList{QStringLiteral("en"), QStringLiteral("de")}));
        cStack names;
        translator.getAllLanguageNames(names);
        QCOMPARE(popAll(names), (QStringList{QStringLiteral("German"), QStringLiteral("English")}));
        QCOMPARE(translator.getLanguageName(QStringLiteral("de")), QStringLiteral("German"));
        QCOMPARE(translator.getLanguageAbrev(QStringLiteral("German")), QStringLiteral("de"));
        QCOMPARE(translator.GetMainLangAbbrev(), QStringLiteral("en"));
        // The white space produces no missing-child message.
        QCOMPARE(script.messages(), QStringList());
    }

    // "<folder>" stands for the project folder and is replaced in the test. Bare names are matched
    // on their own, case-insensitively. The existing book file, the inserted chapter's file in
    // another case, and names containing bar, quote or star are all reserved. An unused name such
    // as intro.xml is free.
    void reservedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("restricted");
        QTest::newRow("work file any case") << "<folder>VELLUMOR.XML" << true;
        QTest::newRow("editor page") << "<folder>vellumor_temp.html" << true;
        QTest::newRow("context map") << "<folder>HelpContextID.xml" << true;
        QTest::newRow("chapter file") << "<folder>Chapter1.XML" << true;
        QTest::newRow("book file name alone") << "Book.xml" << true;
        QTest::newRow("project file name alone") << "book.VLP" << true;
        QTest::newRow("existing file") << "<folder>book.xml" << true;
        QTest::newRow("bar") << "<folder>a|b.xml" << true;
        QTest::newRow("quote") << "<folder>a\"b.xml" << true;
        QTest::newRow("star") << "<folder>a*.xml" << true;
        QTest::newRow("new name") << "<folder>intro.xml" << false;
    }

    void reservedNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, restricted);
        StoreFixture fixture;
        cProject project;
        QVERIFY(project.Load(fixture.projectFile()));
        // Gives the project a chapter file, so the "Chapter1.XML" row has a name to collide with.
        project.InsertChapter(QStringLiteral("T"), QStringLiteral("chapter1"), QStringLiteral("chapter1.xml"));
        name.replace(QStringLiteral("<folder>"), fixture.projectFolder());
        QCOMPARE(project.isFileNameRestricted(name), restricted);
    }
};

// Creates the application and runs every slot of tst_project. The moc include is needed because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(tst_project)
#include "tst_project.moc"
