/*
 * Tests cTopic's fields and its three lookups into a topic's XML text. ExtractIndexes returns the
 * index elements of the onelang block in mCommon::CurrentLanguage. ExtractState and ExtractStamp
 * read those attributes from the title in that language. init sets the language to "en" before
 * each test, and cleanup clears it. Failures are seen through ScopedScriptedDialogs: a missing
 * element shows the message that notFound builds, after which ExtractIndexes throws StoreError
 * while the state and stamp lookups return empty strings. None of the lookups changes the object's
 * own State, Stamp or index.
 */
#include "common/ScriptedDialogs.h"
#include "platform/xml/XmlDocument.h"
#include "store/StoreError.h"
#include "store/cTopic.h"
#include "store/mCommon.h"

#include <QtTest>

namespace {

// Wraps content in a topic element with the id topic7, which is the shape every lookup expects.
QString topic(const QString &inside)
{
    return QStringLiteral("<topic id=\"topic7\">") + inside + QStringLiteral("</topic>");
}

// The English title matches the "en" set by init. The German title carries different state and
// stamp values, so a lookup in the wrong language would show.
const QString Titles = QStringLiteral("<title lang=\"en\" state=\"complete\" stamp=\"3/1/2024 10:15:00\">T</title>"
                                      "<title lang=\"de\" state=\"uncomplete\" stamp=\"4/1/2024 11:00:00\">D</title>");

// The exact text of the lookup's error message, compared word for word against the dialogs shown.
QString notFound(const QString &name)
{
    return QStringLiteral("Error (class \"cTopic\"): Child <") + name + QStringLiteral("> element not found!");
}

} // namespace

class tst_topic : public QObject
{
    Q_OBJECT
private slots:
    void init() { mCommon::CurrentLanguage = QStringLiteral("en"); }
    void cleanup() { mCommon::CurrentLanguage.clear(); }

    void fields()
    {
        cTopic topic;
        // A new cTopic starts as "uncomplete", with no tree node and empty stamp, index and id.
        QCOMPARE(topic.State(), QStringLiteral("uncomplete"));
        QVERIFY(!topic.TreeNode());
        QCOMPARE(topic.Stamp(), QString());
        QCOMPARE(topic.index(), QString());
        QCOMPARE(topic.ID(), QString());
        topic.setID(QStringLiteral("topic7"));
        topic.setIndex(QStringLiteral("<index></index>"));
        topic.setStamp(QStringLiteral("s"));
        topic.setState(QStringLiteral("complete"));
        QCOMPARE(topic.ID(), QStringLiteral("topic7"));
        QCOMPARE(topic.index(), QStringLiteral("<index></index>"));
        QCOMPARE(topic.Stamp(), QStringLiteral("s"));
        QCOMPARE(topic.State(), QStringLiteral("complete"));
    }

    void extractIndexes_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("index");
        // Index entries are concatenated in document order with their transid kept. The paragraph
        // in the block is not included.
        QTest::newRow("two entries") << topic(Titles + QStringLiteral("<onelang lang=\"en\"><index transid=\"3trans\"><primary>P</primary><secondary>S</secondary></index>"
                                                       "<index><primary>Q</primary></index><p>text</p></onelang>"))
                                     << "<index transid=\"3trans\"><primary>P</primary><secondary>S</secondary></index><index><primary>Q</primary></index>";
        QTest::newRow("markup characters stay escaped") << topic(Titles + QStringLiteral("<onelang lang=\"en\"><index><primary>A &amp; B</primary><secondary>&lt;x&gt;</secondary></index></onelang>"))
                                                        << "<index><primary>A &amp; B</primary><secondary>&lt;x&gt;</secondary></index>";
        QTest::newRow("transid holding an ampersand")
            << topic(Titles + QStringLiteral(R"(<onelang lang="en"><index transid="1&amp;2"><primary>P</primary></index></onelang>)"))
            << QStringLiteral(R"(<index transid="1&amp;2"><primary>P</primary></index>)");
        // A single-quoted attribute holding a double quote is written back with double quotes, so
        // the quote becomes &quot;.
        QTest::newRow("transid holding a double quote")
            << topic(Titles + QStringLiteral("<onelang lang=\"en\"><index transid='1\"2'><primary>P</primary></index></onelang>"))
            << QStringLiteral(R"(<index transid="1&quot;2"><primary>P</primary></index>)");
        // A self-closing secondary is written as a start and end tag pair.
        QTest::newRow("empty primary and secondary") << topic(Titles + QStringLiteral("<onelang lang=\"en\"><index><primary></primary><secondary/></index></onelang>"))
                                                     << "<index><primary></primary><secondary></secondary></index>";
        // Only the block whose lang equals the current language "en" is read.
        QTest::newRow("only the current language") << topic(Titles + QStringLiteral("<onelang lang=\"de\"><index><primary>D</primary></index></onelang>"
                                                                      "<onelang lang=\"en\"><index><primary>E</primary></index></onelang>"))
                                                    << "<index><primary>E</primary></index>";
        // A block without index entries gives an empty string and shows no message.
        QTest::newRow("no index entries") << topic(Titles + QStringLiteral("<onelang lang=\"en\"><p>text</p></onelang>")) << "";
        QTest::newRow("empty block") << topic(Titles + QStringLiteral("<onelang lang=\"en\"></onelang>")) << "";
    }

    void extractIndexes()
    {
        QFETCH(QString, xml);
        QFETCH(QString, index);
        ScopedScriptedDialogs dialogs;
        cTopic topic;
        QCOMPARE(topic.ExtractIndexes(xml), index);
        QVERIFY(dialogs.messages().isEmpty());
        // Extracting indexes returns the text without storing it in the topic's index field.
        QCOMPARE(topic.index(), QString());
        // The index dialog and the topic save read the text back as XML.
        XmlDocument fragment;
        fragment.setValidateOnParse(false);
        // Wrapping the result in one root checks that the concatenated entries parse as XML.
        QVERIFY(fragment.loadXML(QStringLiteral("<indexes>") + index + QStringLiteral("</indexes>")));
    }

    // Without the topic or its block the lookup's message is shown and the
    // failure passes to the caller.
    void extractIndexesFails_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QStringList>("messages");
        // Only a German block exists, so the "en" onelang is reported missing.
        QTest::newRow("no block in the language") << topic(Titles + QStringLiteral("<onelang lang=\"de\"></onelang>")) << QStringList{notFound(QStringLiteral("onelang"))};
        // Text that fails to parse is reported as a missing topic element.
        QTest::newRow("text that does not parse") << "<topic><title>" << QStringList{notFound(QStringLiteral("topic"))};
        QTest::newRow("another element") << "<chapter></chapter>" << QStringList{notFound(QStringLiteral("topic"))};
        // A block without a lang attribute makes ExtractIndexes throw without showing any message.
        QTest::newRow("block without lang") << topic(Titles + QStringLiteral("<onelang></onelang>")) << QStringList{};
    }

    void extractIndexesFails()
    {
        QFETCH(QString, xml);
        QFETCH(QStringList, messages);
        ScopedScriptedDialogs dialogs;
        cTopic topic;
        QVERIFY_THROWS_EXCEPTION(StoreError, topic.ExtractIndexes(xml));
        QCOMPARE(dialogs.messages(), messages);
        // Every message that is shown uses the critical style.
        for (const auto &shown : dialogs.shown())
            QCOMPARE(shown.style, int(Dialogs::Critical));
    }

    void extractStateAndStamp_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("current language") << topic(Titles) << "complete" << "3/1/2024 10:15:00" << QStringList{};
        QTest::newRow("title without stamp") << topic(QStringLiteral("<title lang=\"en\" state=\"uncomplete\">T</title>")) << "uncomplete" << "" << QStringList{};
        // Each of the two lookups fails separately, so the same message appears twice.
        QTest::newRow("no title in the language")
            << topic(QStringLiteral("<title lang=\"de\" state=\"complete\" stamp=\"s\">D</title>")) << "" << ""
            << QStringList{notFound(QStringLiteral("title")), notFound(QStringLiteral("title"))};
        // The lang value is matched with its letter case, so "EN" does not match "en".
        QTest::newRow("language in other letter case")
            << topic(QStringLiteral("<title lang=\"EN\" state=\"complete\" stamp=\"s\">D</title>")) << "" << ""
            << QStringList{notFound(QStringLiteral("title")), notFound(QStringLiteral("title"))};
        // A title without lang gives empty state and stamp and, unlike a mismatched lang, shows no
        // message.
        QTest::newRow("title without lang") << topic(QStringLiteral("<title state=\"complete\" stamp=\"s\">D</title>")) << "" << "" << QStringList{};
        QTest::newRow("no topic") << "<p></p>" << "" << "" << QStringList{notFound(QStringLiteral("topic")), notFound(QStringLiteral("topic"))};
    }

    void extractStateAndStamp()
    {
        QFETCH(QString, xml);
        QFETCH(QString, state);
        QFETCH(QString, stamp);
        QFETCH(QStringList, messages);
        ScopedScriptedDialogs dialogs;
        cTopic topic;
        QCOMPARE(topic.ExtractState(xml), state);
        QCOMPARE(topic.ExtractStamp(xml), stamp);
        QCOMPARE(dialogs.messages(), messages);
        // The lookups return values without changing the object's own state and stamp.
        QCOMPARE(topic.State(), QStringLiteral("uncomplete"));
        QCOMPARE(topic.Stamp(), QString());
    }
};

QTEST_MAIN(tst_topic)
#include "tst_topic.moc"
