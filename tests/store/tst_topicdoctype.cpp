#include "platform/xml/XmlDocument.h"
#include "store/cStack.h"
#include "store/mTemplates.h"

#include <QtTest>

namespace {
QString newOneLanguageTopic()
{
    // The language stack holds only "en", so the template is asked for a topic in that one
    // language.
    cStack english;
    english.Push(QStringLiteral("en"));
    return mTemplates::NewTopicText(QStringLiteral("topic1"), QStringLiteral("Start"), english);
}
}

class tst_topicdoctype : public QObject
{
    Q_OBJECT
private slots:
    void validTopics_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::newRow("new topic") << newOneLanguageTopic();
        // Covers each block kind the rules accept: nested sign and link, an anchor, a p title,
        // images, a notice, a list, and a table with columns, header, cells and its title after
        // the rows. It also has a link by topic id and one with a web label.
        QTest::newRow("every block") << QStringLiteral(
            "<topic id=\"topic2\" output=\"online\"><title lang=\"en\" state=\"complete\" stamp=\"s\">All</title>"
            "<onelang lang=\"en\"><index transid=\"1trans\"><primary>a</primary><secondary>b</secondary></index>"
            "<p output=\"print\">Text <sign>bold <link ref=\"topic1\"/></sign><anchor id=\"anchor1\" name=\"here\"/><title>h</title></p>"
            "<image file=\"img\\en\\a.png\" format=\"PNG\" scale=\"100\">Caption</image>"
            "<notice><title>Note</title><p>n</p></notice><list format=\"number\"><item>one</item></list>"
            "<table border=\"all\" colnumber=\"2\"><col width=\"1\"/><col width=\"2\"/><header><cell>h</cell></header>"
            "<row><cell align=\"center\"><image file=\"img\\en\\b.png\" format=\"JPG\" scale=\"50\"></image></cell>"
            "<cell><p>x</p></cell></row><title>T</title></table>"
            "<p><link ref=\"https://example.org\" weblabel=\"web\"/></p></onelang></topic>");
    }

    void validTopics()
    {
        QFETCH(QString, topic);
        XmlDocument document;
        // If validation fails, the parse error's reason becomes the failure message, so a rule
        // change shows which part was refused.
        QVERIFY2(mTemplates::ValidateTopic(topic, document), qPrintable(document.parseError().reason));
        QCOMPARE(document.documentElement().nodeName(), QStringLiteral("topic"));
    }

    void brokenTopics_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::newRow("empty list") << QStringLiteral(
            "<topic id=\"topic1\"><title lang=\"en\">A</title><onelang lang=\"en\"><list format=\"bullet\"></list></onelang></topic>");
        QTest::newRow("two titles") << QStringLiteral(
            "<topic id=\"topic1\"><title lang=\"en\">A</title><title lang=\"de\">A</title><onelang lang=\"en\"></onelang></topic>");
        // In validTopics, output takes the values online and print; paper is neither of them.
        QTest::newRow("unknown output") << QStringLiteral(
            "<topic id=\"topic1\"><title>A</title><onelang lang=\"en\"><p output=\"paper\">x</p></onelang></topic>");
        // Both anchors use id a1, so the second one declares an id that is already taken.
        QTest::newRow("anchor id twice") << QStringLiteral(
            "<topic id=\"topic1\"><title lang=\"en\">A</title><onelang lang=\"en\"><p><anchor id=\"a1\" name=\"x\"/>"
            "<anchor id=\"a1\" name=\"y\"/></p></onelang></topic>");
        // A bare & makes the text not well formed, so it fails at parsing, before any rule is
        // checked.
        QTest::newRow("not well formed") << QStringLiteral("<topic id=\"topic1\"><title>A & B</title><onelang lang=\"en\"/></topic>");
    }

    void brokenTopics()
    {
        QFETCH(QString, topic);
        XmlDocument document;
        QVERIFY(!mTemplates::ValidateTopic(topic, document));
        QVERIFY(document.parseError().failed());
        QCOMPARE(document.parseError().line, 1);
        QVERIFY(!document.parseError().reason.isEmpty());
    }

    // The rules are read once and kept: what one topic declared or used
    // (its ids, its failure) is gone at the next.
    void rulesKeptBetweenTopics()
    {
        const QString anchored = QStringLiteral(
            "<topic id=\"topic1\"><title lang=\"en\">A</title><onelang lang=\"en\"><p><anchor id=\"a1\" name=\"x\"/></p>"
            "</onelang></topic>");
        const QString broken = QStringLiteral("<topic id=\"topic1\"><title lang=\"en\">A</title></topic>");
        // The order matters. The second anchored topic declares a1 again, which must not count as
        // a duplicate. The anchored topic after the broken one must pass, which shows the failure
        // was not kept.
        for (const QString &topic : {anchored, anchored, broken, anchored}) {
            XmlDocument document;
            QCOMPARE(mTemplates::ValidateTopic(topic, document), topic == anchored);
        }
    }
};

QTEST_MAIN(tst_topicdoctype)
#include "tst_topicdoctype.moc"
