/*
 * Drives the Edit menu's spelling and thesaurus commands on one editing window, which initTestCase
 * starts once with the fixture dictionaries and every row then reuses. Each test shows a page
 * through EditorPage and queues scripted answers for the dialogs the command opens. It then
 * triggers the menu item and compares the words asked, the page body, the selection and the
 * messages. mainLanguageDecides opens a second window whose project has German as its main
 * language, and afterwards hands the dialogs back to the shared window's script.
 */
#include "common/TestSupport.h"
#include "platform/words/WordTools.h"
#include "support/EditorPage.h"
#include "support/MainWindowFixture.h"
#include "support/WordToolsSupport.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace EditorPage;
using namespace WordToolsSupport;

namespace {

// In the data below, only the whole-page row expects this message; checking a selection ends
// without it.
const QString Finished = QStringLiteral("Spell checking finished!");

void useFixtureDictionaries()
{
    // Sets the Hunspell folder and then the MyThes folder. mainLanguageDecides calls this again to
    // restore them after pointing both at an empty folder.
    WordTools::setFolders({TestSupport::fixture(QStringLiteral("words/hunspell"))},
                          {TestSupport::fixture(QStringLiteral("words/mythes"))});
}

// The sample project's copy with German as its main language and English as
// its other.
void makeGermanMain(const QString &projectFile)
{
    const QByteArray bytes = TestSupport::readAll(projectFile);
    // The project file is read as UTF-16 code units, two bytes each, so an odd trailing byte is
    // dropped.
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
    const QString english = QStringLiteral("<name>English</name><abrev>en</abrev>");
    const QString german = QStringLiteral("<name>German</name><abrev>de</abrev>");
    // The "@" placeholder is needed for the swap: without it, the second replace would make both
    // blocks English.
    text.replace(english, QStringLiteral("@")).replace(german, english).replace(QStringLiteral("@"), german);
    // Proves the swap reached the block inside <main>; if it did not, nothing is written back.
    QVERIFY(text.contains(QStringLiteral("<main>") + german));
    TestSupport::writeAll(projectFile, QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));
}

} // namespace

// The Edit menu's Spelling, Synonyms and Antonyms on Author's editor, in the
// open project's main language, with fixture dictionaries.
class tst_mainwordtools : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        useFixtureDictionaries();
        // The folders must be set before the window starts. m_window points into m_fixture, which
        // owns the window for the whole test case.
        m_window = &m_fixture.startEditing();
        QVERIFY(m_window->ProjectIsOpen());
    }

    // Undoes the folders so later tests in the same process do not see the fixture dictionaries.
    void cleanupTestCase() { WordTools::resetFolders(); }

    void spelling_data()
    {
        QTest::addColumn<QString>("page");
        // Per question: "" skips, "#n" takes suggestion n, else the word typed.
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("messages");
        // Traced: Titel is skipped, "helo" gets the typed "hello", and "wrld" takes suggestion 0,
        // which becomes "world".
        QTest::newRow("whole page") << QStringLiteral("<h1>Titel</h1><p>helo |wrld.</p>")
                                    << QStringList{{}, QStringLiteral("hello"), QStringLiteral("#0")}
                                    << QStringList{QStringLiteral("Titel"), QStringLiteral("helo"), QStringLiteral("wrld")}
                                    << QStringLiteral("<h1>Titel</h1><p>hello world.</p>") << QStringList{Finished};
        // With a selection, only the selected word is asked. The unselected "wrld" stays as it is,
        // and no finished message appears.
        QTest::newRow("selected word and its blank")
            << QStringLiteral("<h1>Titel</h1><p>[helo ]wrld</p>") << QStringList{QStringLiteral("hello")}
            << QStringList{QStringLiteral("helo")} << QStringLiteral("<h1>Titel</h1><p>hello wrld</p>") << QStringList();
    }

    void spelling()
    {
        QFETCH(QStringList, answers);
        QFETCH(QStringList, asked);
        QFETCH(QString, after);
        QFETCH(QStringList, messages);
        QFETCH(QString, page);
        showPage(*m_window, page);
        QList<SpellingQuestion> questions;
        for (const QString &answer : answers)
            m_fixture.script().onForm(answerSpelling(questions, answer));
        QVERIFY(m_fixture.available(QStringLiteral("mnuSpelling")));
        m_fixture.item(QStringLiteral("mnuSpelling"))->trigger();
        QCOMPARE(words(questions), asked);
        QCOMPARE(body(*m_window), after);
        QCOMPARE(m_fixture.script().messages(), messages);
        QCOMPARE(m_fixture.script().unanswered(), QStringList());
        QCOMPARE(selectedText(*m_window), QString());
        // The script belongs to the shared fixture, so it is cleared here; otherwise its messages
        // would carry into the next row.
        m_fixture.script().clear();
    }

    void thesaurus_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("lists");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("selected");
        const QString synonyms = QStringLiteral("(adj) glad|(adj) felicitous / glad|cheerful");
        QTest::newRow("synonym") << QStringLiteral("mnuSynonyms") << QStringLiteral("cheerful") << synonyms
                                 << QStringLiteral("<h1>T</h1><p>a cheerful fox</p>") << QStringLiteral("cheerful");
        QTest::newRow("antonym") << QStringLiteral("mnuAntonyms") << QStringLiteral("unhappy") << QStringLiteral("unhappy")
                                 << QStringLiteral("<h1>T</h1><p>a unhappy fox</p>") << QStringLiteral("unhappy");
        // An empty entry closes the dialog without choosing, so the page keeps "happy" and it
        // stays selected.
        QTest::newRow("closed") << QStringLiteral("mnuSynonyms") << QString() << synonyms
                                << QStringLiteral("<h1>T</h1><p>a happy fox</p>") << QStringLiteral("happy");
    }

    void thesaurus()
    {
        QFETCH(QString, item);
        QFETCH(QString, entry);
        QFETCH(QString, lists);
        QFETCH(QString, after);
        QFETCH(QString, selected);
        showPage(*m_window, QStringLiteral("<h1>T</h1><p>a [happy ]fox</p>"));
        QString shown;
        m_fixture.script().onForm(chooseEntry(shown, entry));
        QVERIFY(m_fixture.available(item));
        m_fixture.item(item)->trigger();
        QCOMPARE(shown, lists);
        QCOMPARE(body(*m_window), after);
        QCOMPARE(selectedText(*m_window), selected);
        QCOMPARE(m_fixture.script().messages(), QStringList());
        m_fixture.script().clear();
    }

    // A project written in German is checked in German, and without German
    // dictionaries each tool says which one is missing.
    void mainLanguageDecides()
    {
        // The shared window is hidden while the second window is in front, and shown again at the
        // end.
        m_fixture.window().hide();
        {
            MainWindowFixture german;
            makeGermanMain(german.projectFile());
            author::frmMain &window = german.startEditing();
            QVERIFY(window.ProjectIsOpen());

            showPage(window, QStringLiteral("<h1>Stra\u00dfe</h1><p>klein gross|</p>"));
            QList<SpellingQuestion> questions;
            // Only "gross" is asked, so the German dictionary accepts "klein" and "Straße". The
            // answer "groß" replaces it.
            german.script().onForm(answerSpelling(questions, QStringLiteral("gro\u00df")));
            german.item(QStringLiteral("mnuSpelling"))->trigger();
            QCOMPARE(words(questions), QStringList{QStringLiteral("gross")});
            QCOMPARE(body(window), QStringLiteral("<h1>Stra\u00dfe</h1><p>klein gro\u00df</p>"));
            german.script().clear();

            QTemporaryDir none;
            // Empty folders leave no dictionary for any of the three commands, so each one reports
            // a missing German dictionary.
            WordTools::setFolders({none.path()}, {none.path()});
            const QString start = QStringLiteral("You don't have installed German dictionary ");
            const QStringList expected{start + QStringLiteral("(Hunspell de_DE)! Spell checking is not available!"),
                                       start + QStringLiteral("(MyThes de_DE)! Synonyms are not available!"),
                                       start + QStringLiteral("(MyThes de_DE)! Antonyms are not available!")};
            showPage(window, QStringLiteral("<h1>Stra\u00dfe</h1><p>[klein] gross</p>"));
            for (const QString &item : {QStringLiteral("mnuSpelling"), QStringLiteral("mnuSynonyms"), QStringLiteral("mnuAntonyms")})
                german.item(item)->trigger();
            // The folders are restored before the checks, so a failed comparison, which returns
            // early, still leaves the dictionaries in place for later tests.
            useFixtureDictionaries();
            QCOMPARE(german.script().messages(), expected);
            for (const ScriptedDialogs::Shown &shown : german.script().shown())
                QCOMPARE(shown.style, int(Dialogs::Exclamation));
            // The failed commands leave the page unchanged apart from the selection markers.
            QCOMPARE(body(window), QStringLiteral("<h1>Stra\u00dfe</h1><p>klein gross</p>"));
        }
        // The second window's scripted dialogs are gone with it.
        setDialogs(&m_fixture.script());
        m_fixture.window().show();
    }

private:
    MainWindowFixture m_fixture;
    author::frmMain *m_window = nullptr;
};

QTEST_MAIN(tst_mainwordtools)
#include "tst_mainwordtools.moc"
