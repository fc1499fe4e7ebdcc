/*
 * Points WordTools at fixture Hunspell and MyThes folders before every test and at its default
 * folders after the last one. It then asks for spelling dictionaries and thesauri by language
 * code. ActiveSpellingDictionary and ActiveThesaurus return null for a language with nothing in
 * the folders. synonymInfo gives thesaurus answers as numbered meanings with their synonyms, plus
 * the antonyms of all meanings. The last test resets to the default folders and needs English
 * files there.
 */
#include "common/TestSupport.h"
#include "platform/words/SpellingDictionary.h"
#include "platform/words/Thesaurus.h"
#include "platform/words/WordTools.h"

#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int English = 1033;
constexpr int German = 1031;
constexpr int French = 1036;

// The first list holds spelling folders, the second thesaurus folders.
void useFixtureDictionaries()
{
    WordTools::setFolders({TestSupport::fixture(QStringLiteral("words/hunspell"))},
                          {TestSupport::fixture(QStringLiteral("words/mythes"))});
}

} // namespace

// Spelling and thesaurus answers from Hunspell and MyThes dictionaries.
class tst_wordtools : public QObject
{
    Q_OBJECT
private slots:
    // init runs before each test and each data row, so a test that changes the folders leaves the
    // next one unaffected.
    void init() { useFixtureDictionaries(); }
    void cleanupTestCase() { WordTools::resetFolders(); }

    void everyLanguageOfTheListHasADictionaryName()
    {
        // Every code in each wordcode element of the language list must map to a dictionary name.
        // One element can hold several codes, separated by semicolons.
        const QString list = QString::fromUtf8(TestSupport::readAll(QStringLiteral(VELLUMOR_SOURCE_DIR "/data/langs.xml")));
        const QRegularExpression code(QStringLiteral("<wordcode>([^<]*)</wordcode>"));
        int count = 0;
        for (const QRegularExpressionMatch &match : code.globalMatch(list)) {
            for (const QString &id : match.captured(1).split(QLatin1Char(';'))) {
                QVERIFY2(!WordTools::dictionaryName(id.toInt()).isEmpty(), qPrintable(id));
                ++count;
            }
        }
        // The list holds twenty codes in all, so a code dropped from it fails here.
        QCOMPARE(count, 20);
        QCOMPARE(WordTools::dictionaryName(English), QStringLiteral("en_US"));
        QCOMPARE(WordTools::dictionaryName(German), QStringLiteral("de_DE"));
        QCOMPARE(WordTools::dictionaryName(9999), QString());
    }

    void dictionariesAreFoundAndKept()
    {
        SpellingDictionary *english = WordTools::ActiveSpellingDictionary(English);
        QVERIFY(english);
        // A second call returns the same object, so the dictionary is loaded once and kept.
        QCOMPARE(WordTools::ActiveSpellingDictionary(English), english);
        QVERIFY(WordTools::ActiveThesaurus(English));                   // th_en_US_v2
        QVERIFY(WordTools::ActiveThesaurus(German));                    // th_de_DE
        QVERIFY(!WordTools::ActiveSpellingDictionary(French));
        QVERIFY(!WordTools::ActiveThesaurus(French));
        QVERIFY(!WordTools::ActiveSpellingDictionary(9999));
        // After the folders change, the English dictionary found above is no longer returned.
        WordTools::setFolders({QDir::tempPath() + QStringLiteral("/no-such-folder")}, {});
        QVERIFY(!WordTools::ActiveSpellingDictionary(English));
        QVERIFY(!WordTools::ActiveThesaurus(English));
    }

    void spelling_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("correct");
        QTest::addColumn<QString>("firstSuggestion");
        QTest::newRow("known") << English << "hello" << true << "";
        QTest::newRow("affixed") << English << "walked" << true << "";
        QTest::newRow("capitalised") << English << "Hello" << true << "";
        QTest::newRow("misspelt") << English << "helo" << false << "hello";
        // The German words carry ö and ß, which must reach the dictionary in its own encoding to
        // be checked and suggested.
        QTest::newRow("Latin-1 known") << German << QStringLiteral("Gr\u00f6\u00dfe") << true << "";
        QTest::newRow("Latin-1 misspelt") << German << QStringLiteral("Gr\u00f6sse") << false << QStringLiteral("Gr\u00f6\u00dfe");
        // ř lies outside Latin-1, so the word counts as wrong and gets no suggestions.
        QTest::newRow("outside Latin-1") << German << QStringLiteral("Gr\u0159\u00dfe") << false << "";
    }
    void spelling()
    {
        QFETCH(int, language);
        QFETCH(QString, word);
        QFETCH(bool, correct);
        QFETCH(QString, firstSuggestion);
        const SpellingDictionary *dictionary = WordTools::ActiveSpellingDictionary(language);
        QVERIFY(dictionary);
        QCOMPARE(dictionary->CheckSpelling(word), correct);
        const QStringList suggestions = dictionary->GetSpellingSuggestions(word);
        // An empty firstSuggestion leaves a correct word's suggestions unchecked and requires none
        // for a wrong word. value(0) yields an empty string on an empty list, so a missing
        // suggestion fails the comparison instead of indexing out of range.
        if (!firstSuggestion.isEmpty())
            QCOMPARE(suggestions.value(0), firstSuggestion);
        else if (!correct)
            QVERIFY(suggestions.isEmpty());
    }

    void meaningsSynonymsAndAntonyms()
    {
        const SynonymInfo happy = WordTools::synonymInfo(QStringLiteral("happy"), English);
        QCOMPARE(happy.MeaningCount(), 2);
        QCOMPARE(happy.MeaningList(), QStringList({QStringLiteral("(adj) glad"), QStringLiteral("(adj) felicitous")}));
        // Meanings are numbered from 1 in MeaningList's order. A number past the last meaning
        // gives an empty list.
        QCOMPARE(happy.SynonymList(1), QStringList({QStringLiteral("glad"), QStringLiteral("cheerful")}));
        QCOMPARE(happy.SynonymList(2), QStringList({QStringLiteral("felicitous"), QStringLiteral("fortunate")}));
        QCOMPARE(happy.SynonymList(3), QStringList());
        QCOMPARE(happy.AntonymList(), QStringList({QStringLiteral("unhappy")}));
        // Antonyms of all meanings, each once.
        const SynonymInfo good = WordTools::synonymInfo(QStringLiteral("good"), English);
        QCOMPARE(good.AntonymList(), QStringList({QStringLiteral("bad"), QStringLiteral("evil")}));
        QCOMPARE(good.SynonymList(2), QStringList({QStringLiteral("benefit"), QStringLiteral("welfare")}));
    }

    void wordsNotInTheThesaurus_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("meanings");
        QTest::newRow("unknown") << English << "fox" << QStringList();
        QTest::newRow("empty") << English << "" << QStringList();
        // walked has no entry of its own and is looked up through its stem, just as Happy is
        // looked up through happy.
        QTest::newRow("through its stem") << English << "walked" << QStringList{u"(verb) stroll"_s};
        QTest::newRow("capitalised, through its stem") << English << "Happy" << QStringList{u"(adj) glad"_s, u"(adj) felicitous"_s};
        QTest::newRow("no thesaurus") << French << "happy" << QStringList();
    }
    void wordsNotInTheThesaurus()
    {
        QFETCH(int, language);
        QFETCH(QString, word);
        QFETCH(QStringList, meanings);
        const SynonymInfo info = WordTools::synonymInfo(word, language);
        QCOMPARE(info.MeaningList(), meanings);
        // MeaningCount must agree with the list, and is zero for a word with no meanings.
        QCOMPARE(info.MeaningCount(), meanings.size());
        if (meanings.isEmpty())
            QCOMPARE(info.AntonymList(), QStringList());
    }

    void nonAsciiWordInLatin1Thesaurus()
    {
        // A word containing ß is found in the German fixture thesaurus, and its meanings, synonyms
        // and antonyms come back decoded.
        const SynonymInfo info = WordTools::synonymInfo(QStringLiteral("gro\u00df"), German);
        QCOMPARE(info.MeaningList(), QStringList({QStringLiteral("(Adjektiv) riesig")}));
        QCOMPARE(info.SynonymList(1), QStringList({QStringLiteral("riesig"), QStringLiteral("weit")}));
        QCOMPARE(info.AntonymList(), QStringList({QStringLiteral("klein")}));
    }

    // The dictionaries the install script puts on the system.
    void systemEnglishDictionaries()
    {
        // Switches back to the default folders, which must hold English spelling and thesaurus
        // files.
        WordTools::resetFolders();
        const SpellingDictionary *spelling = WordTools::ActiveSpellingDictionary(English);
        QVERIFY(spelling);
        QVERIFY(spelling->CheckSpelling(QStringLiteral("color")));
        QVERIFY(spelling->GetSpellingSuggestions(QStringLiteral("colr")).contains(QStringLiteral("color")));
        const SynonymInfo happy = WordTools::synonymInfo(QStringLiteral("happy"), English);
        QVERIFY(happy.MeaningCount() > 0);
        QVERIFY(happy.AntonymList().contains(QStringLiteral("unhappy")));
        // Synonyms must be bare words: they carry no parenthesised label like the meanings do, and
        // they do not include the antonym.
        for (int meaning = 1; meaning <= happy.MeaningCount(); ++meaning) {
            for (const QString &synonym : happy.SynonymList(meaning))
                QVERIFY2(!synonym.contains(QLatin1Char('(')) && synonym != QStringLiteral("unhappy"), qPrintable(synonym));
        }
    }
};

QTEST_GUILESS_MAIN(tst_wordtools)
#include "tst_wordtools.moc"
