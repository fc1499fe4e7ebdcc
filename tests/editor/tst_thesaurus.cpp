/*
 * Tests frmThesaurus in its synonym and antonym forms, and ThesaurusTool, which opens that dialog
 * on the editing control's selection and writes the choice back. thesaurusLists renders a dialog's
 * lists as one string. For synonyms it gives the meanings joined by "|", then " / ", then the
 * synonyms of the current meaning; for antonyms it gives only the antonyms joined by "|". Dialog
 * tests build the form directly through OpenDialog. Tool tests queue a use or close script that
 * records that string and presses a button, then check the page body and selection.
 */
#include "common/TestSupport.h"
#include "editor/ThesaurusTool.h"
#include "editor/frmThesaurus.h"
#include "platform/htmledit/HtmlNode.h"
#include "store/cString.h"
#include "support/WordToolsSupport.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace WordToolsSupport;

namespace {

QListWidget *list(QDialog &form, const QString &name)
{
    return form.findChild<QListWidget *>(name);
}

// The result list is picked by object name: a form named frmSynonyms uses lstSynonym, and any
// other form uses lstAntonym.
QListWidget *results(QDialog &form)
{
    return list(form, form.objectName() == QLatin1String("frmSynonyms") ? QStringLiteral("lstSynonym") : QStringLiteral("lstAntonym"));
}

void click(QDialog &form, const QString &button)
{
    form.findChild<QPushButton *>(button)->click();
}

// Picks entry `row` of the result list (after meaning `meaning` in the
// synonym dialog) and presses Use; lists records what the dialog listed first.
ScriptedDialogs::FormScript use(QString &lists, int row, int meaning = 0)
{
    // The lists are recorded before anything is chosen, so they show what the dialog first listed.
    // The meaning is set only in the synonym form, since the antonym form hides lstMeaning.
    return [&lists, row, meaning](QDialog &form) {
        lists = thesaurusLists(form);
        if (form.objectName() == QLatin1String("frmSynonyms"))
            list(form, QStringLiteral("lstMeaning"))->setCurrentRow(meaning);
        results(form)->setCurrentRow(row);
        click(form, QStringLiteral("cmdReplace"));
    };
}

// A dialog of the kind opened as the tools open it, on the word.
struct OpenDialog
{
    // The form is set up as the tools do it: language first, then the word. SelectedWord puts the
    // word into txtNew and leaves answer empty until a choice is made.
    OpenDialog(WordTool kind, int language, const QString &word)
        : form(kind, nullptr)
    {
        answer.setTextString(word);
        form.WordLangID(language);
        form.SelectedWord(answer);
    }
    // answer is declared before form, so it is built first and still exists while form is
    // destroyed.
    cString answer;
    frmThesaurus form;
};

// The script records the lists and leaves through Close without choosing anything.
ScriptedDialogs::FormScript close(QString &lists)
{
    return [&lists](QDialog &form) {
        lists = thesaurusLists(form);
        click(form, QStringLiteral("cmdClose"));
    };
}

} // namespace

// The synonym and antonym dialogs and the tools that write their choice
// into the editor page.
class tst_thesaurus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_bench = std::make_unique<EditorBench>(); }
    void cleanupTestCase() { m_bench.reset(); }

    void dialogLists_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("lists");
        const int synonyms = int(WordTool::Synonyms);
        const int antonyms = int(WordTool::Antonyms);
        // "happy" has two meanings, and the synonyms shown are those of the first meaning, which
        // is current when the dialog opens.
        QTest::newRow("meanings, synonyms of the first") << synonyms << 1033 << "happy"
                                                         << "(adj) glad|(adj) felicitous / glad|cheerful";
        QTest::newRow("antonyms of all meanings") << antonyms << 1033 << "good" << "bad|evil";
        // An unknown word still gives the separator, with both synonym lists empty; in the antonym
        // form it gives an empty string.
        QTest::newRow("unknown word, synonyms") << synonyms << 1033 << "fox" << " / ";
        QTest::newRow("unknown word, antonyms") << antonyms << 1033 << "fox" << "";
        QTest::newRow("through the stem") << synonyms << 1033 << "walked" << "(verb) stroll / stroll|amble";
        // These rows use a Latin-1 thesaurus, so the ß in the word must be matched and the results
        // read back correctly.
        QTest::newRow("Latin-1 thesaurus, synonyms") << synonyms << 1031 << QStringLiteral("gro\u00df")
                                                     << "(Adjektiv) riesig / riesig|weit";
        QTest::newRow("Latin-1 thesaurus, antonyms") << antonyms << 1031 << QStringLiteral("gro\u00df") << "klein";
        QTest::newRow("nothing selected") << synonyms << 1033 << "" << " / ";
    }
    void dialogLists()
    {
        QFETCH(int, kind);
        QFETCH(int, language);
        QFETCH(QString, word);
        QFETCH(QString, lists);
        OpenDialog dialog(WordTool(kind), language, word);
        frmThesaurus &form = dialog.form;
        const cString &answer = dialog.answer;
        QCOMPARE(form.findChild<QLineEdit *>(QStringLiteral("txtNew"))->text(), word);
        QCOMPARE(answer.TextString(), QString());
        QCOMPARE(thesaurusLists(form), lists);
    }

    void synonymDialog()
    {
        ScopedScriptedDialogs script;
        OpenDialog dialog(WordTool::Synonyms, 1033, QStringLiteral("happy"));
        frmThesaurus &form = dialog.form;
        const cString &answer = dialog.answer;
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Synonyms"));
        QCOMPARE(form.objectName(), QStringLiteral("frmSynonyms"));
        QVERIFY(!list(form, QStringLiteral("lstAntonym"))->isVisible());
        // Focus arrives only after the window is shown, so WAIT_VERIFY polls instead of testing
        // once.
        WAIT_VERIFY(form.findChild<QLineEdit *>(QStringLiteral("txtNew"))->hasFocus(), TestSupport::WaitLimit);
        QCOMPARE(list(form, QStringLiteral("lstMeaning"))->currentRow(), 0);

        // Choosing the second meaning replaces the synonym list with that meaning's words.
        list(form, QStringLiteral("lstMeaning"))->setCurrentRow(1);
        QCOMPARE(thesaurusLists(form), QStringLiteral("(adj) glad|(adj) felicitous / felicitous|fortunate"));
        // Typing into txtNew looks the new word up at once, with meaning 0 current again.
        form.findChild<QLineEdit *>(QStringLiteral("txtNew"))->setText(QStringLiteral("good"));
        QCOMPARE(thesaurusLists(form), QStringLiteral("(adj) fine|(noun) benefit / fine"));

        // With no synonym row chosen, Replace warns, stays open and writes nothing.
        click(form, QStringLiteral("cmdReplace"));
        QCOMPARE(script.messages(), QStringList{QStringLiteral("Nothing is selected!")});
        QCOMPARE(script.shown().first().style, int(Dialogs::Exclamation));
        QVERIFY(form.isVisible());
        QCOMPARE(answer.TextString(), QString());

        QListWidget *synonyms = list(form, QStringLiteral("lstSynonym"));
        // Double-clicking a synonym accepts it and closes the dialog.
        emit synonyms->itemDoubleClicked(synonyms->item(0));
        QVERIFY(!form.isVisible());
        QCOMPARE(answer.TextString(), QStringLiteral("fine"));
    }

    void antonymDialogCloses_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Close") << false;
        QTest::newRow("close box") << true;
    }
    void antonymDialogCloses()
    {
        QFETCH(bool, closeBox);
        OpenDialog dialog(WordTool::Antonyms, 1033, QStringLiteral("good"));
        frmThesaurus &form = dialog.form;
        const cString &answer = dialog.answer;
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Antonyms"));
        QVERIFY(!list(form, QStringLiteral("lstMeaning"))->isVisible());
        QVERIFY(!list(form, QStringLiteral("lstSynonym"))->isVisible());
        // A chosen antonym is not written when the dialog is left by Close or the close box.
        list(form, QStringLiteral("lstAntonym"))->setCurrentRow(1);
        if (closeBox)
            form.close();
        else
            click(form, QStringLiteral("cmdClose"));
        QVERIFY(!form.isVisible());
        QCOMPARE(answer.TextString(), QString());
    }

    void toolWritesTheChoiceOverTheWord_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("useIt");
        QTest::addColumn<QString>("lists");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("selected");
        const int synonyms = int(WordTool::Synonyms);
        const int antonyms = int(WordTool::Antonyms);
        // use(shown, 1, 1) picks the second meaning and then its second synonym, "fortunate". The
        // recorded lists still show the first meaning, since they are taken before the choice.
        QTest::newRow("synonym of the second meaning")
            << synonyms << 2 << 7 << true << "(adj) glad|(adj) felicitous / glad|cheerful" << "<p>a fortunate day</p>"
            << "fortunate";
        // Selecting "happy " with its blank replaces only the word; the blank and "day" stay.
        QTest::newRow("a word and its blank") << synonyms << 2 << 8 << true << "(adj) glad|(adj) felicitous / glad|cheerful"
                                              << "<p>a fortunate day</p>" << "fortunate";
        QTest::newRow("antonym") << antonyms << 2 << 8 << true << "unhappy" << "<p>a unhappy day</p>" << "unhappy";
        // After Close the page is unchanged and the original word is selected, without the blank
        // that was in the selection.
        QTest::newRow("Close selects the word") << antonyms << 2 << 8 << false << "unhappy" << "<p>a happy day</p>"
                                                << "happy";
        QTest::newRow("nothing selected") << synonyms << 0 << 0 << false << " / " << "<p>a happy day</p>" << "";
    }
    void toolWritesTheChoiceOverTheWord()
    {
        QFETCH(int, kind);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, useIt);
        QFETCH(QString, lists);
        QFETCH(QString, result);
        QFETCH(QString, selected);
        load(control(), QStringLiteral("<p>a happy day</p>"));
        // The nothing-selected row has an empty range and makes no selection at all, so the dialog
        // opens on an empty word.
        if (to > from)
            select(control(), control().document().body()->firstChild()->firstChild(), from, to);
        ScopedScriptedDialogs script;
        QString shown;
        // The result row is 1 in the synonym form and 0 in the antonym form; the meaning index is
        // applied only in the synonym form.
        script.onForm(useIt ? use(shown, kind == int(WordTool::Synonyms) ? 1 : 0, 1) : close(shown));
        ThesaurusTool(WordTool(kind), QStringLiteral("en"), QStringLiteral("English"), nullptr).Show(control());
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown().first().caption, kind == int(WordTool::Synonyms) ? QStringLiteral("Synonyms") : QStringLiteral("Antonyms"));
        QCOMPARE(shown, lists);
        QCOMPARE(body(control()), result);
        QCOMPARE(selectedText(control()), selected);
    }

    void useWithNothingSelected()
    {
        load(control(), QStringLiteral("<p>a happy day</p>"));
        ScopedScriptedDialogs script;
        QString shown;
        // Replace is pressed with nothing chosen, which shows the warning and keeps the dialog
        // open. Close then records the antonym lists, which are empty for an empty word.
        script.onForm([&shown](QDialog &form) {
            click(form, QStringLiteral("cmdReplace"));
            close(shown)(form);
        });
        ThesaurusTool(WordTool::Antonyms, QStringLiteral("en"), QStringLiteral("English"), nullptr).Show(control());
        QCOMPARE(script.messages(), QStringList{QStringLiteral("Nothing is selected!")});
        QCOMPARE(shown, QString());
        QCOMPARE(body(control()), QStringLiteral("<p>a happy day</p>"));
    }

    void languageWithoutThesaurus_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("abbrev");
        QTest::addColumn<QString>("message");
        QTest::newRow("synonyms") << int(WordTool::Synonyms) << "fr"
                                  << "You don't have installed French dictionary (MyThes fr_FR)! Synonyms are not available!";
        QTest::newRow("antonyms") << int(WordTool::Antonyms) << "fr"
                                  << "You don't have installed French dictionary (MyThes fr_FR)! Antonyms are not available!";
        // For the "xx" code the message names no dictionary.
        QTest::newRow("code not a number") << int(WordTool::Antonyms) << "xx" << "Antonyms are not available!";
    }
    void languageWithoutThesaurus()
    {
        QFETCH(int, kind);
        QFETCH(QString, abbrev);
        QFETCH(QString, message);
        load(control(), QStringLiteral("<p>a happy day</p>"));
        select(control(), control().document().body()->firstChild()->firstChild(), 2, 7);
        ScopedScriptedDialogs script;
        ThesaurusTool(WordTool(kind), abbrev, QStringLiteral("French"), nullptr).Show(control());
        QCOMPARE(script.messages(), QStringList{message});
        // The message is the only dialog shown; the thesaurus form never opens, and the selected
        // word stays.
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown().first().style, int(Dialogs::Exclamation));
        QCOMPARE(body(control()), QStringLiteral("<p>a happy day</p>"));
    }

    // Translator's boxes look a word up without the editing control.
    void lookUpAlone()
    {
        // LookUp shows the dialog without an editing control and returns the word chosen. For a
        // language with no thesaurus it returns nullopt after its message box, which makes two
        // dialogs in all.
        ScopedScriptedDialogs script;
        QString shown;
        script.onForm(use(shown, 0));
        const ThesaurusTool antonyms(WordTool::Antonyms, QStringLiteral("de"), QStringLiteral("German"), nullptr);
        QCOMPARE(antonyms.LookUp(QStringLiteral("gro\u00df")), std::optional<QString>(QStringLiteral("klein")));
        QCOMPARE(shown, QStringLiteral("klein"));
        const ThesaurusTool none(WordTool::Synonyms, QStringLiteral("fr"), QStringLiteral("French"), nullptr);
        QCOMPARE(none.LookUp(QStringLiteral("bon")), std::nullopt);
        QCOMPARE(script.shown().size(), 2);
    }

private:
    // The control belongs to the shared bench, so each test loads its own page first.
    HtmlEditControl &control() { return m_bench->control; }

    std::unique_ptr<EditorBench> m_bench;
};

QTEST_MAIN(tst_thesaurus)
#include "tst_thesaurus.moc"
