/*
 * Drives the Author main window's editing control through its context menu. Each test loads a page
 * with a marked selection, then simulates a right click at that selection. It then reads what the
 * scripted dialogs recorded. captions checks the items shown for each kind of element, or that no
 * menu appears; actions queues the item to choose and a dialog answer, then checks the resulting
 * page; wordTools checks which form each word item opens. One editing window is opened for the
 * whole run, so init resets the topic state and cleanup clears the script between rows.
 */
#include "common/TestSupport.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/words/WordTools.h"
#include "support/EditorPage.h"
#include "support/ElementDialogs.h"
#include "support/MainWindowFixture.h"

#include <QWebEngineView>
#include <QtTest>

using namespace EditorPage;

namespace {

// Put in front of every page, so each body comparison must include it too.
const QString Title = QStringLiteral("<h1>T</h1>");
// %1 is the caption's content; rows put plain text or a link there.
const QString ImageParagraph = QStringLiteral("<p title=\"image\" class=\"\"><img src=\"img\\en\\main_window.png\" alt=\"PNG\" "
                                              "scale=\"100\"><br><em title=\"image\">%1</em></p>");
const QString Link = QStringLiteral("<a href=\"https://example.org/\" target=\"web\">%1</a>");

// Splits the expected captions; a null string gives an empty list, while "&Delete," gives two
// entries, "&Delete" and an empty one.
QStringList items(const QString &joined)
{
    return joined.isNull() ? QStringList() : joined.split(QLatin1Char(','));
}

} // namespace

// The editing control's context menu in Author: the items for the element
// under the selection, and what each item does.
class tst_contextmenu : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Qt's test mode sends standard paths to test locations, so the run does not touch real
        // settings.
        QStandardPaths::setTestModeEnabled(true);
        // The word tools are pointed at the fixture folders before the window starts;
        // cleanupTestCase undoes this.
        WordTools::setFolders({TestSupport::fixture(QStringLiteral("words/hunspell"))},
                              {TestSupport::fixture(QStringLiteral("words/mythes"))});
        // The window is shared by every test below, so each test must leave it editable.
        m_window = &m_fixture.startEditing();
        QVERIFY(m_window->ProjectIsOpen());
    }

    void cleanupTestCase() { WordTools::resetFolders(); }

    // captions can set the topic to "complete", so every row starts from "uncomplete" again.
    void init() { m_window->CurrentTopic.setState(QStringLiteral("uncomplete")); }

    void captions_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("state");
        // The items by caption, "," between them; null: no menu.
        QTest::addColumn<QString>("captions");
        // A plain text selection is expected to offer only these three items.
        const QString wordTools = QStringLiteral("&Spelling,&Synonyms,&Antonyms");
        const QString editDelete = QStringLiteral("&Edit,&Delete");
        // In a complete topic the null captions mean no popup may be recorded at all.
        QTest::newRow("complete topic") << QStringLiteral("<p>a [word] b</p>") << QStringLiteral("complete") << QString();
        // A bare caret in plain text offers nothing, so no menu.
        QTest::newRow("caret") << QStringLiteral("<p>a wo|rd b</p>") << QString() << QString();
        QTest::newRow("text selection") << QStringLiteral("<p>a [word] b</p>") << QString() << wordTools;
        QTest::newRow("link") << QStringLiteral("<p>a ") + Link.arg(QStringLiteral("li|nk")) + QStringLiteral("</p>") << QString()
                              << editDelete;
        QTest::newRow("link in an image caption") << ImageParagraph.arg(Link.arg(QStringLiteral("li|nk"))) << QString() << editDelete;
        // The trailing comma expects a second, empty item after Delete.
        QTest::newRow("anchor") << QStringLiteral("<p>a <a class=\"anchor\" name=\"anchor1\">an|chor</a></p>") << QString()
                                << QStringLiteral("&Delete,");
        QTest::newRow("image paragraph") << ImageParagraph.arg(QStringLiteral("ca|p")) << QString() << editDelete;
        QTest::newRow("text in a caption") << ImageParagraph.arg(QStringLiteral("[cap]")) << QString() << editDelete;
    }
    void captions()
    {
        QFETCH(QString, page);
        QFETCH(QString, state);
        QFETCH(QString, captions);
        // An empty state keeps the "uncomplete" that init set.
        if (!state.isEmpty())
            m_window->CurrentTopic.setState(state);
        showPage(*m_window, Title + page);
        openMenu();
        // Exactly one popup with these items is expected, or none when captions is null.
        QCOMPARE(menus(), captions.isNull() ? QList<QStringList>() : QList<QStringList>{items(captions)});
        // Opening the menu must leave the page as it was: the markers are removed before
        // comparing, so "<p>a [word] b</p>" must come back as "<p>a word b</p>".
        QCOMPARE(body(*m_window), Title + QString(page).remove(QRegularExpression(QStringLiteral("[\\[\\]|]"))));
    }

    // A locked project's topics are read-only: no menu.
    void readOnlyTopicGetsNoMenu()
    {
        showPage(*m_window, Title + QStringLiteral("<p>a <a class=\"anchor\" name=\"anchor1\">an|chor</a></p>"));
        m_window->dEdit->setBrowseMode(true);
        openMenu();
        QCOMPARE(menus(), QList<QStringList>());
        // Browse mode is turned off again because later tests share this window.
        m_window->dEdit->setBrowseMode(false);
    }

    void actions_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("item");
        // The dialog's answer, and what it showed on entry.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("after");
        // Deleting the link takes its text too, leaving both surrounding spaces: "a  b".
        QTest::newRow("link deleted with its text")
            << QStringLiteral("<p>a ") + Link.arg(QStringLiteral("li|nk")) + QStringLiteral(" b</p>") << QStringLiteral("&Delete")
            << QString() << QString() << QStringLiteral("<p>a  b</p>");
        // The answer is read as target, space, href, "|", link text; the result shows a new href
        // ending in "x" and the text "text".
        QTest::newRow("link edited") << QStringLiteral("<p>a ") + Link.arg(QStringLiteral("li|nk")) + QStringLiteral("</p>")
                                     << QStringLiteral("&Edit") << QStringLiteral("web https://example.org/x|text")
                                     << QStringLiteral("web https://example.org/|link")
                                     << QStringLiteral("<p>a <a href=\"https://example.org/x\" target=\"web\">text</a></p>");
        // Like the link, the anchor goes with its text.
        QTest::newRow("anchor deleted with its text")
            << QStringLiteral("<p>a <a class=\"anchor\" name=\"anchor1\">an|chor</a> b</p>") << QStringLiteral("&Delete") << QString()
            << QString() << QStringLiteral("<p>a  b</p>");
        // The whole image paragraph goes, and the following paragraph stays.
        QTest::newRow("image paragraph deleted") << ImageParagraph.arg(QStringLiteral("ca|p")) + QStringLiteral("<p>x</p>")
                                                 << QStringLiteral("&Delete") << QString() << QString() << QStringLiteral("<p>x</p>");
        // Answering "frame" must leave the image paragraph unchanged, with the markers stripped.
        QTest::newRow("image edit closed by the frame")
            << ImageParagraph.arg(QStringLiteral("ca|p")) << QStringLiteral("&Edit") << QStringLiteral("frame")
            << QStringLiteral("image main_window.png|PNG|100|cap|optBoth") << ImageParagraph.arg(QStringLiteral("cap"));
    }
    void actions()
    {
        QFETCH(QString, page);
        QFETCH(QString, item);
        QFETCH(QString, answer);
        QFETCH(QString, shown);
        QFETCH(QString, after);
        showPage(*m_window, Title + page);
        // Filled in by the answering handler with what the dialog showed; it stays empty when no
        // form is scripted.
        QString presented;
        // The choice is queued before the click because openMenu returns only after the menu was
        // asked for.
        m_fixture.script().choosePopupItem(item);
        // Rows without an answer expect no form, so none is scripted.
        if (!answer.isEmpty())
            m_fixture.script().onForm(ElementDialogs::answer(presented, answer));
        openMenu();
        QCOMPARE(presented, shown);
        QCOMPARE(body(*m_window), Title + after);
        // Every scripted step must have been used: nothing unanswered and nothing pending.
        QCOMPARE(m_fixture.script().unanswered(), QStringList());
        QCOMPARE(m_fixture.script().pending(), 0);
    }

    // The word tools of a text selection open their dialogs.
    void wordTools_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::newRow("spelling") << QStringLiteral("&Spelling") << QStringLiteral("Spell Checking");
        QTest::newRow("synonyms") << QStringLiteral("&Synonyms") << QStringLiteral("Synonyms");
        QTest::newRow("antonyms") << QStringLiteral("&Antonyms") << QStringLiteral("Antonyms");
    }
    void wordTools()
    {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        // A misspelt word is selected so that each word tool has a selection to work on.
        showPage(*m_window, Title + QStringLiteral("<p>a [helo] b</p>"));
        m_fixture.script().choosePopupItem(item);
        openMenu();
        QStringList forms;
        // Only forms are counted, so the popup itself does not show up in the list.
        for (const ScriptedDialogs::Shown &shown : m_fixture.script().shown()) {
            if (shown.kind == ScriptedDialogs::Kind::Form)
                forms << shown.caption;
        }
        // Exactly one form, the one named by the row's caption, may open.
        QCOMPARE(forms, QStringList{caption});
    }

    // Clears the recorded popups and forms so the next row starts from none.
    void cleanup() { m_fixture.script().clear(); }

private:
    // A right click in the page; returns once its menu was asked for (and
    // shown, when it has items).
    void openMenu()
    {
        // The spy is attached before the click so that the emission cannot be missed.
        QSignalSpy asked(m_window->dEdit, &HtmlEditControl::showContextMenu);
        // A right click where the selection is, which keeps it.
        emit m_window->dEdit->view()->customContextMenuRequested(EditorPage::selectionPoint(*m_window));
        // Waits up to TestSupport::WaitLimit for a single request; a second request would fail the
        // comparison.
        WAIT_COMPARE(asked.size(), 1, TestSupport::WaitLimit);
    }

    // The menus shown, each by its items' captions.
    QList<QStringList> menus()
    {
        // Only popup entries are kept, each as its list of item captions.
        QList<QStringList> shown;
        for (const ScriptedDialogs::Shown &entry : m_fixture.script().shown()) {
            if (entry.kind == ScriptedDialogs::Kind::Popup)
                shown << entry.items;
        }
        return shown;
    }

    MainWindowFixture m_fixture;
    // Set once in initTestCase; it points into m_fixture, which owns the window.
    author::frmMain *m_window = nullptr;
};

QTEST_MAIN(tst_contextmenu)
#include "tst_contextmenu.moc"
