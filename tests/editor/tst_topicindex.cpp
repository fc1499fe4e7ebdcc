/*
 * Drives the main window's Index command against a topic loaded from a fixture, and checks what
 * the keyword form's answers leave in the topic's index and in its changed flag. Before every test
 * function, init reloads the same fixture into the editor and requires the index to equal Stored
 * and the topic to be unchanged, so no row inherits another row's edits. A scripted-dialog scope
 * answers the index form while EditTopicIndex runs. The last test then saves the editor to XML to
 * find the new entry written in place.
 */
#include "Author/frmMain.h"
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "platform/xml/XmlDocument.h"
#include "store/mCommon.h"
#include "support/ConverterSupport.h"
#include "support/KeywordTreeSupport.h"

#include <QDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The fixture topic's index entries, held as escaped XML text. init requires the loaded topic to
// match this exactly, and the expected results append to it, so it must follow the fixture.
const QString Stored = u"<index transid=\"1trans\"><primary>Alpha &amp; Co</primary><secondary>Beta</secondary></index>"
                       u"<index><primary>Gamma</primary></index>"_s;

// Adds a primary keyword through the dialog's menu.
void addKeyword(QDialog &form, const QString &text)
{
    KeywordTreeSupport::choose(form, KeywordTreeSupport::emptyArea(form), QStringLiteral("Insert Primary Index"));
    // QVERIFY in a void helper returns only from the helper, so a failed typing does not stop the
    // calling slot; the test then fails on its later comparisons.
    QVERIFY(KeywordTreeSupport::type(form, text));
}

void click(QDialog &form, const QString &button)
{
    // findChild returns null when no push button has that object name, so the name must match the
    // form's button exactly.
    form.findChild<QPushButton *>(button)->click();
}

} // namespace

// The Index command of Author's main window over the editor's topic.
class tst_topicindex : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    // One window serves all test functions; it is created only after the sample project has been
    // copied.
    std::unique_ptr<author::frmMain> m_window;

private slots:
    void initTestCase()
    {
        // Test mode points the standard locations at test folders, so anything the window writes
        // there stays out of the user's own settings.
        QStandardPaths::setTestModeEnabled(true);
        Dialogs::setProgramTitle(u"Author"_s);
        QVERIFY(m_folder.isValid());
        // The project is loaded from a copy in a temporary folder, so any write the window makes
        // goes to the copy and not to the source tree.
        QVERIFY(TestSupport::copyTree(QStringLiteral(VELLUMOR_SOURCE_DIR "/examples/Sample"), m_folder.path()));
        m_window = std::make_unique<author::frmMain>();
        QVERIFY(m_window->CurrentProject.Load(m_folder.filePath(u"Sample.vlp"_s)));
        // The editor's save writes a onelang block for this language, which
        // nextSaveWritesTheEntries expects as lang="en".
        mCommon::CurrentLanguage = u"en"_s;
        m_window->show();
    }

    void cleanupTestCase()
    {
        // Destroys the window while the application still exists, before the shared language value
        // is cleared.
        m_window.reset();
        mCommon::CurrentLanguage.clear();
    }

    void init()
    {
        const QString xml = QString::fromUtf8(TestSupport::readAll(TestSupport::fixture(u"editor/roundtrip/paragraphs.xml"_s))).trimmed();
        // CurrentTopic is described from the same text that fills the editor, so both hold one
        // topic.
        m_window->CurrentTopic = ConverterSupport::describe(xml);
        XmlDocument topic;
        topic.setValidateOnParse(false);
        QVERIFY(topic.loadXML(xml));
        m_window->XmlToEditor(topic);
        QCOMPARE(m_window->CurrentTopic.index(), Stored);
        // Loading into the editor must not count as a user change; each row's changed column
        // relies on starting from false.
        QVERIFY(!m_window->TopicChanged);
    }

    void answers_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("index");
        // Only OK after adding an entry changes the topic. Cancel, or closing the form with
        // nothing clicked after the same addition, must leave both the flag and the index as
        // stored.
        QTest::newRow("OK without changes") << u"ok"_s << false << Stored;
        QTest::newRow("Cancel after a change") << u"cancel"_s << false << Stored;
        QTest::newRow("window frame after a change") << u"close"_s << false << Stored;
        // The typed text Zeta <z> is stored escaped as character data.
        QTest::newRow("OK after a change") << u"add"_s << true
                                           << Stored + u"<index><primary>Zeta &lt;z&gt;</primary></index>"_s;
    }
    void answers()
    {
        QFETCH(QString, command);
        QFETCH(bool, changed);
        QFETCH(QString, index);
        ScopedScriptedDialogs script;
        // The handler runs when the index form comes up, while EditTopicIndex is still waiting for
        // it.
        script.onForm([&](QDialog &form) {
            QCOMPARE(form.parentWidget(), m_window.get());
            if (command != u"ok"_s)
                addKeyword(form, u"Zeta <z>"_s);
            // The close row clicks neither button, so the form ends without an answer.
            if (command == u"cancel"_s)
                click(form, u"cmdCancel"_s);
            else if (command != u"close"_s)
                click(form, u"cmdOK"_s);
        });
        m_window->EditTopicIndex();
        // The first dialog the script recorded must be the index form.
        QCOMPARE(script.shown().first().text, u"frmIndex"_s);
        QCOMPARE(m_window->TopicChanged, changed);
        QCOMPARE(m_window->CurrentTopic.index(), index);
    }

    void nextSaveWritesTheEntries()
    {
        ScopedScriptedDialogs script;
        script.onForm([&](QDialog &form) {
            addKeyword(form, u"Zeta <z>"_s);
            click(form, u"cmdOK"_s);
        });
        m_window->EditTopicIndex();
        QString saved;
        QVERIFY(m_window->EditorToXml(saved));
        // The new entry must follow the stored ones directly and come before the first paragraph,
        // inside the English block.
        QVERIFY2(saved.contains(u"<onelang lang=\"en\">"_s + Stored + u"<index><primary>Zeta &lt;z&gt;</primary></index><p"_s),
                 qPrintable(saved));
        // An empty error string means the saved topic passes validation.
        QCOMPARE(ConverterSupport::validationError(saved), QString());
    }
};

QTEST_MAIN(tst_topicindex)
#include "tst_topicindex.moc"
