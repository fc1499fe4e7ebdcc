/*
 * Drives Author's main window through its live editor: topics are shown with XmlToEditor and read
 * back with EditorToXml, and the result is compared with the source or checked for the expected
 * refusal. initTestCase builds one window over a copy of the Sample project, sets the three
 * highlight colours and shows it. Every test then shares that window, so state such as browse
 * mode, the current topic and the partly-shown flag carries from one test slot into the next.
 * QtTest runs the slots in declaration order, which is why the partly-shown test restores an
 * editable, cleared window before it returns.
 */
#include "Author/frmMain.h"
#include "common/TestSupport.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "common/ScriptedDialogs.h"
#include "platform/xml/XmlDocument.h"
#include "store/mCommon.h"
#include "support/ConverterSupport.h"

#include <QStandardPaths>
#include <QtTest>

#include <memory>

using namespace ConverterSupport;

namespace {

// Reads a file from the editor/roundtrip fixtures as UTF-8 and trims surrounding whitespace, so a
// trailing newline in the file does not take part in the exact comparisons below.
QString fixtureText(const QString &name)
{
    return QString::fromUtf8(TestSupport::readAll(TestSupport::fixture(QStringLiteral("editor/roundtrip/") + name))).trimmed();
}

// Validation is switched off before loadXML, because the setting has to be in place when the text
// is parsed; the caller owns the returned document.
std::unique_ptr<XmlDocument> topicDocument(const QString &xml)
{
    auto document = std::make_unique<XmlDocument>();
    document->setValidateOnParse(false);
    document->loadXML(xml);
    return document;
}

// The HTML file the editor works from in the program's temp folder;
// clearEditorGivesStyledEmptyUnchangedPage deletes it first and then expects ClearEditor to have
// written it again.
QString editorTempFile()
{
    return mCommon::GetTempDir() + QStringLiteral("vellumor_temp.html");
}

} // namespace

// The editor half of Author's main window, through the live editing control.
class tst_editorhalf : public QObject
{
    Q_OBJECT
private slots:
    // The sample project is copied into m_folder so the tests can change it without touching the
    // source tree, and QStandardPaths test mode keeps settings out of the user's own locations.
    // The three colours are the ones clearEditorGivesStyledEmptyUnchangedPage later looks for in
    // the page style.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        Dialogs::setProgramTitle(QStringLiteral("Author"));
        QVERIFY(m_folder.isValid());
        QVERIFY(TestSupport::copyTree(QStringLiteral(VELLUMOR_SOURCE_DIR "/examples/Sample"), m_folder.path()));
        m_window = std::make_unique<author::frmMain>();
        QVERIFY(m_window->CurrentProject.Load(m_folder.filePath(QStringLiteral("Sample.vlp"))));
        mCommon::CurrentLanguage = m_window->CurrentProject.GetMainLangAbbrev();
        m_window->AnchorColor = QStringLiteral("#FFFF00");
        m_window->OnlineColor = QStringLiteral("#00FF80");
        m_window->PrintColor = QStringLiteral("#C0C0FF");
        m_window->show();
        // The window starts on its read-only start page; showing a topic leaves it first.
        m_window->dEdit->setBrowseMode(false);
    }

    // Destroys the window at the end of the run, before the test object and its temporary project
    // folder go away.
    void cleanupTestCase() { m_window.reset(); }

    // EmptyEditorPage places its three arguments in the .anchor, .online and .print rules, in that
    // order; every other background is fixed at #ADD0FC. The second check shows a colour is
    // inserted as given, even a bare "#".
    void emptyPageCarriesTheColours()
    {
        QCOMPARE(author::frmMain::EmptyEditorPage(QStringLiteral("#111111"), QStringLiteral("#222222"), QStringLiteral("#333333")),
                 QStringLiteral("<html><head><style type=\"text/css\">h1 {background-color: #ADD0FC}"
                                "h4 {background-color: #ADD0FC} dd {background-color: #ADD0FC} "
                                "u {display: block; font-weight: bold} "
                                ".header {background-color: #ADD0FC; font-weight: bold} "
                                ".anchor {background-color: #111111} .dottedBorder {border-style: dotted; border-width: 1px} "
                                ".online {background-color: #222222} .print {background-color: #333333} </style>"
                                "</head><body></body></html>"));
        QVERIFY(author::frmMain::EmptyEditorPage(QStringLiteral("#"), QStringLiteral("#"), QStringLiteral("#"))
                    .contains(QStringLiteral(".online {background-color: #}")));
    }

    // ClearEditor must leave an empty body, a style built from the window's colours, an unchanged
    // flag that is off, and a rewritten temp file.
    void clearEditorGivesStyledEmptyUnchangedPage()
    {
        QFile::remove(editorTempFile());
        m_window->ClearEditor();
        HtmlDocument &page = m_window->dEdit->document();
        QCOMPARE(page.body()->childCount(), 0);
        // The document element's first child is the head, whose inner HTML holds the style rules.
        const QString style = page.documentElement()->firstChild()->innerHTML();
        QVERIFY(style.contains(QStringLiteral(".anchor {background-color: #FFFF00}")));
        QVERIFY(style.contains(QStringLiteral(".online {background-color: #00FF80}")));
        QVERIFY(style.contains(QStringLiteral(".print {background-color: #C0C0FF}")));
        QVERIFY(!m_window->dEdit->isChanged());
        QVERIFY(QFile::exists(editorTempFile()));
        // Group and other permission bits; masking with them must leave nothing, so only the owner
        // may use the temp folder.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(QFile::permissions(mCommon::GetTempDir()) & others, QFileDevice::Permissions());
    }

    void showAndSaveGiveBackTheTopic_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("paragraphs") << "paragraphs.xml";
        QTest::newRow("images, notices, lists") << "blocks.xml";
        QTest::newRow("tables") << "tables.xml";
    }
    // TopicChanged is set beforehand so the check below proves XmlToEditor clears it. A shown
    // topic must be editable and based on the project folder, begin with its title as an H1, and
    // come back from EditorToXml equal to canonical(xml).
    void showAndSaveGiveBackTheTopic()
    {
        QFETCH(QString, fixture);
        const QString xml = fixtureText(fixture);
        m_window->CurrentTopic = describe(xml);
        m_window->TopicChanged = true;
        m_window->XmlToEditor(*topicDocument(xml));

        QVERIFY(!m_window->TopicShownPartly);
        QVERIFY(!m_window->TopicChanged);
        QVERIFY(!m_window->dEdit->isChanged());
        QVERIFY(!m_window->dEdit->browseMode());
        QCOMPARE(m_window->dEdit->baseUrl(), m_window->CurrentProject.GetProjectFolder());
        QCOMPARE(m_window->dEdit->document().body()->firstChild()->nodeName(), QStringLiteral("H1"));
        QString result;
        QVERIFY(m_window->EditorToXml(result));
        QCOMPARE(result, canonical(xml));
    }

    // The page is edited through its DOM instead of by typing; WAIT_VERIFY polls up to
    // TestSupport::WaitLimit because the changed flag is not expected to be set at once. The span
    // wrapper does not reach the saved text, and the result must pass validation.
    void editsOnThePageAreSaved()
    {
        const QString xml = fixtureText(QStringLiteral("empty.xml"));
        m_window->CurrentTopic = describe(xml);
        m_window->XmlToEditor(*topicDocument(xml));
        HtmlDocument &page = m_window->dEdit->document();
        HtmlNode *paragraph = page.body()->appendChild(page.createElement(QStringLiteral("p")));
        HtmlNode *wrapper = paragraph->appendChild(page.createElement(QStringLiteral("span")));
        wrapper->appendChild(page.createTextNode(QStringLiteral("typed")));
        WAIT_VERIFY(m_window->dEdit->isChanged(), TestSupport::WaitLimit);
        QString result;
        QVERIFY(m_window->EditorToXml(result));
        QVERIFY(result.contains(QStringLiteral("<p>typed</p>")));
        QCOMPARE(validationError(result), QString());
    }

    // The blocks after a damaged element are shown; the topic is read-only and
    // is never saved, so nothing is lost from the chapter file.
    void partlyShownTopicIsReadOnlyAndNotSaved()
    {
        // Each dialog is recorded, not shown: one Exclamation when the topic is shown with its
        // image left out, and a second when EditorToXml refuses. The refusal also empties the
        // "old" result string. ClearEditor resets the partly-shown flag, and browse mode is
        // switched off by hand so later tests start on an editable page.
        ScopedScriptedDialogs script;
        const QString xml = QStringLiteral(R"(<topic id="topic4"><title lang="en" state="uncomplete" stamp="s">T</title><onelang lang="en">)"
                                           R"(<p>before</p><image file="img\en\a.png" format="PNG">c</image><p>after</p></onelang></topic>)");
        m_window->CurrentTopic = describe(xml);
        m_window->XmlToEditor(*topicDocument(xml));

        QVERIFY(m_window->TopicShownPartly);
        QVERIFY(m_window->dEdit->browseMode());
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown().first().style, int(Dialogs::Exclamation));
        QCOMPARE(bodyHtml(m_window->dEdit->document()), QStringLiteral("<h1>T</h1><p>before</p><p>after</p>"));
        QString result = QStringLiteral("old");
        QVERIFY(!m_window->EditorToXml(result));
        QCOMPARE(result, QString());
        QCOMPARE(script.shown().size(), 2);

        m_window->ClearEditor();
        QVERIFY(!m_window->TopicShownPartly);
        m_window->dEdit->setBrowseMode(false);
    }

    // The index set after showing contains a bare "&", which is not well-formed XML; saving must
    // then fail with an empty result and exactly one Critical dialog.
    void walkerFailureStopsTheSave()
    {
        ScopedScriptedDialogs script;
        const QString xml = fixtureText(QStringLiteral("paragraphs.xml"));
        m_window->CurrentTopic = describe(xml);
        m_window->XmlToEditor(*topicDocument(xml));
        m_window->CurrentTopic.setIndex(QStringLiteral("<index><primary>A & B</primary></index>"));
        QString result;
        QVERIFY(!m_window->EditorToXml(result));
        QCOMPARE(result, QString());
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown().first().style, int(Dialogs::Critical));
    }

private:
    // m_folder holds the project copy for the whole run; m_window is the single window all tests
    // share.
    QTemporaryDir m_folder;
    std::unique_ptr<author::frmMain> m_window;
};

QTEST_MAIN(tst_editorhalf)
#include "tst_editorhalf.moc"
