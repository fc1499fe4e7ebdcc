/*
 * Tests the spell-check dialog on its own, and the page-wide check that HtmlSpellCheck runs over
 * the HtmlEditControl held by a shared EditorBench. Each page test loads HTML into the control and
 * queues one scripted answer per dialog it expects, using ScopedScriptedDialogs and
 * answerSpelling. It then runs check() and compares the words asked, the resulting body and the
 * messages shown. The bench is built once in initTestCase and reused by every test, so each test
 * loads its own page before checking.
 */
#include "common/TestSupport.h"
#include "editor/HtmlSpellCheck.h"
#include "editor/frmSpellCheck.h"
#include "editor/frmThesaurus.h"
#include "platform/htmledit/HtmlNode.h"
#include "store/cString.h"
#include "support/WordToolsSupport.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace WordToolsSupport;

namespace {

// The closing message of a whole-page check; a check of a selection shows no message at all, as
// selectedTextIsCheckedAlone expects.
const QString Finished = QStringLiteral("Spell checking finished!");

} // namespace

// The spelling check of the editor page and its dialog.
class tst_spelling : public QObject
{
    Q_OBJECT
private slots:
    // One bench serves every test and is destroyed only in cleanupTestCase, so no test may rely on
    // the page another test left behind.
    void initTestCase() { m_bench = std::make_unique<EditorBench>(); }
    void cleanupTestCase() { m_bench.reset(); }

    void dialogAnswers()
    {
        // Message boxes are scripted, so the empty-replacement warning is recorded instead of
        // blocking the test in a modal box.
        ScopedScriptedDialogs script;
        // The cString carries the word in and the choice out: FixedWord copies "helo" into txtNew
        // and leaves the cString empty until the dialog accepts a word.
        cString answer;
        answer.setTextString(QStringLiteral("helo"));
        frmSpellCheck form;
        form.FixedWord(answer);
        // The style sheet gives anchors a background, and the misspelt word wrapped in <a> is
        // expected to show that colour in dPara.
        form.HTMLText(QStringLiteral("<html><head><style type=\"text/css\">a {background-color: #ADD0FC}</style></head>"
                                     "<body><p>say <a>helo</a> now</p></body></html>"));
        form.AddSugestion(QStringLiteral("hello"));
        form.AddSugestion(QStringLiteral("help"));
        form.show();
        auto *word = form.findChild<QLineEdit *>(QStringLiteral("txtNew"));
        auto *list = form.findChild<QListWidget *>(QStringLiteral("lstSugest"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Spell Checking"));
        QCOMPARE(word->text(), QStringLiteral("helo"));
        QCOMPARE(answer.TextString(), QString());
        // Focus reaches txtNew only after the window is shown, so WAIT_VERIFY polls up to
        // TestSupport::WaitLimit instead of testing once.
        WAIT_VERIFY(word->hasFocus(), TestSupport::WaitLimit);

        QTextCursor marked = form.findChild<QTextEdit *>(QStringLiteral("dPara"))->document()->find(QStringLiteral("helo"));
        QCOMPARE(marked.charFormat().background().color(), QColor(QStringLiteral("#ADD0FC")));

        // With txtNew empty, Replace refuses with an exclamation box and the dialog stays open
        // with nothing written.
        word->clear();
        form.findChild<QPushButton *>(QStringLiteral("cmdReplace"))->click();
        QCOMPARE(script.messages(), QStringList{QStringLiteral("Can not replace with empty string!")});
        QCOMPARE(script.shown().first().style, int(Dialogs::Exclamation));
        QVERIFY(form.isVisible());

        // A single click only copies the suggestion into txtNew; the double click on row 0 accepts
        // "hello", closes the dialog and writes it to the cString.
        emit list->itemClicked(list->item(1));
        QCOMPARE(word->text(), QStringLiteral("help"));
        QVERIFY(form.isVisible());
        emit list->itemDoubleClicked(list->item(0));
        QVERIFY(!form.isVisible());
        QCOMPARE(answer.TextString(), QStringLiteral("hello"));
    }

    void dialogStopSkipAndCloseBox_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("answer");
        // Stop writes this marker into the cString. Skip and the frame's close box both leave it
        // empty, so closing the window counts as skipping.
        QTest::newRow("stop") << "cmdStop" << "STOP_SPELL_CHECKING_IMMEDIATELY";
        QTest::newRow("skip") << "cmdSkip" << "";
        QTest::newRow("close box") << "" << "";
    }
    void dialogStopSkipAndCloseBox()
    {
        QFETCH(QString, button);
        QFETCH(QString, answer);
        cString box;
        box.setTextString(QStringLiteral("helo"));
        frmSpellCheck form;
        form.FixedWord(box);
        form.show();
        if (button.isEmpty())
            form.close();
        else
            form.findChild<QPushButton *>(button)->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(box.TextString(), answer);
    }

    // Over the main window, a third of the size difference in from its edges.
    void dialogsSitOverTheirOwner_data()
    {
        QTest::addColumn<int>("form");
        // Row value 0 makes the test build frmSpellCheck; the other rows pass their value to
        // frmThesaurus as a WordTool.
        QTest::newRow("spelling") << 0;
        QTest::newRow("synonyms") << int(WordTool::Synonyms);
        QTest::newRow("antonyms") << int(WordTool::Antonyms);
    }
    void dialogsSitOverTheirOwner()
    {
        QFETCH(int, form);
        QWidget owner;
        owner.setGeometry(100, 50, 1000, 700);
        owner.show();
        std::unique_ptr<QDialog> dialog;
        if (form == 0)
            dialog = std::make_unique<frmSpellCheck>(&owner);
        else
            dialog = std::make_unique<frmThesaurus>(WordTool(form), &owner);
        dialog->show();
        const QRect outer = owner.frameGeometry();
        const QSize size = dialog->frameGeometry().size();
        // Worked example: with an outer frame of 1000 x 700 at (100, 50) and a 400 x 300 dialog,
        // the expected corner is (100 + 600/3, 50 + round(400/3)) = (300, 183).
        QCOMPARE(dialog->frameGeometry().topLeft(),
                 QPoint(outer.left() + qRound((outer.width() - size.width()) / 3.0),
                        outer.top() + qRound((outer.height() - size.height()) / 3.0)));
    }

    void skippingAllLeavesThePage()
    {
        // Three words are misspelt, the capitalised heading word and the bold word included, and
        // each is expected to be asked in page order.
        load(control(), QStringLiteral("<h1>Titel</h1><p>Helo <b>wrld</b>, this is text.</p>"));
        const QString before = body(control());
        ScopedScriptedDialogs script;
        QList<SpellingQuestion> asked;
        // Each onForm queues one answer for the next dialog shown; an empty answer skips the word.
        script.onForm(answerSpelling(asked, {})).onForm(answerSpelling(asked, {})).onForm(answerSpelling(asked, {}));
        check();
        QCOMPARE(words(asked), QStringList({QStringLiteral("Titel"), QStringLiteral("Helo"), QStringLiteral("wrld")}));
        // The first suggestion for "Helo" keeps the capital of the word on the page.
        QCOMPARE(asked.at(1).suggestions.value(0), QStringLiteral("Hello"));
        QCOMPARE(body(control()), before);
        QCOMPARE(script.messages(), QStringList{Finished});
        QCOMPARE(script.shown().last().style, int(Dialogs::Exclamation));
        // After a whole-page check the control is left with no selection.
        QCOMPARE(selectedText(control()), QString());
    }

    void correctPageOnlyFinishes()
    {
        load(control(), QStringLiteral("<p>hello world</p>"));
        ScopedScriptedDialogs script;
        check();
        QCOMPARE(script.messages(), QStringList{Finished});
        // On a page with no misspelt word, the Finished message is the only dialog shown.
        QCOMPARE(script.shown().size(), 1);
    }

    void replacementsKeepSpacingAndPunctuation_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("result");
        // Replacing a word must not collapse the double blanks around it.
        QTest::newRow("two blanks") << "<p>a  helo  world</p>" << QStringList{u"hello"_s} << QStringList{u"helo"_s}
                                    << "<p>a  hello  world</p>";
        // The "#0" answer is expected to put in "world", the first suggestion that
        // selectedTextIsCheckedAlone sees offered for "wrld"; the brackets, comma and full stop
        // must stay in place.
        QTest::newRow("punctuation") << "<p>(helo), the wrld.</p>" << QStringList{u"hello"_s, u"#0"_s}
                                     << QStringList{u"helo"_s, u"wrld"_s} << "<p>(hello), the world.</p>";
        // The empty first answer skips "helo", so only "brwn" changes.
        QTest::newRow("only the replaced word") << "<p>helo brwn fox</p>" << QStringList{u""_s, u"brown"_s}
                                                << QStringList{u"helo"_s, u"brwn"_s} << "<p>helo brown fox</p>";
    }
    void replacementsKeepSpacingAndPunctuation()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, asked);
        QFETCH(QString, result);
        load(control(), page);
        ScopedScriptedDialogs script;
        QList<SpellingQuestion> questions;
        for (const QString &answer : answers)
            script.onForm(answerSpelling(questions, answer));
        check();
        QCOMPARE(words(questions), asked);
        QCOMPARE(body(control()), result);
        QCOMPARE(script.messages(), QStringList{Finished});
    }

    // A word next to "<" or "&" shows in the dialog as the page has it.
    void pageShowsTheTextAsWritten()
    {
        // The page holds escaped "<", ">" and "&". The dialog shows them as characters, and after
        // the replacement they are written back escaped.
        load(control(), QStringLiteral("<p>&lt;helo&gt; &amp;wrld &lt;b&gt;</p>"));
        ScopedScriptedDialogs script;
        QList<SpellingQuestion> asked;
        script.onForm(answerSpelling(asked, {})).onForm(answerSpelling(asked, QStringLiteral("world")));
        check();
        QCOMPARE(words(asked), QStringList({QStringLiteral("helo"), QStringLiteral("wrld")}));
        QCOMPARE(asked.at(0).page, QStringLiteral("<helo> &wrld <b>"));
        QCOMPARE(body(control()), QStringLiteral("<p>&lt;helo&gt; &amp;world &lt;b&gt;</p>"));
    }

    // The element after two merged text nodes is still checked, and the
    // texts end up as one node.
    void adjacentTextsAreCheckedAsOne()
    {
        load(control(), QStringLiteral("<p>helo<b>brwn</b></p><p>fox</p>"));
        HtmlDocument &page = control().document();
        HtmlNode *paragraph = page.body()->firstChild();
        // After both inserts the paragraph holds "helo", " wrld", " quick" and the <b> element, so
        // four children are checked for.
        paragraph->insertBefore(page.createTextNode(QStringLiteral(" wrld")), paragraph->childAt(1));
        paragraph->insertBefore(page.createTextNode(QStringLiteral(" quick")), paragraph->childAt(2));
        QCOMPARE(control().document().body()->firstChild()->childCount(), 4);
        ScopedScriptedDialogs script;
        QList<SpellingQuestion> asked;
        script.onForm(answerSpelling(asked, QStringLiteral("hello")))
            .onForm(answerSpelling(asked, QStringLiteral("world")))
            .onForm(answerSpelling(asked, QStringLiteral("brown")));
        check();
        QCOMPARE(words(asked), QStringList({QStringLiteral("helo"), QStringLiteral("wrld"), QStringLiteral("brwn")}));
        // The second question already shows the first replacement inside the merged text.
        QCOMPARE(asked.at(1).page, QStringLiteral("hello wrld quick"));
        QCOMPARE(body(control()), QStringLiteral("<p>hello world quick<b>brown</b></p><p>fox</p>"));
        // Only the merged text and <b> remain; the fox paragraph was not asked because "fox" is
        // spelt correctly.
        QCOMPARE(control().document().body()->firstChild()->childCount(), 2);
        QCOMPARE(script.messages(), QStringList{Finished});
    }

    // Replacements made in a text before the writer stops in it are kept.
    void stopKeepsEarlierReplacements()
    {
        load(control(), QStringLiteral("<p>helo wrld brwn</p><p>helo</p>"));
        ScopedScriptedDialogs script;
        QList<SpellingQuestion> asked;
        // "STOP" on "wrld" ends the whole check, so the third answer is never used and neither
        // "brwn" nor the second paragraph's "helo" is asked. The Finished message is still shown.
        script.onForm(answerSpelling(asked, QStringLiteral("hello")))
            .onForm(answerSpelling(asked, QStringLiteral("STOP")))
            .onForm(answerSpelling(asked, {}));
        check();
        QCOMPARE(words(asked), QStringList({QStringLiteral("helo"), QStringLiteral("wrld")}));
        QCOMPARE(body(control()), QStringLiteral("<p>hello wrld brwn</p><p>helo</p>"));
        QCOMPARE(script.messages(), QStringList{Finished});
    }

    // Titles, anchors and captions are text like any other; the text of a
    // link, local or web, is passed over.
    void everyTextButLinksIsChecked()
    {
        load(control(), QStringLiteral("<h1>titel</h1><p>a <a href=\"topic2\" target=\"local\">link to topic2</a> "
                                        "<a href=\"https://example.org/\" target=\"web\">webb lnk</a> "
                                        "<a name=\"anchor1\" class=\"anchor\">anchr</a></p>"
                                        "<p title=\"image\"><img src=\"none.png\"><br>captn</p>"
                                        "<table><tbody><tr><td><p>cel <a href=\"topic3\" target=\"local\">link to topic3</a></p></td></tr></tbody></table>"));
        const QString before = body(control());
        ScopedScriptedDialogs script;
        QList<SpellingQuestion> asked;
        // One skip answer is queued for each of the four words expected; nothing inside a link, in
        // the table cell included, is asked.
        for (int count = 0; count < 4; ++count)
            script.onForm(answerSpelling(asked, {}));
        check();
        QCOMPARE(words(asked), QStringList({QStringLiteral("titel"), QStringLiteral("anchr"), QStringLiteral("captn"),
                                            QStringLiteral("cel")}));
        QCOMPARE(body(control()), before);
        QCOMPARE(script.messages(), QStringList{Finished});
    }

    void selectedTextIsCheckedAlone_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QStringList>("suggestions");
        QTest::addColumn<QString>("result");
        const QStringList hello{u"hello"_s};
        // Offsets run over the text "a helo wrld.": 2 to 7 is "helo " with its blank, 2 to 12 is
        // "helo wrld", 7 to 12 is "wrld" and 0 to 2 is "a ".
        QTest::newRow("a word and its blank") << 2 << 7 << "hello" << "helo" << hello << "<p>a hello wrld.</p>";
        QTest::newRow("stop") << 2 << 7 << "STOP" << "helo" << hello << "<p>a helo wrld.</p>";
        // Several selected words are asked as one item without suggestions, and the answer
        // replaces the whole selection.
        QTest::newRow("several words as one") << 2 << 12 << "hello world" << "helo wrld" << QStringList()
                                              << "<p>a hello world.</p>";
        QTest::newRow("punctuation kept") << 7 << 12 << "world" << "wrld" << QStringList{u"world"_s}
                                          << "<p>a helo world.</p>";
        // "a " is spelt correctly, so no dialog appears and the page stays as it was.
        QTest::newRow("spelt correctly") << 0 << 2 << "" << "" << QStringList() << "<p>a helo wrld.</p>";
    }
    void selectedTextIsCheckedAlone()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, answer);
        QFETCH(QString, asked);
        QFETCH(QStringList, suggestions);
        QFETCH(QString, result);
        load(control(), QStringLiteral("<p>a helo wrld.</p>"));
        select(control(), control().document().body()->firstChild()->firstChild(), from, to);
        ScopedScriptedDialogs script;
        QList<SpellingQuestion> questions;
        script.onForm(answerSpelling(questions, answer));
        check();
        QCOMPARE(words(questions), asked.isEmpty() ? QStringList() : QStringList{asked});
        if (!questions.isEmpty()) {
            // Only the leading suggestions are compared, so extra ones further down the list do
            // not fail the test.
            QCOMPARE(questions.first().suggestions.mid(0, suggestions.size()), suggestions);
            QCOMPARE(questions.first().suggestions.isEmpty(), suggestions.isEmpty());
        }
        QCOMPARE(body(control()), result);
        QVERIFY(script.messages().isEmpty());
        // A selection check ends with the selection removed.
        QCOMPARE(control().selection().type(), QStringLiteral("None"));
    }

    void languageWithoutDictionary_data()
    {
        QTest::addColumn<QString>("abbrev");
        QTest::addColumn<bool>("damagedList");
        QTest::addColumn<QStringList>("messages");
        // The missing-dictionary message uses the display name passed to SpellCheck together with
        // the Hunspell code built from it.
        QTest::newRow("no dictionary")
            << "fr" << false
            << QStringList{u"You don't have installed French dictionary (Hunspell fr_FR)! Spell checking is not available!"_s};
        QTest::newRow("code not a number") << "xx" << false << QStringList{u"Spell checking is not available!"_s};
        // With the languages file cut to an unclosed "<langs>", two messages follow; the second
        // names the display name passed in, even though the code passed is "en".
        QTest::newRow("damaged list")
            << "en" << true
            << QStringList{u"File with available languages is damaged!"_s,
                           u"You don't have installed French dictionary! Spell checking is not available!"_s};
    }
    void languageWithoutDictionary()
    {
        QFETCH(QString, abbrev);
        QFETCH(bool, damagedList);
        QFETCH(QStringList, messages);
        // The file's bytes are saved so they can be written back after the damaged-list row.
        const QByteArray list = TestSupport::readAll(m_bench->languages.langsFile());
        if (damagedList)
            QVERIFY(TestSupport::writeAll(m_bench->languages.langsFile(), "<langs>"));
        load(control(), QStringLiteral("<p>helo</p>"));
        ScopedScriptedDialogs script;
        HtmlSpellCheck(control(), nullptr).SpellCheck(abbrev, QStringLiteral("French"));
        // The file is restored before any QCOMPARE, because a failing comparison returns at once
        // and would otherwise leave the damaged file for later tests.
        TestSupport::writeAll(m_bench->languages.langsFile(), list);
        QCOMPARE(script.messages(), messages);
        for (const ScriptedDialogs::Shown &shown : script.shown())
            QCOMPARE(shown.style, int(Dialogs::Exclamation));
        // In every row the page is left untouched.
        QCOMPARE(body(control()), QStringLiteral("<p>helo</p>"));
    }

private:
    // Page tests all check in English; a fresh HtmlSpellCheck is built on each call and dropped
    // once SpellCheck returns.
    void check() { HtmlSpellCheck(control(), nullptr).SpellCheck(QStringLiteral("en"), QStringLiteral("English")); }

    HtmlEditControl &control() { return m_bench->control; }

    std::unique_ptr<EditorBench> m_bench;
};

QTEST_MAIN(tst_spelling)
#include "tst_spelling.moc"
