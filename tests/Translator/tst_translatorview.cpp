#include "support/TranslatorFixture.h"
#include "support/WordToolsSupport.h"

#include "Translator/BilingualView.h"
#include "Translator/TextBox.h"
#include "Translator/cXMLToTextTree.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

using namespace WordToolsSupport;

namespace {

// An English and a German block: a paragraph with a bold run, a list item
// (the German words are those of the fixture dictionary, but one).
const QString Topic = QStringLiteral(
    "<topic id=\"topic1\"><title lang=\"en\" state=\"complete\" stamp=\"s\">Welcome</title>"
    "<title lang=\"de\" state=\"uncomplete\" stamp=\"s\">Willkommen</title>"
    "<onelang lang=\"en\"><p>Press <sign>OK</sign> now</p><list format=\"bullet\"><item>Open the street</item></list>"
    "</onelang><onelang lang=\"de\"><p>klein <sign>gro\u00df</sign> weit</p><list format=\"bullet\"><item>Stra\u00dfe Strase"
    "</item></list></onelang></topic>");

} // namespace

// The bilingual view on Translator's main window: the panes follow the
// window, edits and bold mark the topic changed, find, the word tools in the
// target language, and the previews.
class tst_translatorview : public QObject
{
    Q_OBJECT

    // Shows the topic in the window's panes, German as the target language.
    static void showTopic(TranslatorFixture &fixture)
    {
        translator::frmMain &window = fixture.window();
        fixture.chooseTargetLanguage(QStringLiteral("German (de)"));
        QVERIFY(window.TopicDocument.loadXML(Topic));
        TextTree source;
        TextTree target;
        cXMLToTextTree builder;
        QVERIFY(builder.StartParsing(window.TopicDocument, QStringLiteral("en"), source, nullptr));
        QVERIFY(builder.StartParsing(window.TopicDocument, QStringLiteral("de"), target, &window.TextNodeMap));
        QVERIFY(window.View->BuildBoxes(source, target));
        window.TopicChanged = false;
        window.EnableEditing();
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    static TextBox *focused(TextBox *box, int from, int to)
    {
        box->Select(from, to);
        box->setFocus();
        return QTest::qWaitFor([box] { return box->hasFocus(); }) ? box : nullptr;
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void panesFollowTheWindow()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        showTopic(fixture);
        translator::BilingualView &view = *window.View;
        QCOMPARE(view.TargetBoxes().size(), 2);
        TextBox *target = view.TargetBoxes().first();
        QVERIFY(target->isVisible());
        QCOMPARE(target->MarkedText(), QStringLiteral("klein <BOLD_mark>gro\u00df</BOLD_mark> weit"));
        auto *frame = window.findChild<QWidget *>(QStringLiteral("picOtherFrame"));
        // The boxes fill their frame's width less the margins, and follow it.
        const int width = view.FrameWidth();
        QCOMPARE(view.Twips(target).width(), width - 200);
        QVERIFY(frame->contentsRect().contains(target->geometry()));
        window.resize(window.width() + 150, window.height());
        QTRY_VERIFY(view.FrameWidth() > width);
        QCOMPARE(view.Twips(target).width(), view.FrameWidth() - 200);
        // Filling and laying out change nothing of the topic; typing does.
        QVERIFY(!window.TopicChanged);
        QVERIFY(focused(target, 0, 0));
        QTest::keyClicks(target, QStringLiteral("Bitte "));
        QVERIFY(window.TopicChanged);
        QCOMPARE(view.TargetBoxes().first()->MarkedText(), QStringLiteral("Bitte klein <BOLD_mark>gro\u00df</BOLD_mark> weit"));
        // Closing the project empties the panes.
        window.CloseProject();
        QVERIFY(view.TargetControls.isEmpty() && view.SourceControls.isEmpty());
    }

    void bold_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("shortcut");
        QTest::addColumn<QString>("marked");
        QTest::addColumn<bool>("pressed");

        QTest::newRow("button") << false << false << "<BOLD_mark>klein</BOLD_mark> <BOLD_mark>gro\u00df</BOLD_mark> weit"
                                << true;
        QTest::newRow("Ctrl+B") << false << true << "<BOLD_mark>klein</BOLD_mark> <BOLD_mark>gro\u00df</BOLD_mark> weit"
                                << true;
        // A topic marked complete keeps its formats.
        QTest::newRow("Ctrl+B in a locked box") << true << true << "klein <BOLD_mark>gro\u00df</BOLD_mark> weit" << false;
        QTest::newRow("button in a locked box") << true << false << "klein <BOLD_mark>gro\u00df</BOLD_mark> weit" << false;
    }

    void bold()
    {
        QFETCH(bool, locked);
        QFETCH(bool, shortcut);
        QFETCH(QString, marked);
        QFETCH(bool, pressed);
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        showTopic(fixture);
        window.LockBoxes(locked);
        TextBox *box = focused(window.View->TargetBoxes().first(), 0, 5);
        QVERIFY(box);
        if (shortcut)
            QTest::keyClick(box, Qt::Key_B, Qt::ControlModifier);
        else
            fixture.button(QStringLiteral("Bold"))->trigger();
        QCOMPARE(box->MarkedText(), marked);
        QCOMPARE(window.TopicChanged, !locked);
        QCOMPARE(fixture.button(QStringLiteral("Bold"))->isChecked(), pressed);
    }

    // Find searches the boxes of the pane that holds the focus.
    void findInFocusedPane()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        showTopic(fixture);
        QVERIFY(focused(window.View->SourceBoxes().first(), 0, 0));
        QString searched;
        fixture.script().onForm([&](QDialog &form) {
            form.findChild<QLineEdit *>(QStringLiteral("txtString"))->setText(QStringLiteral("street"));
            form.findChild<QPushButton *>(QStringLiteral("cmdFind"))->click();
            searched = window.View->SourceBoxes().last()->textCursor().selectedText();
        });
        const qsizetype before = fixture.script().shown().size();
        window.mnuFind_Click();
        QCOMPARE(searched, QStringLiteral("street"));
        QCOMPARE(fixture.script().shown().size(), before + 1);
        // Outside the boxes and the previews' tabs the command does nothing.
        window.findChild<QWidget *>(QStringLiteral("cmbLangs"))->setFocus();
        window.mnuFind_Click();
        QCOMPARE(fixture.script().shown().size(), before + 1);
    }

    // The target boxes are checked with the target language's dictionary.
    void spellingInTargetLanguage()
    {
        Languages languages;
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        showTopic(fixture);
        QList<SpellingQuestion> asked;
        fixture.script().onForm(answerSpelling(asked, QStringLiteral("#0")));
        const qsizetype before = fixture.script().messages().size();
        window.mnuSpelling_Click();
        QCOMPARE(words(asked), QStringList{QStringLiteral("Strase")});
        QCOMPARE(window.View->TargetBoxes().last()->MarkedText(), QStringLiteral("Stra\u00dfe Stra\u00dfe"));
        QCOMPARE(fixture.script().messages().mid(before), QStringList{QStringLiteral("Spell checking finished!")});
        QVERIFY(window.TopicChanged);
    }

    void previewOfTargetLanguage()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        showTopic(fixture);
        auto *preview = window.findChild<HtmlEditControl *>(QStringLiteral("htmlOther"));
        window.ShowPreview(window.GetTargetLang(), preview);
        QTRY_COMPARE(WordToolsSupport::body(*preview), QStringLiteral("<h1>Willkommen</h1><p>klein <strong>gro\u00df</strong> weit</p>"
                                                              "<ul><li>Stra\u00dfe Strase</li></ul>"));
        QCOMPARE(preview->baseUrl(), fixture.projectFolder());
        window.CloseProject();
        QCOMPARE(WordToolsSupport::body(*preview), QString());
    }
};

QTEST_MAIN(tst_translatorview)
#include "tst_translatorview.moc"
