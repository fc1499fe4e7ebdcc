/*
 * Tests TopicLanguage, which merges one writer's language part into a topic as its file holds it
 * now. Each case builds three documents with loaded(): read is the topic as the writer read it,
 * now is the file's current topic and mine is the writer's version. The tests then call put, check
 * or unchanged on their root elements for one language. put must take the writer's title and
 * block, keep other text and another program's state reset, and report whether it changed the
 * part. check must ask through scripted dialogs only on a real conflict.
 */
#include "common/ScriptedDialogs.h"
#include "platform/xml/XmlDocument.h"
#include "store/TopicLanguage.h"

#include <QtTest>

namespace {

// A topic in English and German, its German part written as given.
QString topic(const QString &german, const QString &english = QStringLiteral("<p>One</p>"))
{
    // The german argument is split at '|'. The piece before it goes right after the English title
    // and the piece after it goes right after the English block. So "|" alone gives a topic with
    // no German part.
    return QStringLiteral(R"(<topic id="topic4"><title lang="en" state="uncomplete" stamp="e1">Accounts</title>)")
           + german.section(u'|', 0, 0)
           + QStringLiteral(R"(<context><id>200</id></context><onelang lang="en">)") + english
           + QStringLiteral("</onelang>") + german.section(u'|', 1, 1) + QStringLiteral("</topic>");
}

QString germanPart(const QString &title, const QString &state, const QString &text)
{
    // The '|' in the result is where topic() splits it. %1 is the state, %2 the title and %3 the
    // paragraph text, in the order arg receives them.
    return QStringLiteral(R"(<title lang="de" state="%1" stamp="d1">%2</title>|<onelang lang="de"><p>%3</p></onelang>)")
        .arg(state, title, text);
}

XmlDocument loaded(const QString &xml)
{
    XmlDocument document;
    // A fixture that does not load ends the whole run with qFatal rather than failing one row,
    // because every later check would be meaningless.
    if (!TopicLanguage::load(document, xml))
        qFatal("The topic does not load: %s", qPrintable(xml));
    return document;
}

} // namespace

// One writer's language part put into the topic as its file holds it now.
class tst_topiclanguage : public QObject
{
    Q_OBJECT
private slots:
    // Mine takes the German title and block; the English text and the
    // context record stay as the file has them now; a title's state set by
    // another program stays unless the writer changed it too.
    void putKeepsWhatOthersChanged_data()
    {
        QTest::addColumn<QString>("readState");
        QTest::addColumn<QString>("nowState");
        QTest::addColumn<QString>("mineState");
        QTest::addColumn<QString>("expectedState");
        QTest::newRow("no one changed the state") << "uncomplete" << "uncomplete" << "uncomplete" << "uncomplete";
        // An empty state in now stands for a reset by another program. The writer kept the state
        // as read, so the reset stays.
        QTest::newRow("another program reset it") << "complete" << "" << "complete" << "";
        // Only the writer changed the state, so the writer's complete is taken.
        QTest::newRow("the writer locked it") << "uncomplete" << "uncomplete" << "complete" << "complete";
        // When both sides changed the state, the writer's value wins over the file's.
        QTest::newRow("both changed it") << "complete" << "" << "uncomplete" << "uncomplete";
    }

    void putKeepsWhatOthersChanged()
    {
        QFETCH(QString, readState);
        QFETCH(QString, nowState);
        QFETCH(QString, mineState);
        QFETCH(QString, expectedState);
        const XmlDocument read = loaded(topic(germanPart(QStringLiteral("Konten"), readState, QStringLiteral("Eins"))));
        // Only now has the changed English text. The expected topic keeps it, which shows that the
        // English block comes from the file and not from mine.
        XmlDocument now = loaded(topic(germanPart(QStringLiteral("Konten"), nowState, QStringLiteral("Eins")),
                                       QStringLiteral("<p>One, by Author</p>")));
        const XmlDocument mine = loaded(topic(germanPart(QStringLiteral("Kontenliste"), mineState, QStringLiteral("Zwei"))));

        // put changes now in place; read is what tells it whether mine's state differs from what
        // the writer started with.
        TopicLanguage::put(now, read.documentElement(), mine.documentElement(), QStringLiteral("de"));

        // The serialized roots are compared, so element order and attributes are checked as well
        // as the text.
        QCOMPARE(now.documentElement().xml(),
                 loaded(topic(germanPart(QStringLiteral("Kontenliste"), expectedState, QStringLiteral("Zwei")),
                              QStringLiteral("<p>One, by Author</p>")))
                     .documentElement()
                     .xml());
    }

    // A part the file's topic lacks is put where the topic's order wants it.
    void putIntoATopicWithoutThePart()
    {
        // Neither read nor now has a German part. The result must equal mine, so the German title
        // lands after the English title and the German block after the English block.
        const XmlDocument read = loaded(topic(QStringLiteral("|")));
        XmlDocument now = loaded(topic(QStringLiteral("|")));
        const XmlDocument mine = loaded(topic(germanPart(QStringLiteral("Konten"), QString(), QStringLiteral("Eins"))));
        TopicLanguage::put(now, read.documentElement(), mine.documentElement(), QStringLiteral("de"));
        QCOMPARE(now.documentElement().xml(), mine.documentElement().xml());
    }

    // Only the block: the titles stay as the file has them.
    void putBlockOnly()
    {
        const XmlDocument read = loaded(topic(germanPart(QStringLiteral("Konten"), QString(), QStringLiteral("Eins"))));
        XmlDocument now = loaded(topic(germanPart(QStringLiteral("Konten"), QString(), QStringLiteral("Eins"))));
        // mine differs from the others only in its English block, whose p gains a transid.
        const XmlDocument mine = loaded(topic(germanPart(QStringLiteral("Konten"), QString(), QStringLiteral("Eins")),
                                              QStringLiteral(R"(<p transid="1trans">One</p>)")));
        // With BlockOnly and "en", only the English block is taken. The titles are the same in all
        // three documents, so the result must equal mine exactly.
        TopicLanguage::put(now, read.documentElement(), mine.documentElement(), QStringLiteral("en"), TopicLanguage::BlockOnly);
        QCOMPARE(now.documentElement().xml(), mine.documentElement().xml());
    }

    // The writer is asked only where the part in the file is neither as it
    // was read nor as the writer has it; the state or the numbering alone
    // is no conflict.
    void checkAsksOnlyOnAConflict_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("expected");
        // read is the same for every row, and mine always has the title Kontenliste and the text
        // Zwei. A conflict therefore means now differs from both.
        const QString read = germanPart(QStringLiteral("Konten"), QStringLiteral("complete"), QStringLiteral("Eins"));
        const QString theirs = germanPart(QStringLiteral("Konten"), QStringLiteral("complete"), QStringLiteral("Drei"));
        QTest::newRow("unchanged") << read << 0 << int(TopicLanguage::NoConflict);
        // An emptied state alone does not count as the part having changed.
        QTest::newRow("only the state reset")
            << germanPart(QStringLiteral("Konten"), QString(), QStringLiteral("Eins")) << 0 << int(TopicLanguage::NoConflict);
        // A transid added to the p alone does not count either.
        QTest::newRow("only numbered") << QString(read).replace(QStringLiteral("<p>"), QStringLiteral("<p transid=\"1trans\">")) << 0
                                       << int(TopicLanguage::NoConflict);
        // When the file already holds what the writer has, there is nothing to ask.
        QTest::newRow("already as mine")
            << germanPart(QStringLiteral("Kontenliste"), QStringLiteral("complete"), QStringLiteral("Zwei")) << 0
            << int(TopicLanguage::NoConflict);
        // The answers Yes, No and Cancel map to KeepMine, TakeTheirs and Cancel.
        QTest::newRow("theirs, keep mine") << theirs << int(Dialogs::Yes) << int(TopicLanguage::KeepMine);
        QTest::newRow("theirs, take theirs") << theirs << int(Dialogs::No) << int(TopicLanguage::TakeTheirs);
        QTest::newRow("theirs, cancel") << theirs << int(Dialogs::Cancel) << int(TopicLanguage::Cancel);
    }

    void checkAsksOnlyOnAConflict()
    {
        QFETCH(QString, now);
        QFETCH(int, answer);
        QFETCH(int, expected);
        ScopedScriptedDialogs script;
        // Rows with answer 0 script nothing. Any dialog shown on those rows would make the message
        // count below non-zero.
        if (answer)
            script.answer(answer);
        const XmlDocument read = loaded(topic(germanPart(QStringLiteral("Konten"), QStringLiteral("complete"), QStringLiteral("Eins"))));
        const XmlDocument file = loaded(topic(now));
        const XmlDocument mine = loaded(topic(germanPart(QStringLiteral("Kontenliste"), QStringLiteral("complete"), QStringLiteral("Zwei"))));

        // The last argument is the topic title named in the question text.
        const TopicLanguage::Choice choice = TopicLanguage::check(read.documentElement(), file.documentElement(),
                                                                  mine.documentElement(), QStringLiteral("de"), QStringLiteral("Konten"));

        QCOMPARE(int(choice), expected);
        QCOMPARE(script.messages().size(), answer ? 1 : 0);
        if (answer) {
            QVERIFY(script.messages().first().startsWith(QStringLiteral("Topic \"Konten\" (de) has been saved by another program")));
            // Only the low four bits of the shown style are compared with YesNoCancel.
            QCOMPARE(script.shown().first().style & 0xf, int(Dialogs::YesNoCancel));
        }
        // Every scripted answer must have been used up.
        QCOMPARE(script.pending(), 0);
    }

    // A save whose part leaves the topic as the file holds it writes
    // nothing: only the language title's stamp may differ, attributes may
    // stand in another order and a table's columns anywhere in the table.
    void unchangedOnlyWhereAllIsKept_data()
    {
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("unchanged");
        QTest::addColumn<bool>("inPart"); // what differs is English
        const QString before = UnchangedBefore;
        // Each row edits UnchangedBefore by replacing the from text. replace changes every match,
        // so a from text that occurs twice changes in both places.
        const auto changed = [&before](const char *from, const char *to) {
            return QString(before).replace(QString::fromUtf8(from), QString::fromUtf8(to));
        };
        QTest::newRow("the same") << before << true << true;
        // Only the English title's stamp is forgiven. The German stamp row below counts as a
        // change.
        QTest::newRow("the title's stamp") << changed("stamp=\"e1\"", "stamp=\"e2\"") << true << true;
        QTest::newRow("the title without a stamp") << changed(" stamp=\"e1\"", "") << true << true;
        QTest::newRow("attributes in another order")
            << changed("border=\"all\" colnumber=\"2\" transid=\"6trans\"", "transid=\"6trans\" border=\"all\" colnumber=\"2\"")
            << true << true;
        // Columns may move relative to the rows but not among themselves, as the columns' order
        // row shows.
        QTest::newRow("columns after the rows")
            << changed("<col width=\"2*\"></col><col width=\"5*\"></col><row><cell>a</cell><cell>b</cell></row>",
                       "<row><cell>a</cell><cell>b</cell></row><col width=\"2*\"></col><col width=\"5*\"></col>")
            << true << true;
        QTest::newRow("the title's state") << changed("state=\"uncomplete\"", "state=\"complete\"") << false << true;
        // inPart is false because the difference lies in the German title, which a put for "en"
        // leaves alone.
        QTest::newRow("another language's stamp") << changed("stamp=\"d1\"", "stamp=\"d2\"") << false << false;
        QTest::newRow("a width") << changed("<col width=\"2*\">", "<col width=\"1*\">") << false << true;
        QTest::newRow("the columns' order")
            << changed("<col width=\"2*\"></col><col width=\"5*\"></col>", "<col width=\"5*\"></col><col width=\"2*\"></col>")
            << false << true;
        QTest::newRow("a text") << changed("<p transid=\"3trans\">One</p>", "<p transid=\"3trans\">Two</p>") << false << true;
        // Here the notice loses its output attribute entirely.
        QTest::newRow("an attribute dropped") << changed(" output=\"print\"", "") << false << true;
        QTest::newRow("an attribute's value") << changed("output=\"print\"", "output=\"online\"") << false << true;
        QTest::newRow("blocks in another order")
            << changed("<p transid=\"3trans\">One</p><p>Two</p>", "<p>Two</p><p transid=\"3trans\">One</p>") << false << true;
    }

    void unchangedOnlyWhereAllIsKept()
    {
        QFETCH(QString, after);
        QFETCH(bool, unchanged);
        const XmlDocument before = loaded(UnchangedBefore);
        const XmlDocument now = loaded(after);
        // Even for "en", a different German stamp makes the result false. So unchanged looks at
        // the whole topic and forgives only the English title's stamp.
        QCOMPARE(TopicLanguage::unchanged(before.documentElement(), now.documentElement(), QStringLiteral("en")), unchanged);
    }

    // A put tells as much of the part it puts; another language's part it leaves.
    void putTellsAChange_data()
    {
        // Reuses the same rows, so put and unchanged are checked against the same edits.
        unchangedOnlyWhereAllIsKept_data();
    }

    void putTellsAChange()
    {
        QFETCH(QString, after);
        QFETCH(bool, unchanged);
        QFETCH(bool, inPart);
        XmlDocument now = loaded(UnchangedBefore);
        const XmlDocument read = loaded(UnchangedBefore);
        const XmlDocument mine = loaded(after);
        // put returns true only when the English part differs beyond what unchanged forgives. In
        // the German stamp row it returns false, because put leaves that part as the file has it.
        QCOMPARE(TopicLanguage::put(now, read.documentElement(), mine.documentElement(), QStringLiteral("en")),
                 !unchanged && inPart);
        // The English stamp is taken from mine even when put reports no change. In the stamp row,
        // for example, now ends with e2, and in the row without a stamp it ends with none.
        QCOMPARE(TopicLanguage::title(now.documentElement(), QStringLiteral("en")).getAttribute(QStringLiteral("stamp")),
                 TopicLanguage::title(mine.documentElement(), QStringLiteral("en")).getAttribute(QStringLiteral("stamp")));
    }

private:
    // Base topic for the unchanged and put rows. It has English and German titles and an English
    // block with one numbered and one unnumbered p, a print-only notice and a numbered two-column
    // table. The German block is empty.
    const QString UnchangedBefore = QStringLiteral(
        R"(<topic id="topic4"><title lang="en" state="uncomplete" stamp="e1">Accounts</title>)"
        R"(<title lang="de" state="uncomplete" stamp="d1">Konten</title><onelang lang="en">)"
        R"(<p transid="3trans">One</p><p>Two</p><notice output="print"><p>N</p></notice>)"
        R"(<table border="all" colnumber="2" transid="6trans"><col width="2*"></col><col width="5*"></col>)"
        R"(<row><cell>a</cell><cell>b</cell></row><title>T</title></table></onelang><onelang lang="de"></onelang></topic>)");
};

QTEST_GUILESS_MAIN(tst_topiclanguage)
#include "tst_topiclanguage.moc"
