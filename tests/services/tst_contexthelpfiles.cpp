/*
 * Tests for the context help files: reading, writing and merging the map of form names to help
 * ids, rewriting chapter files with context records, reading those records back into topic and
 * form trees, and the form collection itself. Helpers turn "name|caption|number" strings into a
 * ContextHelpForms and back, so each check compares plain string lists. Fixture copies go into
 * numbered folders of one temporary directory, so each test edits its own copy.
 * ScopedScriptedDialogs collects the messages the code would show, so tests can assert on them.
 * init sets the current language to "en" before every test function, and cleanup clears it
 * afterwards.
 */
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "platform/ui/TreeView.h"
#include "services/ContextHelpForms.h"
#include "services/ContextHelpMap.h"
#include "services/ContextHelpTree.h"
#include "services/cSAXHelpContextTopic.h"
#include "services/cSAXHelpContextUpdate.h"
#include "store/BookElements.h"
#include "store/StagedRewrite.h"
#include "store/StoreError.h"
#include "store/mCommon.h"
#include "store/tree/cTreeView.h"
#include "support/MapText.h"
#include "common/ProjectFiles.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using ProjectFiles::utf16Bytes;
using ProjectFiles::utf16Text;

namespace {


// In the map tests the caption is the form's caption. In the rewrite tests it carries the topic's
// title path joined by backslashes, for example "Start\\Intro".
cContextHelp record(const QString &name, const QString &caption, const QString &number)
{
    cContextHelp form;
    form.setTag(name);
    form.setCaption(caption);
    form.setID(number);
    return form;
}

// "name|caption|number" per record, in order.
QStringList lines(const ContextHelpForms &forms)
{
    QStringList result;
    for (int i = 0; i < forms.count(); ++i)
        result << forms.at(i).Tag() + u'|' + forms.at(i).Caption() + u'|' + forms.at(i).ID();
    return result;
}

// Each line must split into at least three parts. The result of add is not checked, so a second
// line for a name already present (letter case aside) does not reach the collection.
ContextHelpForms formsOf(const QStringList &records)
{
    ContextHelpForms forms;
    for (const QString &line : records) {
        const QStringList parts = line.split(u'|');
        forms.add(record(parts.at(0), parts.at(1), parts.at(2)));
    }
    return forms;
}

// Writes text as the map at path through the staged rewrite.
bool writeMap(const QString &path, const QString &text)
{
    // The staging file sits beside the map's folder: for "/t/helpcontextid.xml" it is "/t.vlp".
    // The && short-circuits, so commit runs only when staging succeeded.
    StagedRewrite staged(QFileInfo(path).absolutePath() + u".vlp"_s, u"Map"_s);
    return staged.stage(path, text) == WorkFile::Staged && staged.commit();
}

// The forms tree as the mapping window fills it.
void fillForms(TreeView &tree, const ContextHelpForms &forms)
{
    // Every form becomes a top-level node keyed by its name and marked Unassigned, and its number
    // is kept in the node's Tag.
    for (int i = 0; i < forms.count(); ++i) {
        TreeNode *node = tree.Add(nullptr, TreeView::Last, forms.at(i).Tag(), ContextHelpTree::formText(forms.at(i)),
                                  ContextHelpTree::Unassigned);
        node->Tag = forms.at(i).ID();
    }
    // After this sort, the tree's order follows column 0 rather than the collection's order;
    // readsRecords checks the assigned forms in that tree order.
    tree.setSortingEnabled(true);
    tree.sortItems(0, Qt::AscendingOrder);
}

// The fixture project's pairs as "title path = form name".
QStringList pairLines(const QList<cPair> &pairs)
{
    QStringList result;
    for (const cPair &pair : pairs) {
        QString path = pair.topicNode()->FullPath();
        // Drops the first segment of the full path: "X\\Start\\Intro" becomes "Start\\Intro". With
        // no backslash, indexOf gives -1, mid(0) keeps the whole path.
        path = path.mid(path.indexOf(u'\\') + 1);
        result << path + u" = "_s + pair.formNode()->Key();
    }
    return result;
}

} // namespace

class tst_contexthelpfiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Each call copies the fixture into a fresh folder "1", "2", and so on, so no test sees
    // another's edits. Returns the copy's "Context/" folder with a trailing slash, or an empty
    // string if copying failed.
    QString copyFixture()
    {
        const QString folder = m_dir.filePath(QString::number(++m_copies));
        return TestSupport::copyTree(TestSupport::fixture(u"services/contexthelp"_s), folder) ? folder + u"/Context/"_s
                                                                                             : QString();
    }
    int m_copies = 0;

    // Rewrites a chapter file of a fixture copy with records ("path|name|number").
    QString rewrite(const QString &chapter, const QList<cContextHelp> &records)
    {
        const QString folder = copyFixture();
        cSAXHelpContextUpdate filter;
        filter.DataIn(records);
        // chopped(1) drops the trailing slash, so the staging file is ".../N/Context.vlp". The
        // chapter is relative to the Context folder, so "../plain.xml" reaches the copy's root.
        StagedRewrite staged(folder.chopped(1) + u".vlp"_s, u"Records"_s);
        // An empty result on a failed stage or commit makes the caller's comparison fail, instead
        // of reading the untouched file.
        if (staged.stage(folder + chapter, filter) != WorkFile::Staged || !staged.commit())
            return {};
        return utf16Text(folder + chapter);
    }

private slots:
    // The rewrite and the topic reader match titles and blocks by this language, as the expected
    // lang="en" output shows.
    void init() { mCommon::CurrentLanguage = u"en"_s; }
    void cleanup() { mCommon::CurrentLanguage.clear(); }

    // What the window changed since it read the map, applied to the map as
    // its file is now, form by form: a form changed here takes its place, a
    // new one comes last, every other form stays as the file has it. A form
    // another program added, changed or deleted that was changed here too
    // is refused, naming it and what happened.
    void mergeTakesOnlyTheChangedForms_data()
    {
        // The map as the window read it; "now" is the file at save time; "merged" is the expected
        // file; an empty "refusal" means the merge must succeed.
        QTest::addColumn<QStringList>("read");
        QTest::addColumn<QStringList>("steps"); // "add:n|c|i", "edit:old=n|c|i", "remove:name", "clear"
        QTest::addColumn<QStringList>("now");
        QTest::addColumn<QStringList>("merged");
        QTest::addColumn<QString>("refusal");
        const QString a = u"A|a|1"_s;
        const QString b = u"B|b|2"_s;
        const QString c = u"C|c|3"_s;
        const QString m = u"M|m|9"_s;
        // Only c differs, and it was not read here, so the file's version stays.
        QTest::newRow("nothing changed: theirs stays") << QStringList{a, b} << QStringList() << QStringList{a, b, c}
                                                       << QStringList{a, b, c} << QString();
        QTest::newRow("added after theirs") << QStringList{a} << QStringList{u"add:"_s + m} << QStringList{a, c}
                                            << QStringList{a, c, m} << QString();
        QTest::newRow("edited in its place") << QStringList{a, b} << QStringList{u"edit:A=A|x|1"_s} << QStringList{a, b, c}
                                             << QStringList{u"A|x|1"_s, b, c} << QString();
        QTest::newRow("renamed in its place") << QStringList{a, b} << QStringList{u"edit:A=Z|a|1"_s} << QStringList{a, b, c}
                                              << QStringList{u"Z|a|1"_s, b, c} << QString();
        // "a" removes A: remove ignores letter case.
        QTest::newRow("removed") << QStringList{a, b} << QStringList{u"remove:a"_s} << QStringList{a, b, c}
                                 << QStringList{b, c} << QString();
        // removeAll drops only what was read (a, b); c came from the file afterwards and survives.
        QTest::newRow("cleared: theirs stays") << QStringList{a, b} << QStringList{u"clear"_s} << QStringList{a, b, c}
                                               << QStringList{c} << QString();
        // A removed and added again counts as new, so it goes last after c instead of taking A's
        // old place.
        QTest::newRow("removed and made again") << QStringList{a} << QStringList{u"remove:A"_s, u"add:A|new|5"_s}
                                                << QStringList{a, c} << QStringList{c, u"A|new|5"_s} << QString();
        QTest::newRow("the same form added by both") << QStringList{a} << QStringList{u"add:"_s + m} << QStringList{a, m}
                                                     << QStringList{a, m} << QString();
        QTest::newRow("removed by both") << QStringList{a, b} << QStringList{u"remove:A"_s} << QStringList{b}
                                         << QStringList{b} << QString();
        // The file's "m" collides with the added "M", letter case aside, and the refusal names the
        // file's spelling.
        QTest::newRow("name taken there") << QStringList{a} << QStringList{u"add:"_s + m} << QStringList{a, u"m|other|8"_s}
                                          << QStringList()
                                          << u"Form with same name already exists!\r\nAnother program has added the form \"m\" meanwhile."_s;
        QTest::newRow("renamed onto a name taken there")
            << QStringList{a} << QStringList{u"edit:A=B|a|1"_s} << QStringList{a, b} << QStringList()
            << u"Form with same name already exists!\r\nAnother program has added the form \"B\" meanwhile."_s;
        QTest::newRow("edited, deleted there") << QStringList{a} << QStringList{u"edit:A=A|x|1"_s} << QStringList{c}
                                               << QStringList()
                                               << u"Form \"A\" can not be changed!\r\nAnother program has deleted it meanwhile."_s;
        QTest::newRow("edited, changed there")
            << QStringList{a} << QStringList{u"edit:A=A|x|1"_s} << QStringList{u"A|theirs|1"_s} << QStringList()
            << u"Form \"A\" can not be changed!\r\nAnother program has changed it meanwhile."_s;
        // A removal conflicts with a change made there just as an edit does.
        QTest::newRow("removed, changed there")
            << QStringList{a} << QStringList{u"remove:A"_s} << QStringList{u"A|theirs|1"_s} << QStringList()
            << u"Form \"A\" can not be changed!\r\nAnother program has changed it meanwhile."_s;
    }
    void mergeTakesOnlyTheChangedForms()
    {
        QFETCH(QStringList, read);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, now);
        QFETCH(QStringList, merged);
        QFETCH(QString, refusal);
        ContextHelpForms mine = formsOf(read);
        // Marks the state as read before the steps, so every step counts as a change made since
        // reading.
        mine.markRead();
        for (const QString &step : std::as_const(steps)) {
            const QString what = step.section(u':', 0, 0);
            const QString value = step.section(u':', 1);
            if (what == u"add")
                QVERIFY(mine.add(formsOf({value}).at(0)));
            else if (what == u"edit")
                *mine.find(value.section(u'=', 0, 0)) = formsOf({value.section(u'=', 1)}).at(0);
            else if (what == u"remove")
                mine.remove(value);
            else
                mine.removeAll();
        }
        ContextHelpForms file = formsOf(now);
        try {
            // merge applies mine onto file in place; a refusal arrives as a StoreError numbered
            // Refused.
            ContextHelpMap::merge(file, mine);
        } catch (const StoreError &error) {
            QCOMPARE(error.number(), int(StoreError::Refused));
            QCOMPARE(error.description(), refusal);
            return;
        }
        // A row that expects a refusal fails here if the merge went through.
        QCOMPARE(refusal, QString());
        QCOMPARE(lines(file), merged);
    }


    // The file is one line of UTF-16 LE after a byte-order mark: the head,
    // the records in order, "</forms>"; markup characters escaped.
    void writesMap_data()
    {
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QString>("body");
        // No records give an empty body between the head and "</forms>".
        QTest::newRow("empty") << QStringList() << QString();
        // Two forms may share a number, and an empty caption is written as a start and an end tag.
        QTest::newRow("two of one number")
            << QStringList{u"Main|Main window|10"_s, u"Opts||10"_s}
            << u"<form><name>Main</name><caption>Main window</caption><helpid>10</helpid></form>"
               u"<form><name>Opts</name><caption></caption><helpid>10</helpid></form>"_s;
        // &, < and > are escaped; double quotes in text stay as they are.
        QTest::newRow("markup characters")
            << QStringList{u"a&b|<x> & \"y\"|1<2"_s}
            << u"<form><name>a&amp;b</name><caption>&lt;x&gt; &amp; \"y\"</caption><helpid>1&lt;2</helpid></form>"_s;
    }
    void writesMap()
    {
        QFETCH(QStringList, records);
        QFETCH(QString, body);
        const QString path = m_dir.filePath(u"helpcontextid.xml"_s);
        QVERIFY(writeMap(path, ContextHelpMap::text(formsOf(records))));
        // The expected bytes are built from the body by mapText and utf16Bytes, so this compares
        // the exact file, mark and encoding included.
        QCOMPARE(TestSupport::readAll(path), utf16Bytes(mapText(body)));
        ContextHelpForms read;
        ScopedScriptedDialogs script;
        // Round trip: reading the written file back gives the same lines and shows no message.
        QVERIFY(ContextHelpMap::read(path, read));
        QCOMPARE(lines(read), records);
        QCOMPARE(script.messages(), QStringList());
    }

    // Texts lose the characters below the blank at their start and nothing
    // else; text between the elements does not count; the root is not checked.
    void readsMap_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QStringList>("messages");
        // "\n  Main" loses only the newline and keeps its spaces. "\tMain window \n" loses the tab
        // and keeps the trailing " \n". <caption/> reads as empty.
        QTest::newRow("written by hand")
            << QByteArray("<?xml version=\"1.0\"?>\n<forms>\n\t<form>\n\t\t<name>\n  Main</name>\n\t\t<caption>\tMain "
                          "window \n</caption>\n\t\t<helpid>10</helpid>\n\t</form>\n\t<form><name>Opts</name><caption/>"
                          "<helpid>20</helpid></form>\n</forms>\n")
            << QStringList{u"  Main|Main window \n|10"_s, u"Opts||20"_s} << QStringList();
        // A missing caption reads as empty; <note>, <other> and the root "list" are ignored.
        QTest::newRow("other root and elements")
            << QByteArray("<list><form><name>A</name><note>x</note><helpid>1</helpid></form><other>t</other></list>")
            << QStringList{u"A||1"_s} << QStringList();
        QTest::newRow("no forms") << QByteArray("<forms/>") << QStringList() << QStringList();
        // MAIN and opts repeat earlier names, so only the first records stay, and one message
        // lists the dropped names in file order.
        QTest::newRow("names twice, case aside")
            << QByteArray("<forms><form><name>Main</name><caption>1</caption><helpid>1</helpid></form>"
                          "<form><name>MAIN</name><caption>2</caption><helpid>2</helpid></form>"
                          "<form><name>Opts</name><caption>3</caption><helpid>3</helpid></form>"
                          "<form><name>opts</name><caption>4</caption><helpid>4</helpid></form></forms>")
            << QStringList{u"Main|1|1"_s, u"Opts|3|3"_s}
            << QStringList{u"The context help map names these forms more than once; only their first records are "
                           u"kept: MAIN, opts"_s};
    }
    void readsMap()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, records);
        QFETCH(QStringList, messages);
        const QString path = m_dir.filePath(u"map.xml"_s);
        QVERIFY(TestSupport::writeAll(path, content));
        ContextHelpForms forms;
        ScopedScriptedDialogs script;
        QVERIFY(ContextHelpMap::read(path, forms));
        QCOMPARE(lines(forms), records);
        QCOMPARE(script.messages(), messages);
    }

    void missingMapIsEmpty()
    {
        ContextHelpForms forms;
        ScopedScriptedDialogs script;
        // A file that does not exist reads as success with no forms and no message.
        QVERIFY(ContextHelpMap::read(m_dir.filePath(u"none.xml"_s), forms));
        QCOMPARE(forms.count(), 0);
        QCOMPARE(script.messages(), QStringList());
    }

    // The parser's message, and the caller learns that the map is not whole.
    void brokenMap()
    {
        const QString path = m_dir.filePath(u"broken.xml"_s);
        // The second <form> is never closed, so the parser stops at the end of input.
        QVERIFY(TestSupport::writeAll(path, "<forms><form><name>A</name><caption/><helpid>1</helpid></form><form>"));
        ContextHelpForms forms;
        ScopedScriptedDialogs script;
        // Exactly one message, and read returns false.
        QVERIFY(!ContextHelpMap::read(path, forms));
        QCOMPARE(script.messages().size(), 1);
        QVERIFY(script.messages().at(0).startsWith(u"The SAX parser error!"_s));
    }

    // A map from anywhere: its external entities are never read.
    void externalEntityNotRead()
    {
        // The secret sits beside the map, where the relative SYSTEM id would resolve.
        const QString secret = m_dir.filePath(u"secret.txt"_s);
        QVERIFY(TestSupport::writeAll(secret, "secret"));
        const QString path = m_dir.filePath(u"entity.xml"_s);
        QVERIFY(TestSupport::writeAll(path, "<!DOCTYPE forms [<!ENTITY s SYSTEM \"secret.txt\">]><forms><form><name>"
                                            "a&s;</name><caption/><helpid>1</helpid></form></forms>"));
        ContextHelpForms forms;
        ScopedScriptedDialogs script;
        // The return value is not checked: whether the parser accepts or rejects the DOCTYPE, the
        // secret must not appear in any record.
        ContextHelpMap::read(path, forms);
        for (const QString &line : lines(forms))
            QVERIFY2(!line.contains(u"secret"_s), qPrintable(line));
    }

    // Without records, a rewrite keeps elements, attributes and texts; it
    // loses comments, processing instructions, the declaration, lone
    // line breaks and leading control characters; values come out escaped
    // and an empty element as a start and an end tag.
    void rewriteWithoutRecords()
    {
        // The path leaves the Context folder for the copy's root; no records are given, so only
        // the rewrite's own normalising shows.
        QCOMPARE(rewrite(u"../plain.xml"_s, {}),
                 u"<chapter><title lang=\"en\">Plain</title><topic id=\"topic1\"><title lang=\"en\" state=\"complete\" "
                 u"stamp=\"1/2/2025 3:04:05 PM\">Title</title><onelang lang=\"en\"><p output=\"online\" note=\"a &amp; "
                 u"&quot;b&quot; &lt;c&gt;\">Text &amp; more<br></br></p><image file=\"x.png\"></image></onelang>"
                 u"</topic></chapter>"_s);
    }

    // Every topic holds exactly the records of its title path, in list
    // order, before its current-language block; two topics of one path both
    // get them; the records found elsewhere are gone. A topic without its
    // block, without its title, or inside an element without one gets none.
    void recordsBeforeTheCurrentBlock()
    {
        // Passing on each record: frmA and frmB go to both Intro topics, in list order. frmC's
        // topic has no "en" block, and frmD names the chapter, not a topic. frmE's topic sits in a
        // subchapter without an "en" title, and frmF's path uses the German title. frmG differs
        // only in case, so matching is case-sensitive.
        const QList<cContextHelp> records{
            record(u"frmA"_s, u"Start\\Intro"_s, u"1"_s),  record(u"frmC"_s, u"Start\\Lonely"_s, u"3"_s),
            record(u"frmB"_s, u"Start\\Intro"_s, u"2"_s),  record(u"frmD"_s, u"Start"_s, u"4"_s),
            record(u"frmE"_s, u"Start\\Hidden"_s, u"5"_s), record(u"frmF"_s, u"Start\\Nur Deutsch\\Hidden"_s, u"6"_s),
            record(u"frmG"_s, u"start\\intro"_s, u"7"_s)};
        // The attribute tail shared by the fixture's topic titles; the rewrite keeps it unchanged.
        const QString stamp = u" state=\"complete\" stamp=\"1/2/2025 3:04:05 PM\">"_s;
        const QString intro = u"<context><id>1</id><name>frmA</name></context><context><id>2</id><name>frmB</name>"
                              u"</context>"_s;
        // In topic1 the German block comes first, and the records go after it, right before the
        // English block.
        QCOMPARE(rewrite(u"chapter1.xml"_s, records),
                 u"<chapter><title lang=\"en\">Start</title><title lang=\"de\">Anfang</title>"
                 u"<topic id=\"topic1\"><title lang=\"en\""_s + stamp + u"Intro</title><title lang=\"de\""_s + stamp
                     + u"Einleitung</title><onelang lang=\"de\"><p>Hallo</p></onelang>"_s + intro
                     + u"<onelang lang=\"en\"><p>Hello</p></onelang></topic>"
                       u"<topic id=\"topic2\"><title lang=\"en\""_s + stamp + u"Intro</title><title lang=\"de\""_s + stamp
                     + u"Zweite Einleitung</title>"_s + intro
                     + u"<onelang lang=\"en\"><p>Again</p></onelang><onelang lang=\"de\"><p>Nochmal</p></onelang></topic>"
                       u"<subchapter id=\"sub1\"><title lang=\"de\">Nur Deutsch</title><topic id=\"topic3\"><title "
                       u"lang=\"en\""_s + stamp + u"Hidden</title><onelang lang=\"en\"><p>h</p></onelang></topic></subchapter>"
                       u"<topic id=\"topic4\"><title lang=\"en\""_s + stamp + u"Lonely</title><title lang=\"de\""_s + stamp
                     + u"Einsam</title><onelang lang=\"de\"><p>d</p></onelang></topic>"
                       u"<topic id=\"topic5\"><title lang=\"de\""_s + stamp
                     + u"Ohne Englisch</title><onelang lang=\"en\"><p>u</p></onelang></topic></chapter>"_s);
    }

    // Titles are matched unescaped and stay escaped; so do records' texts.
    void markupInTitlesAndRecords()
    {
        // The caption holds the unescaped title path, while the file has "Tips &amp; Tricks" and
        // "Keys &lt;F1&gt;".
        const QString text = rewrite(u"chapter2.xml"_s, {record(u"a&b"_s, u"Tips & Tricks\\Keys\\Keys <F1>"_s, u"6<"_s)});
        QVERIFY(text.startsWith(u"<chapter><title lang=\"en\">Tips &amp; Tricks</title>"_s));
        QVERIFY(text.contains(u"Keys &lt;F1&gt;</title><title lang=\"de\" state=\"complete\" stamp=\"1/2/2025 3:04:05 "
                              u"PM\">Tasten</title><context><id>6&lt;</id><name>a&amp;b</name></context><onelang "
                              u"lang=\"en\"><p>A &amp; B</p></onelang>"_s));
        // A single record is written once.
        QCOMPARE(text.count(u"<context>"_s), 1);
    }

    // One filter serves every file: what one file left open does not reach the next.
    void oneFilterForEveryFile()
    {
        const QString folder = copyFixture();
        // The broken file ends with an open topic under a chapter titled like chapter2's, so
        // leftover state from it could misplace or repeat the record in the next file.
        QVERIFY(TestSupport::writeAll(folder + u"broken.xml"_s, "<chapter><title lang=\"en\">Tips &amp; Tricks</title><topic>"));
        cSAXHelpContextUpdate filter;
        filter.DataIn({record(u"frmK"_s, u"Tips & Tricks\\Keys\\Keys <F1>"_s, u"6"_s)});
        StagedRewrite staged(folder.chopped(1) + u".vlp"_s, u"Records"_s);
        ScopedScriptedDialogs script;
        // The same filter first fails on the broken file, then must still stage chapter2 normally;
        // commit still succeeds after the failed stage.
        QCOMPARE(staged.stage(folder + u"broken.xml"_s, filter), WorkFile::Failed);
        QCOMPARE(staged.stage(folder + u"chapter2.xml"_s, filter), WorkFile::Staged);
        QVERIFY(staged.commit());
        // Exactly one copy of the record in chapter2 shows nothing carried over from the broken
        // file.
        QCOMPARE(utf16Text(folder + u"chapter2.xml"_s).count(u"<context><id>6</id><name>frmK</name></context>"_s), 1);
    }

    // The topics tree and the pairs of the records: a record ties to the
    // topic it stands in, by the form's name alone; one in a topic without a
    // node, or naming no form of the tree, is passed over.
    void readsRecords()
    {
        const QString folder = copyFixture();
        ContextHelpForms forms;
        ScopedScriptedDialogs script;
        QVERIFY(ContextHelpMap::read(ContextHelpMap::path(folder), forms));
        // Replacing frmKeys with another caption and number shows that records tie to forms by
        // name alone.
        forms.remove(u"frmKeys"_s);
        forms.add(record(u"frmKeys"_s, u"other number"_s, u"99"_s));
        TreeView formsTree;
        fillForms(formsTree, forms);
        TreeView topicsTree;
        cTreeView filler;
        // The filler builds the topics tree with the context help pictures, and the reader drives
        // it while it reads the book.
        filler.SetTree(&topicsTree, ContextHelpTree::pictures());
        QList<cPair> pairs;
        cSAXHelpContextTopic reader;
        reader.SetTreeView(&filler);
        reader.SetFormsTreeView(&formsTree);
        reader.SetMatches(pairs);
        // readWholeBook feeds every chapter of the copy's book to the reader, which fills the
        // topics tree and appends the pairs.
        QVERIFY(BookElements::readWholeBook(folder + u"book.xml"_s, reader));
        QCOMPARE(script.messages(), QStringList());

        // Two pairs stand in the first Intro topic and one in the second; both topics share the
        // path "Start\\Intro".
        QCOMPARE(pairLines(pairs), (QStringList{u"Start\\Intro = frmStray"_s, u"Start\\Intro = frmMain"_s,
                                                u"Start\\Intro = frmOpts"_s,
                                                u"Tips & Tricks\\Keys\\Keys <F1> = frmKeys"_s}));
        // The first top-level node's first child is "Start", whose three children are the two
        // Intro topics and Lonely.
        TreeNode *start = topicsTree.topLevelNodes().at(0)->Child(0);
        QCOMPARE(start->Children(), 3);
        QCOMPARE(pairs.at(0).topicNode(), start->Child(0));
        QCOMPARE(pairs.at(1).topicNode(), start->Child(0));
        QCOMPARE(pairs.at(2).topicNode(), start->Child(1));
        QCOMPARE(start->Child(2)->text(), u"Lonely"_s);
        // Lonely holds no record, so it stays unassigned, while a topic with pairs shows the
        // AssignedSelected picture.
        QVERIFY(!ContextHelpTree::isAssigned(start->Child(2)));
        QVERIFY(ContextHelpTree::isAssigned(start->Child(0)));
        QCOMPARE(start->Child(0)->SelectedImage(), int(ContextHelpTree::AssignedSelected));
        QVERIFY(start->isExpanded());
        // The chapter stays expanded, and its topic nodes carry no key.
        QVERIFY(start->Key().isEmpty() && start->Child(0)->Key().isEmpty());

        QStringList assigned;
        for (const TreeNode *node : formsTree.topLevelNodes())
            if (ContextHelpTree::isAssigned(node))
                assigned << node->Key();
        // Forms marked assigned, in the forms tree's sorted order.
        QCOMPARE(assigned, (QStringList{u"frmMain"_s, u"frmOpts"_s, u"frmOptsAdvanced"_s, u"frmStray"_s, u"frmKeys"_s}));
    }

    // The collection is keyed by name with letter case aside, in order.
    void formsCollection()
    {
        ContextHelpForms forms;
        // Adding a name that differs only in letter case is refused.
        QVERIFY(forms.add(record(u"Main"_s, u"a"_s, u"1"_s)));
        QVERIFY(!forms.add(record(u"mAIN"_s, u"b"_s, u"2"_s)));
        QVERIFY(forms.add(record(u"Opts"_s, u"c"_s, u"3"_s)));
        // find ignores case and points at the stored element itself.
        QCOMPARE(forms.find(u"MAIN"_s), &forms.at(0));
        // remove ignores case as well.
        forms.remove(u"main"_s);
        QCOMPARE(lines(forms), QStringList{u"Opts|c|3"_s});
        QVERIFY(!forms.contains(u"Main"_s));
    }
};

// The moc include below is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_contexthelpfiles)
#include "tst_contexthelpfiles.moc"
