/*
 * Runs the spell checker and the synonym and antonym lookups of BoxWordTools over the target boxes
 * of a test view, using the fixture dictionaries and scripted answers. Each test builds box pairs
 * with the same text on both sides, queues one callback per expected question through
 * answerSpelling or chooseEntry, and runs the tool. It then compares the marked texts, the
 * questions asked and the messages shown. SpellCheck with a null box walks every word of all boxes
 * and ends with the finished message; given a box, it checks only that box's selection and shows
 * no message.
 */
#include "Translator/BoxWordTools.h"
#include "Translator/TextBox.h"
#include "support/BilingualSupport.h"
#include "support/WordToolsSupport.h"

#include <QtTest>

using namespace BilingualSupport;
using namespace WordToolsSupport;

namespace {

// Message expected once a word-by-word check over all boxes ends, including one stopped early.
const QString Finished = QStringLiteral("Spell checking finished!");

// MarkedText keeps format marks such as <BOLD_mark>, so a correction that dropped its word's
// format would show here.
QStringList markedTexts(const QList<TextBox *> &boxes)
{
    QStringList texts;
    for (const TextBox *box : boxes)
        texts << box->MarkedText();
    return texts;
}

} // namespace

// Spelling, synonyms and antonyms on the target boxes, with fixture dictionaries.
class tst_boxwordtools : public QObject
{
    Q_OBJECT

    std::unique_ptr<Languages> m_languages;

    // Target boxes of a fresh view showing the marked texts.
    static QList<TextBox *> boxes(ViewBench &bench, const QStringList &texts)
    {
        // Each text goes to both sides of a pair; the tools are handed only the targets.
        for (const QString &text : texts)
            bench.view->AddBoxPair(text, text, QString(), QString());
        return bench.view->TargetBoxes();
    }

private slots:
    // One Languages object is made before the first test and destroyed after the last, so every
    // test runs with it in place.
    void initTestCase() { m_languages = std::make_unique<Languages>(); }
    void cleanupTestCase() { m_languages.reset(); }

    void wholeView()
    {
        ViewBench bench;
        const QList<TextBox *> targets =
            boxes(bench, {QStringLiteral("the <BOLD_mark>qiuck</BOLD_mark> (brwn) fox"),
                          QStringLiteral("the <ILINK_mark>internal link</ILINK_mark> and <LINK_mark>lnk</LINK_mark> text"),
                          QStringLiteral("hello wrld")});
        ScopedScriptedDialogs script;
        QList<SpellingQuestion> asked;
        // One answer per question, in order: three corrections, then an empty answer that leaves
        // wrld as it is, as the expected texts show.
        script.onForm(answerSpelling(asked, QStringLiteral("quick")))
            .onForm(answerSpelling(asked, QStringLiteral("brown")))
            .onForm(answerSpelling(asked, QStringLiteral("link")))
            .onForm(answerSpelling(asked, QString()));
        translator::BoxWordTools(QStringLiteral("en"), QStringLiteral("English"), &bench.window).SpellCheck(targets, nullptr);
        // Words are checked without their punctuation; a correction keeps its
        // word's format; the internal link is not checked.
        QCOMPARE(words(asked), (QStringList{QStringLiteral("qiuck"), QStringLiteral("brwn"), QStringLiteral("lnk"), QStringLiteral("wrld")}));
        // The second question already sees the first correction and shows the box's plain text,
        // without marks.
        QCOMPARE(asked.at(1).page, QStringLiteral("the quick (brwn) fox"));
        QCOMPARE(markedTexts(targets),
                 (QStringList{QStringLiteral("the <BOLD_mark>quick</BOLD_mark> (brown) fox"),
                              QStringLiteral("the <ILINK_mark>internal link</ILINK_mark> and <LINK_mark>link</LINK_mark> text"),
                              QStringLiteral("hello wrld")}));
        // The finished message is the only one shown.
        QCOMPARE(script.messages(), QStringList{Finished});
        QVERIFY(!targets.first()->textCursor().hasSelection());
    }

    void stopAfterTwoCorrections()
    {
        ViewBench bench;
        const QList<TextBox *> targets = boxes(bench, {QStringLiteral("qiuck brwn fx wrd"), QStringLiteral("wrld")});
        ScopedScriptedDialogs script;
        QList<SpellingQuestion> asked;
        // The third answer, STOP, ends the check at fx: fx and wrd keep their spelling, wrld in
        // the second box is never asked, and the finished message still appears.
        script.onForm(answerSpelling(asked, QStringLiteral("quick")))
            .onForm(answerSpelling(asked, QStringLiteral("brown")))
            .onForm(answerSpelling(asked, QStringLiteral("STOP")));
        translator::BoxWordTools(QStringLiteral("en"), QStringLiteral("English"), &bench.window).SpellCheck(targets, nullptr);
        QCOMPARE(markedTexts(targets), (QStringList{QStringLiteral("quick brown fx wrd"), QStringLiteral("wrld")}));
        QCOMPARE(words(asked), (QStringList{QStringLiteral("qiuck"), QStringLiteral("brwn"), QStringLiteral("fx")}));
        QCOMPARE(script.messages(), QStringList{Finished});
    }

    void selection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("asked");

        // From 2 to 6 covers exactly wrld; the next row also takes in the blank at 7, which is
        // dropped before asking.
        QTest::newRow("misspelt word replaced") << "a wrld b" << 2 << 6 << "world" << "a world b" << QStringList{QStringLiteral("wrld")};
        QTest::newRow("blank at the end left out") << "a wrld b" << 2 << 7 << "world" << "a world b" << QStringList{QStringLiteral("wrld")};
        // A selection of two words is asked and replaced as one piece.
        QTest::newRow("several words as one piece") << "hello wrld fox" << 0 << 10 << "hello world" << "hello world fox"
                                                    << QStringList{QStringLiteral("hello wrld")};
        // Positions count only the shown text: 0-5 covers wrld!, the ! is not asked, and the bold
        // marks close round the correction.
        QTest::newRow("bold word stays bold") << "<BOLD_mark>wrld</BOLD_mark>!" << 0 << 5 << "world"
                                              << "<BOLD_mark>world</BOLD_mark>!" << QStringList{QStringLiteral("wrld")};
        // hello is spelt right, so nothing is asked and the answer is never used.
        QTest::newRow("correct selection asks nothing") << "hello world" << 0 << 5 << "" << "hello world" << QStringList();
        QTest::newRow("skipped") << "a wrld" << 2 << 6 << "" << "a wrld" << QStringList{QStringLiteral("wrld")};
    }

    void selection()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        QFETCH(QStringList, asked);
        ViewBench bench;
        // A misspelt second box shows that only the selected box is checked: it keeps wrld and is
        // never asked.
        const QList<TextBox *> targets = boxes(bench, {text, QStringLiteral("wrld")});
        targets.first()->Select(from, to);
        ScopedScriptedDialogs script;
        QList<SpellingQuestion> questions;
        script.onForm(answerSpelling(questions, answer));
        translator::BoxWordTools(QStringLiteral("en"), QStringLiteral("English"), &bench.window).SpellCheck(targets, targets.first());
        QCOMPARE(words(questions), asked);
        QCOMPARE(markedTexts(targets), (QStringList{expected, QStringLiteral("wrld")}));
        // No word-by-word check follows, so no closing message.
        QCOMPARE(script.messages(), QStringList());
        // The selection is cleared afterwards, as after the whole-view check.
        QVERIFY(!targets.first()->textCursor().hasSelection());
    }

    void germanTarget()
    {
        ViewBench bench;
        const QList<TextBox *> targets = boxes(bench, {QStringLiteral("Stra\u00dfe gro\u00df klein"), QStringLiteral("Strase")});
        ScopedScriptedDialogs script;
        QList<SpellingQuestion> asked;
        // The answer #0 makes the box take the first suggestion offered, as the comparison with
        // suggestions.first() shows; Straße and groß pass, so only Strase is asked.
        script.onForm(answerSpelling(asked, QStringLiteral("#0")));
        translator::BoxWordTools(QStringLiteral("de"), QStringLiteral("German"), &bench.window).SpellCheck(targets, nullptr);
        QCOMPARE(words(asked), QStringList{QStringLiteral("Strase")});
        QVERIFY(asked.first().suggestions.contains(QStringLiteral("Stra\u00dfe")));
        QCOMPARE(targets.last()->toPlainText(), asked.first().suggestions.first());
        QCOMPARE(script.messages(), QStringList{Finished});
    }

    void noDictionary_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QString>("message");
        // The messages name the missing dictionary by its library, Hunspell for spelling and
        // MyThes for both thesaurus tools, with fr_FR for the code fr.
        QTest::newRow("spelling") << 0 << "You don't have installed French dictionary (Hunspell fr_FR)! Spell checking is not available!";
        QTest::newRow("synonyms") << 1 << "You don't have installed French dictionary (MyThes fr_FR)! Synonyms are not available!";
        QTest::newRow("antonyms") << 2 << "You don't have installed French dictionary (MyThes fr_FR)! Antonyms are not available!";
    }

    void noDictionary()
    {
        QFETCH(int, tool);
        QFETCH(QString, message);
        ViewBench bench;
        const QList<TextBox *> targets = boxes(bench, {QStringLiteral("wrld")});
        // The word is selected so the thesaurus tools do not stop for lack of a selection, the
        // case thesaurusWithoutSelection covers; the text must stay wrld whichever tool runs.
        targets.first()->Select(0, 4);
        ScopedScriptedDialogs script;
        translator::BoxWordTools tools(QStringLiteral("fr"), QStringLiteral("French"), &bench.window);
        if (tool == 0)
            tools.SpellCheck(targets, nullptr);
        else if (tool == 1)
            tools.ShowSynonyms(targets.first());
        else
            tools.ShowAntonyms(targets.first());
        QCOMPARE(script.messages(), QStringList{message});
        QCOMPARE(targets.first()->toPlainText(), QStringLiteral("wrld"));
    }

    void thesaurus_data()
    {
        QTest::addColumn<bool>("antonyms");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("lists");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("selected");

        // Positions 2-8 select happy with its trailing blank; the blank is kept out of the
        // replacement, and the new word glad is left selected.
        QTest::newRow("synonym of a selection ending in a blank")
            << false << "a happy day" << 2 << 8 << "glad" << "(adj) glad|(adj) felicitous / glad|cheerful" << "a glad day"
            << "glad";
        // The chosen antonym stays inside the bold marks of the word it replaces.
        QTest::newRow("antonym keeps the bold") << true << "<BOLD_mark>good</BOLD_mark> day" << 0 << 4 << "evil" << "bad|evil"
                                                << "<BOLD_mark>evil</BOLD_mark> day" << "evil";
        // An empty entry stands for closing without a choice: the text stays and happy stays
        // selected.
        QTest::newRow("closed without a choice") << false << "a happy day" << 2 << 7 << "" << "(adj) glad|(adj) felicitous / glad|cheerful"
                                                 << "a happy day" << "happy";
        // The lookup dialog still opens, with lists reading only " / ", but the chosen text is not
        // put in and the link text stays selected.
        QTest::newRow("internal link is not replaced")
            << false << "<ILINK_mark>internal link</ILINK_mark>" << 0 << 8 << "text" << " / " << "<ILINK_mark>internal link</ILINK_mark>"
            << "internal";
    }

    void thesaurus()
    {
        QFETCH(bool, antonyms);
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, entry);
        QFETCH(QString, lists);
        QFETCH(QString, expected);
        QFETCH(QString, selected);
        ViewBench bench;
        TextBox *box = boxes(bench, {text}).first();
        box->Select(from, to);
        ScopedScriptedDialogs script;
        QString looked;
        // chooseEntry stores the lists the dialog was given into looked and answers with entry.
        script.onForm(chooseEntry(looked, entry));
        translator::BoxWordTools tools(QStringLiteral("en"), QStringLiteral("English"), &bench.window);
        if (antonyms)
            tools.ShowAntonyms(box);
        else
            tools.ShowSynonyms(box);
        QCOMPARE(looked, lists);
        QCOMPARE(box->MarkedText(), expected);
        // The selection afterwards is the replacement, or the original selection when nothing was
        // replaced.
        QCOMPARE(box->textCursor().selectedText(), selected);
        QCOMPARE(script.messages(), QStringList());
    }

    void thesaurusWithoutSelection()
    {
        ViewBench bench;
        TextBox *box = boxes(bench, {QStringLiteral("happy")}).first();
        ScopedScriptedDialogs script;
        translator::BoxWordTools tools(QStringLiteral("en"), QStringLiteral("English"), &bench.window);
        tools.ShowSynonyms(box);
        tools.ShowAntonyms(nullptr);
        // Without a selection, and with a null box, neither tool shows any dialog.
        QCOMPARE(script.shown().size(), 0);
    }
};

QTEST_MAIN(tst_boxwordtools)
#include "tst_boxwordtools.moc"
