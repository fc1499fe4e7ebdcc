/*
 * Tests how a language's word-processor codes are read from langs.xml in the program folder, and
 * how a word tool picks the first code that has a dictionary. Before any test runs, the program
 * folder is pointed at a temporary directory through an environment variable and the dictionary
 * folders at fixtures. Each codesOfTheLanguage row rewrites or removes langs.xml there. A
 * scripted-dialog scope in every test collects the message boxes, so the expected warnings are
 * compared as text.
 */
#include "common/TestSupport.h"
#include "editor/mWordTools.h"
#include "platform/error/VellumorError.h"
#include "common/ScriptedDialogs.h"
#include "platform/words/WordTools.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The one warning that every unreadable or invalid list must raise, whatever the fault.
const QString Damaged = QStringLiteral("File with available languages is damaged!");

QByteArray langs(const QByteArray &entries)
{
    // Wraps entries in the declaration and root the list needs; rows testing a bad root or
    // document type build their bytes by hand instead.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><langs>" + entries + "</langs>";
}

} // namespace

// The word-processor language codes of a language, and the language a word
// tool works in.
class tst_wordlanguage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        // Set before any lookup, so that langs.xml is read from the temporary folder that
        // codesOfTheLanguage writes to.
        qputenv("VELLUMOR_PROGRAM_DIR", m_folder.path().toLocal8Bit());
        // The first list serves spelling, the second synonyms and antonyms, as the expected
        // messages show.
        WordTools::setFolders({TestSupport::fixture(QStringLiteral("words/hunspell"))},
                              {TestSupport::fixture(QStringLiteral("words/mythes"))});
    }
    void cleanupTestCase() { WordTools::resetFolders(); }

    void codesOfTheLanguage_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QString>("abbrev");
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QStringList>("messages");
        const QByteArray english = "<lang><name>English</name><abbrev>en</abbrev><wordcode>1033</wordcode></lang>";
        // A non-matching entry before the match is skipped. Codes come back as stored, so a
        // semicolon list such as 2057;1033 is returned whole.
        QTest::newRow("one code") << langs("<lang><name>German</name><abbrev>de</abbrev><wordcode>1031</wordcode></lang>" + english)
                                  << "en" << "1033" << QStringList();
        QTest::newRow("several codes")
            << langs("<lang><name>English</name><abbrev>en</abbrev><wordcode>2057;1033</wordcode></lang>") << "en"
            << "2057;1033" << QStringList();
        // A missing abbreviation, or one differing only in case, gives an empty string with no
        // message, unlike a damaged file.
        QTest::newRow("no entry") << langs(english) << "de" << "" << QStringList();
        QTest::newRow("abbreviation matched exactly") << langs(english) << "EN" << "" << QStringList();
        QTest::newRow("no wordcode") << langs("<lang><name>English</name><abbrev>en</abbrev></lang>") << "en" << ""
                                     << QStringList();
        // An entry with an empty wordcode is passed over for a later entry with the same
        // abbreviation.
        QTest::newRow("first entry with codes")
            << langs("<lang><abbrev>en</abbrev><wordcode></wordcode></lang>" + english) << "en" << "1033" << QStringList();
        QTest::newRow("elements by local name")
            << QByteArray("<l:langs xmlns:l=\"urn:langs\"><l:x><l:abbrev>en</l:abbrev><l:wordcode>1033</l:wordcode></l:x></l:langs>")
            << "en" << "1033" << QStringList();
        // An absent file, malformed XML, a wrong root, or content invalid against its own document
        // type all give an empty result and the Damaged warning.
        QTest::newRow("missing") << QByteArray() << "en" << "" << QStringList{Damaged};
        QTest::newRow("not well-formed") << QByteArray("<langs><lang>") << "en" << "" << QStringList{Damaged};
        QTest::newRow("other root") << QByteArray("<languages>" + english + "</languages>") << "en" << ""
                                    << QStringList{Damaged};
        QTest::newRow("invalid against its document type")
            << QByteArray("<!DOCTYPE langs [<!ELEMENT langs EMPTY>]><langs>" + english + "</langs>") << "en" << ""
            << QStringList{Damaged};
    }
    void codesOfTheLanguage()
    {
        QFETCH(QByteArray, list);
        QFETCH(QString, abbrev);
        QFETCH(QString, codes);
        QFETCH(QStringList, messages);
        const QString path = m_folder.filePath(QStringLiteral("langs.xml"));
        // Removes the previous row's file, since the missing row relies on there being no file.
        QFile::remove(path);
        if (!list.isEmpty())
            QVERIFY(TestSupport::writeAll(path, list));
        ScopedScriptedDialogs script;
        QCOMPARE(mWordTools::GetWordLanguageCodes(abbrev), codes);
        QCOMPARE(script.messages(), messages);
        for (const ScriptedDialogs::Shown &shown : script.shown())
            QCOMPARE(shown.style, int(Dialogs::Exclamation));
    }

    void languageOfATool_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QString>("codes");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("message");
        const int spelling = int(WordTool::Spelling);
        const int synonyms = int(WordTool::Synonyms);
        const int antonyms = int(WordTool::Antonyms);
        QTest::newRow("spelling") << spelling << "1033" << 1033 << "";
        // Codes are tried left to right. 1036 has no dictionary in the fixtures, so 1036;1031
        // returns 1031.
        QTest::newRow("a code without dictionary first") << spelling << "1036;1031" << 1031 << "";
        QTest::newRow("the first that has one") << synonyms << "1033;1031" << 1033 << "";
        // Once a code is found the rest are not read, so a non-numeric code after it is harmless;
        // placed before a found code, it throws (see codeThatIsNotANumberFails).
        QTest::newRow("a code not a number after a found one") << spelling << "1033;x" << 1033 << "";
        // When nothing is found, the result is 0 and one warning names the language passed in. The
        // bracketed dictionary appears only when some code maps to one: 9999;1036 names fr_FR,
        // while 9999 alone gives no brackets.
        QTest::newRow("spelling dictionary missing")
            << spelling << "1036" << 0
            << "You don't have installed French dictionary (Hunspell fr_FR)! Spell checking is not available!";
        QTest::newRow("synonyms missing")
            << synonyms << "1036" << 0
            << "You don't have installed French dictionary (MyThes fr_FR)! Synonyms are not available!";
        QTest::newRow("antonyms missing")
            << antonyms << "9999;1036" << 0
            << "You don't have installed French dictionary (MyThes fr_FR)! Antonyms are not available!";
        QTest::newRow("no codes") << spelling << "" << 0
                                  << "You don't have installed French dictionary! Spell checking is not available!";
        QTest::newRow("codes no table knows") << antonyms << "9999" << 0
                                              << "You don't have installed French dictionary! Antonyms are not available!";
    }
    void languageOfATool()
    {
        QFETCH(int, tool);
        QFETCH(QString, codes);
        QFETCH(int, language);
        QFETCH(QString, message);
        ScopedScriptedDialogs script;
        // The language name in every message is this third argument; it is not derived from the
        // codes.
        QCOMPARE(mWordTools::FindWordLanguage(WordTool(tool), codes, QStringLiteral("French")), language);
        QCOMPARE(script.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    void codeThatIsNotANumberFails()
    {
        ScopedScriptedDialogs script;
        // A non-numeric code reached before any dictionary is found throws VellumorError and shows
        // nothing by itself.
        QVERIFY_THROWS_EXCEPTION(VellumorError,
                                 mWordTools::FindWordLanguage(WordTool::Spelling, QStringLiteral("1036;x;1033"), {}));
        QVERIFY(script.messages().isEmpty());
        // Guarded runs the call for the given tool and turns the thrown error into that tool's
        // unavailable warning; "en" is not a number, so the inner call throws.
        mWordTools::Guarded(WordTool::Synonyms,
                            [] { mWordTools::FindWordLanguage(WordTool::Synonyms, QStringLiteral("en"), {}); });
        QCOMPARE(script.messages(), QStringList{QStringLiteral("Synonyms are not available!")});
        QCOMPARE(script.shown().first().style, int(Dialogs::Exclamation));
    }

private:
    // Serves as the program folder for the whole class.
    QTemporaryDir m_folder;
};

QTEST_MAIN(tst_wordlanguage)
#include "tst_wordlanguage.moc"
