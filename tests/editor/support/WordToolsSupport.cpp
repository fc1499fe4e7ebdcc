/*
 * Support for spelling and thesaurus tests. Languages writes a langs.xml into its own folder and
 * points the program folder and word-tool folders at it and at fixtures for its lifetime.
 * EditorBench shows an HtmlEditControl ready for use. The free helpers load and read the control's
 * body and selection, and build ScriptedDialogs form scripts that record what the spelling and
 * thesaurus dialogs showed and then answer them.
 */
#include "support/WordToolsSupport.h"

#include "common/TestSupport.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/words/WordTools.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

namespace WordToolsSupport {

namespace {

QStringList entries(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

QString joined(QDialog &form, const char *listName)
{
    return entries(form.findChild<QListWidget *>(QLatin1String(listName))).join(QLatin1Char('|'));
}

} // namespace

Languages::Languages()
{
    // Four languages; the one named Broken has a wordcode that is not a single number.
    TestSupport::writeAll(langsFile(),
                          "<?xml version=\"1.0\"?><langs>"
                          "<lang><name>English</name><abbrev>en</abbrev><wordcode>1033</wordcode></lang>"
                          "<lang><name>German</name><abbrev>de</abbrev><wordcode>1031</wordcode></lang>"
                          "<lang><name>French</name><abbrev>fr</abbrev><wordcode>1036</wordcode></lang>"
                          "<lang><name>Broken</name><abbrev>xx</abbrev><wordcode>1036;en</wordcode></lang>"
                          "</langs>");
    // The destructor resets the folders and unsets this variable, so the fixture settings last
    // only while the object lives.
    qputenv("VELLUMOR_PROGRAM_DIR", m_folder.path().toLocal8Bit());
    WordTools::setFolders({TestSupport::fixture(QStringLiteral("words/hunspell"))},
                          {TestSupport::fixture(QStringLiteral("words/mythes"))});
}

Languages::~Languages()
{
    WordTools::resetFolders();
    qunsetenv("VELLUMOR_PROGRAM_DIR");
}

QString Languages::langsFile() const
{
    return m_folder.filePath(QStringLiteral("langs.xml"));
}

EditorBench::EditorBench()
{
    // The title is fixed so captions that default to it are predictable.
    Dialogs::setProgramTitle(QStringLiteral("Author"));
    control.resize(600, 400);
    control.show();
    // Waits until the shown control has finished its work before tests use it.
    control.waitWhileBusy();
}

EditorBench::~EditorBench() = default;

void load(HtmlEditControl &control, const QString &body)
{
    // Wraps the body in a minimal page and waits, so reads after load see the loaded document.
    control.setDocumentHtml(QStringLiteral("<html><head></head><body>") + body + QStringLiteral("</body></html>"));
    control.waitWhileBusy();
}

QString body(HtmlEditControl &control)
{
    return control.document().body()->innerHTML();
}

void select(HtmlEditControl &control, HtmlNode *text, int from, int to)
{
    // Selects within one text node from offset from to offset to; for the text "hello", 1 and 3
    // select "el".
    HtmlTextRange(&control, {text, from}, {text, to}).select();
}

QString selectedText(HtmlEditControl &control)
{
    HtmlSelection selection = control.selection();
    // Empty when the selection is not of type "Text".
    return selection.type() == QLatin1String("Text") ? selection.createRange().text() : QString();
}

QStringList words(const QList<SpellingQuestion> &asked)
{
    QStringList list;
    for (const SpellingQuestion &question : asked)
        list << question.word;
    return list;
}

ScriptedDialogs::FormScript answerSpelling(QList<SpellingQuestion> &asked, const QString &answer)
{
    // asked is captured by reference, so it must outlive the script. Each question's word,
    // paragraph and suggestions are recorded before answering. An empty answer clicks Skip, "STOP"
    // clicks Stop, "#n" double-clicks suggestion n, and any other text is typed into txtNew and
    // replaced.
    return [&asked, answer](QDialog &form) {
        auto *word = form.findChild<QLineEdit *>(QStringLiteral("txtNew"));
        auto *suggestions = form.findChild<QListWidget *>(QStringLiteral("lstSugest"));
        asked.append({word->text(), form.findChild<QTextEdit *>(QStringLiteral("dPara"))->toPlainText(), entries(suggestions)});
        if (answer.isEmpty()) {
            form.findChild<QPushButton *>(QStringLiteral("cmdSkip"))->click();
        } else if (answer == QLatin1String("STOP")) {
            form.findChild<QPushButton *>(QStringLiteral("cmdStop"))->click();
        } else if (answer.startsWith(QLatin1Char('#'))) {
            // "#2" picks item(2), the third row; the digits after "#" are the row index.
            emit suggestions->itemDoubleClicked(suggestions->item(answer.mid(1).toInt()));
        } else {
            word->setText(answer);
            form.findChild<QPushButton *>(QStringLiteral("cmdReplace"))->click();
        }
    };
}

ScriptedDialogs::FormScript chooseEntry(QString &lists, const QString &entry)
{
    return [&lists, entry](QDialog &form) {
        lists = thesaurusLists(form);
        // frmAntonyms reads lstAntonym; any other form reads lstSynonym.
        auto *results = form.findChild<QListWidget *>(form.objectName() == QLatin1String("frmAntonyms") ? QStringLiteral("lstAntonym")
                                                                                                       : QStringLiteral("lstSynonym"));
        const QList<QListWidgetItem *> items = results->findItems(entry, Qt::MatchExactly);
        // When no entry matches, nothing is chosen and showModal closes the form.
        if (!items.isEmpty())
            emit results->itemDoubleClicked(items.first());
    };
}

QString thesaurusLists(QDialog &form)
{
    if (form.objectName() == QLatin1String("frmAntonyms"))
        return joined(form, "lstAntonym");
    // Meanings "a" and "b" with synonym "c" give "a|b / c".
    return joined(form, "lstMeaning") + QStringLiteral(" / ") + joined(form, "lstSynonym");
}

} // namespace WordToolsSupport
