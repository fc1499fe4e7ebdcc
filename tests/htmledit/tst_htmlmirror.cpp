/*
 * Tests HtmlDocument as a mirror of a page. Documents pass their state to one another as JSON
 * snapshots, where each node carries an id and a DOM node type. Edits go back out as an ordered
 * journal of DOM calls. A loadSnapshot with "changes" instead of "root" patches only the named
 * nodes against a given version. The helper replay applies a journal the way the page would.
 * FakeMirror stands in for the page when a document marked stale refreshes. ChangesFixture writes
 * change lists by node name against a fixed tree at version 5.
 */
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlDomError.h"
#include "platform/htmledit/HtmlMirror.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// Several tests share this page because it mixes a head with a style, an entity, a comment node,
// attributes and a table inside a paragraph, so snapshots and journals meet every node type the
// snapshot form uses.
const QString editorPage = QStringLiteral(
    "<html><head><style type=\"text/css\">h1 {background-color: #ADD0FC}</style></head><body>"
    "<h1>Title</h1><p class=\"print\" transid=\"t1\">One &amp; <strong>two</strong><!--x--></p>"
    "<p title=\"table\"><table cellspacing=\"0\" cellpadding=\"5\"><tbody><tr class=\"header\"><td>h</td></tr>"
    "<tr><td align=\"left\">c</td></tr></tbody></table><em title=\"table\">Caption</em></p></body></html>");

// Malformed text gives a null QJsonDocument, whose object() is empty, so a typo in a literal shows
// up as a refused or empty snapshot rather than a parse error.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

// Applies a journal to a document the way the page does, one DOM call per entry.
void replay(HtmlDocument &document, const QJsonObject &journal)
{
    // Nodes made by "create" entries are kept under the id the journal gave them and looked up
    // here first; other ids fall back to nodes the document already had.
    QHash<int, HtmlNode *> created;
    const auto node = [&](const QJsonObject &entry, const char *key) {
        const int id = entry.value(QLatin1String(key)).toInt();
        return created.value(id, document.nodeById(id));
    };
    // Entries must be applied in order: later entries name nodes that earlier "create" entries
    // made, and inserts name a sibling that must already be in place.
    for (const QJsonValue &value : journal.value(QStringLiteral("ops")).toArray()) {
        const QJsonObject entry = value.toObject();
        const QString op = entry.value(QStringLiteral("op")).toString();
        // Type 1 builds an element from "tag"; any other type builds a text node from "text", the
        // only two kinds the journal creates in these tests.
        if (op == QStringLiteral("create"))
            created.insert(entry.value(QStringLiteral("id")).toInt(), entry.value(QStringLiteral("type")).toInt() == 1
                                                          ? document.createElement(entry.value(QStringLiteral("tag")).toString())
                                                          : document.createTextNode(entry.value(QStringLiteral("text")).toString()));
        else if (op == QStringLiteral("append"))
            node(entry, "parent")->appendChild(node(entry, "node"));
        else if (op == QStringLiteral("insert"))
            node(entry, "parent")->insertBefore(node(entry, "node"), node(entry, "before"));
        else if (op == QStringLiteral("remove"))
            node(entry, "node")->removeNode(true);
        else if (op == QStringLiteral("setAttribute"))
            node(entry, "node")->setAttribute(entry.value(QStringLiteral("name")).toString(), entry.value(QStringLiteral("value")).toString());
        else if (op == QStringLiteral("removeAttribute"))
            node(entry, "node")->removeAttribute(entry.value(QStringLiteral("name")).toString());
        else if (op == QStringLiteral("setText"))
            node(entry, "node")->setNodeValue(entry.value(QStringLiteral("text")).toString());
        else
            QFAIL("unknown journal entry");
    }
}

// A page stand-in: hands out a prepared snapshot and counts the calls.
class FakeMirror : public HtmlMirror
{
public:
    // The snapshot loaded on every successful refresh; tests swap it between refreshes to simulate
    // the page moving on.
    QJsonObject page;
    // Counted before the failure check, so a refresh that throws still counts as a call.
    int refreshes = 0;
    int starts = 0;
    // The page does not answer.
    bool failing = false;

    // When failing, it throws before touching the document, so the document keeps its old tree and
    // stays stale.
    void refresh(HtmlDocument &document) override
    {
        ++refreshes;
        if (failing)
            throw HtmlDomError(QStringLiteral("no answer"));
        document.loadSnapshot(page);
    }
    // Counts how often the document reports that its journal went from empty to holding an entry.
    void journalStarted(HtmlDocument &) override { ++starts; }
};

// The document "<p>a</p><p>b<strong>c</strong></p>" at version 5, and
// changes to it written with node names ($body, $p1, $a, $p2, $b, $strong,
// $c) in place of ids.
class ChangesFixture
{
public:
    // Version 5 matches the default "since" of changes(), so change lists apply unless a test
    // passes another version.
    ChangesFixture()
        : document(QStringLiteral("<p>a</p><p>b<strong>c</strong></p>"))
    {
        document.setVersion(5);
        HtmlNode *body = document.body();
        // Names map to the fixture's nodes: p1 and p2 are the two paragraphs, a and b their
        // leading texts, strong the element in p2 and c its text.
        nodes = {{QStringLiteral("body"), body},
                 {QStringLiteral("p1"), body->firstChild()},
                 {QStringLiteral("a"), body->firstChild()->firstChild()},
                 {QStringLiteral("p2"), body->lastChild()},
                 {QStringLiteral("b"), body->lastChild()->firstChild()},
                 {QStringLiteral("strong"), body->lastChild()->lastChild()},
                 {QStringLiteral("c"), body->lastChild()->lastChild()->firstChild()}};
    }

    // Wraps a change list into a loadSnapshot input that moves the document to version 8 with
    // nextId 300, made against version "since". Names are sorted by length because with "$b"
    // replaced first, "$body" would turn into b's id followed by "ody".
    QJsonObject changes(QString text, qint64 since = 5) const
    {
        // Longer names first: "$body" before "$b".
        QStringList names = nodes.keys();
        std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
        for (const QString &name : std::as_const(names))
            text.replace(QLatin1Char('$') + name, QString::number(nodes.value(name)->id()));
        // Ids 200 and 201, used for new nodes in the data rows, stay below the nextId of 300.
        const QString whole = QStringLiteral(R"({"version":8,"nextId":300,"since":%1,"changes":%2})").arg(since).arg(text);
        return QJsonDocument::fromJson(whole.toUtf8()).object();
    }

    HtmlDocument document;
    QHash<QString, HtmlNode *> nodes;
};

} // namespace

// Each slot builds its own documents, so no state carries over between tests.
class tst_HtmlMirror : public QObject
{
    Q_OBJECT

private slots:
    void idsAreUniqueAndStable();
    void snapshotForm();
    void snapshotRoundTrip();
    void reloadKeepsNodeObjects();
    void malformedSnapshotRefused_data();
    void malformedSnapshotRefused();
    void createdIdsFollowSnapshot();
    void changesApply_data();
    void changesApply();
    void malformedChangesRefused_data();
    void malformedChangesRefused();
    void unconfirmedIdsFollowJournal();
    void journalListsMutationsInOrder();
    void journalReplayGivesSameDocument();
    void journalTakenAndCleared();
    void staleDocumentRefreshedOnFirstUse();
    void failedRefreshLeavesDocumentStale();
    void journalStartReported();
};

// Walks the whole tree with a stack: every node has a positive id that no other node shares and
// that nodeById maps back to it.
void tst_HtmlMirror::idsAreUniqueAndStable()
{
    HtmlDocument document(editorPage);
    QSet<int> ids;
    QList<HtmlNode *> pending{document.documentNode()};
    while (!pending.isEmpty()) {
        HtmlNode *node = pending.takeLast();
        QVERIFY(node->id() > 0);
        QVERIFY(!ids.contains(node->id()));
        ids.insert(node->id());
        QCOMPARE(document.nodeById(node->id()), node);
        for (int i = 0; i < node->childCount(); ++i)
            pending.append(node->childAt(i));
    }
    // The next id sits above all ids in use, so a node created afterwards cannot take an existing
    // one.
    QVERIFY(document.nextId() > *std::max_element(ids.begin(), ids.end()));
    HtmlNode *created = document.createElement(QStringLiteral("p"));
    QVERIFY(!ids.contains(created->id()));
}

// Node types in the snapshot follow the DOM numbering: 1 element, 3 text, 8 comment, 9 document.
// Attributes are name/value pairs in order, and a comment's "text" is its content without
// delimiters.
void tst_HtmlMirror::snapshotForm()
{
    HtmlDocument document(QStringLiteral("<p class=\"a\" title=\"b\">x<!--c--></p>"));
    document.setVersion(7);
    const QJsonObject snapshot = document.snapshot();
    QCOMPARE(snapshot.value(QStringLiteral("version")).toInteger(), 7);
    QCOMPARE(snapshot.value(QStringLiteral("nextId")).toInt(), document.nextId());
    const QJsonObject root = snapshot.value(QStringLiteral("root")).toObject();
    QCOMPARE(root.value(QStringLiteral("type")).toInt(), 9);
    QCOMPARE(root.value(QStringLiteral("id")).toInt(), document.documentNode()->id());
    HtmlNode *paragraph = document.body()->firstChild();
    const QJsonObject expected{
        {QStringLiteral("id"), paragraph->id()}, {QStringLiteral("type"), 1}, {QStringLiteral("tag"), QStringLiteral("p")},
        {QStringLiteral("attrs"), QJsonArray{QJsonArray{QStringLiteral("class"), QStringLiteral("a")}, QJsonArray{QStringLiteral("title"), QStringLiteral("b")}}},
        {QStringLiteral("children"), QJsonArray{QJsonObject{{QStringLiteral("id"), paragraph->firstChild()->id()}, {QStringLiteral("type"), 3}, {QStringLiteral("text"), QStringLiteral("x")}},
                                QJsonObject{{QStringLiteral("id"), paragraph->lastChild()->id()}, {QStringLiteral("type"), 8}, {QStringLiteral("text"), QStringLiteral("c")}}}}};
    // Head comes first under html, so body is the second child.
    const QJsonObject html = root.value(QStringLiteral("children")).toArray().at(0).toObject();
    const QJsonObject body = html.value(QStringLiteral("children")).toArray().at(1).toObject();
    QCOMPARE(body.value(QStringLiteral("children")).toArray().at(0).toObject(), expected);
}

// Loading a snapshot keeps ids, version and nextId: the copy's own snapshot matches exactly and
// nodeById on the copy resolves the original's ids.
void tst_HtmlMirror::snapshotRoundTrip()
{
    HtmlDocument original(editorPage);
    original.setVersion(3);
    const QJsonObject snapshot = original.snapshot();

    HtmlDocument copy;
    copy.loadSnapshot(snapshot);
    QCOMPARE(copy.snapshot(), snapshot);
    QCOMPARE(copy.html(), original.html());
    QCOMPARE(copy.version(), 3);
    HtmlNode *caption = original.body()->lastChild()->lastChild();
    QCOMPARE(copy.nodeById(caption->id())->outerHTML(), caption->outerHTML());
    QCOMPARE(copy.body()->lastChild()->lastChild()->id(), caption->id());
}

// The page edited the paragraphs: code that held a node sees the new state.
void tst_HtmlMirror::reloadKeepsNodeObjects()
{
    // Reloading matches nodes by id and updates them in place instead of building a new tree, so
    // pointers held before the reload stay valid.
    HtmlDocument page(QStringLiteral("<p>a</p><p>b<strong>c</strong></p>"));
    HtmlDocument document;
    document.loadSnapshot(page.snapshot());
    HtmlNode *first = document.body()->firstChild();
    HtmlNode *second = document.body()->lastChild();
    HtmlNode *strong = second->lastChild();

    // On the page: the first paragraph's text changes, the paragraphs swap,
    // and the second paragraph is removed.
    HtmlNode *pageFirst = page.body()->firstChild();
    // On the page: the text of the first paragraph becomes "A", appending moves it to the end
    // (giving p2, p1), and removing the new first child drops p2 with its subtree, leaving only
    // the first paragraph.
    pageFirst->firstChild()->setNodeValue(QStringLiteral("A"));
    page.body()->appendChild(pageFirst);
    page.body()->firstChild()->removeNode(true);
    page.setVersion(9);
    document.loadSnapshot(page.snapshot());

    QCOMPARE(document.body()->firstChild(), first);
    QCOMPARE(first->innerText(), QStringLiteral("A"));
    QCOMPARE(document.body()->childCount(), 1);
    // The dropped paragraph is detached from the tree, not deleted, and keeps its own children.
    QCOMPARE(second->parentNode(), nullptr);
    QCOMPARE(strong->parentNode(), second);
    QCOMPARE(document.html(), page.html());
    QCOMPARE(document.version(), 9);
}

// Each row breaks one rule of the snapshot form.
void tst_HtmlMirror::malformedSnapshotRefused_data()
{
    QTest::addColumn<QByteArray>("snapshot");

    // No "root" and no "changes".
    QTest::newRow("no root") << QByteArray(R"({"version":1})");
    QTest::newRow("root not a document") << QByteArray(R"({"root":{"id":1,"type":1,"tag":"p"}})");
    // The comment node lacks an id.
    QTest::newRow("node without id") << QByteArray(R"({"root":{"id":1,"type":9,"children":[{"type":8,"text":"x"}]}})");
    // Id 2 is used by both the html element and its text child.
    QTest::newRow("id used twice")
        << QByteArray(R"({"root":{"id":1,"type":9,"children":[{"id":2,"type":1,"tag":"html","children":[{"id":2,"type":3,"text":"x"}]}]}})");
    // Type 7 is not among the four types the snapshot form uses.
    QTest::newRow("unknown type") << QByteArray(R"({"root":{"id":1,"type":9,"children":[{"id":2,"type":7}]}})");
    QTest::newRow("element without tag") << QByteArray(R"({"root":{"id":1,"type":9,"children":[{"id":2,"type":1}]}})");
    QTest::newRow("malformed attribute")
        << QByteArray(R"({"root":{"id":1,"type":9,"children":[{"id":2,"type":1,"tag":"html","attrs":[["lang"]]}]}})");
    // A document node may only be the root.
    QTest::newRow("document inside the tree")
        << QByteArray(R"({"root":{"id":1,"type":9,"children":[{"id":2,"type":9}]}})");
}

// Refusal is all or nothing: the tree, version and nextId stay as they were. Unlike a successful
// load, a refused one keeps the journal, which here holds the body's attribute change.
void tst_HtmlMirror::malformedSnapshotRefused()
{
    QFETCH(QByteArray, snapshot);
    HtmlDocument document(QStringLiteral("<p>a</p>"));
    document.body()->setAttribute(QStringLiteral("class"), QStringLiteral("x"));
    const QJsonObject before = document.snapshot();
    QVERIFY_THROWS_EXCEPTION(HtmlDomError, document.loadSnapshot(QJsonDocument::fromJson(snapshot).object()));
    QCOMPARE(document.snapshot(), before);
    QCOMPARE(document.journal().size(), 1);
}

// nextId 500 from the snapshot is the id the next created node gets, and the journal then reports
// 501 and the snapshot's version.
void tst_HtmlMirror::createdIdsFollowSnapshot()
{
    HtmlDocument document;
    document.loadSnapshot(json(R"({"version":4,"nextId":500,"root":{"id":1,"type":9,"children":[
        {"id":2,"type":1,"tag":"html","children":[{"id":3,"type":1,"tag":"head"},{"id":4,"type":1,"tag":"body"}]}]}})"));
    QCOMPARE(document.createElement(QStringLiteral("p"))->id(), 500);
    const QJsonObject journal = document.journalJson();
    QCOMPARE(journal.value(QStringLiteral("nextId")).toInt(), 501);
    QCOMPARE(journal.value(QStringLiteral("version")).toInteger(), 4);
    QCOMPARE(document.body()->id(), 4);
}

// Each change names a node by id and replaces its text, its whole attribute list, or its whole
// child list. Children are either ids of known nodes or objects describing new nodes.
void tst_HtmlMirror::changesApply_data()
{
    QTest::addColumn<QString>("changes");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("detached");

    QTest::newRow("text") << R"([{"id":$a,"text":"A"}])" << "<p>A</p><p>b<strong>c</strong></p>" << QStringList();
    QTest::newRow("attributes") << R"([{"id":$p2,"attrs":[["class","x"],["title","t"]]},{"id":$p1,"attrs":[]}])"
                                << "<p>a</p><p class=\"x\" title=\"t\">b<strong>c</strong></p>" << QStringList();
    // Reordering the body's children moves p2 ahead of p1 without new nodes.
    QTest::newRow("moved") << R"([{"id":$body,"children":[$p2,$p1]}])" << "<p>b<strong>c</strong></p><p>a</p>"
                           << QStringList();
    // Leaving p1 out of the body's list takes p1 and its text a out of the tree, so both count as
    // detached.
    QTest::newRow("removed") << R"([{"id":$body,"children":[$p2]}])" << "<p>b<strong>c</strong></p>"
                             << QStringList({QStringLiteral("p1"), QStringLiteral("a")});
    QTest::newRow("wrapped in a new node")
        << R"([{"id":$body,"children":[{"id":200,"type":1,"tag":"div","attrs":[["class","w"]],"children":[$p1,{"id":201,"type":3,"text":"new"}]},$p2]}])"
        << "<div class=\"w\"><p>a</p>new</div><p>b<strong>c</strong></p>" << QStringList();
    // strong moves under body while p2 has no entry; p2 still loses strong, because a node sits
    // under only one parent.
    QTest::newRow("out of a parent that did not change")
        << R"([{"id":$body,"children":[$p1,$strong,$p2]}])" << "<p>a</p><strong>c</strong><p>b</p>" << QStringList();
    // The entries in a list apply together: p2's new order and the new texts of b and c all show
    // up in the result.
    QTest::newRow("children and text of the same change")
        << R"([{"id":$p2,"children":[$strong,$b]},{"id":$b,"text":"B"},{"id":$c,"text":"C"}])"
        << "<p>a</p><p><strong>C</strong>B</p>" << QStringList();
    // An empty list still moves the version to 8.
    QTest::newRow("nothing") << "[]" << "<p>a</p><p>b<strong>c</strong></p>" << QStringList();
}

// Only what the changes name changes; nodes keep their objects.
void tst_HtmlMirror::changesApply()
{
    // Nothing is detached before the load, so the first release frees nothing.
    QFETCH(QString, changes);
    QFETCH(QString, body);
    QFETCH(QStringList, detached);
    ChangesFixture fixture;
    QCOMPARE(fixture.document.releaseDetached(), 0);
    fixture.document.loadSnapshot(fixture.changes(changes));
    QCOMPARE(fixture.document.body()->innerHTML(), body);
    QCOMPARE(fixture.document.version(), 8);
    QVERIFY(fixture.document.nextId() >= 300);
    // Every named node, detached or not, still resolves by id to the same object until the
    // release.
    for (auto node = fixture.nodes.constBegin(); node != fixture.nodes.constEnd(); ++node) {
        QCOMPARE(fixture.document.nodeById(node.value()->id()), node.value());
        QCOMPARE(fixture.document.body()->contains(node.value()), !detached.contains(node.key()));
    }
    // Only the "wrapped in a new node" row creates id 200.
    if (fixture.document.nodeById(200))
        QCOMPARE(fixture.document.nodeById(200)->parentNode(), fixture.document.body());
    // The nodes that left the tree are freed at the next release, and only they.
    QCOMPARE(fixture.document.releaseDetached(), detached.size());
}

// Each row breaks one rule of change lists.
void tst_HtmlMirror::malformedChangesRefused_data()
{
    QTest::addColumn<QString>("changes");
    QTest::addColumn<qint64>("since");

    // Made against version 4 while the document is at 5.
    QTest::newRow("made against another version") << R"([{"id":$a,"text":"A"}])" << qint64(4);
    QTest::newRow("unknown node") << R"([{"id":999,"text":"A"}])" << qint64(5);
    QTest::newRow("unknown child") << R"([{"id":$body,"children":[$p1,999]}])" << qint64(5);
    QTest::newRow("text of an element") << R"([{"id":$p1,"text":"A"}])" << qint64(5);
    QTest::newRow("attributes of a text") << R"([{"id":$a,"attrs":[["class","x"]]}])" << qint64(5);
    QTest::newRow("children of a text") << R"([{"id":$a,"children":[]}])" << qint64(5);
    QTest::newRow("node given twice") << R"([{"id":$a,"text":"A"},{"id":$a,"text":"B"}])" << qint64(5);
    // p1 is listed under both body and p2.
    QTest::newRow("two parents") << R"([{"id":$body,"children":[$p1,$p2]},{"id":$p2,"children":[$p1]}])" << qint64(5);
    // body is placed under p2, which is itself under body.
    QTest::newRow("node below itself") << R"([{"id":$p2,"children":[$b,$body]}])" << qint64(5);
    // strong gets a new div holding p2, and p2 holds strong, a loop through a node the list
    // creates.
    QTest::newRow("loop through a new node")
        << R"([{"id":$strong,"children":[{"id":200,"type":1,"tag":"div","children":[$p2]}]}])" << qint64(5);
    // Id 1 is the document node, as the test checks before loading.
    QTest::newRow("document as a child") << R"([{"id":$body,"children":[1]}])" << qint64(5);
    // A child must be an id or a new-node object, not a string.
    QTest::newRow("malformed child") << R"([{"id":$body,"children":["p"]}])" << qint64(5);
    // A new-node object reuses p1's id.
    QTest::newRow("new node known already") << R"([{"id":$body,"children":[{"id":$p1,"type":1,"tag":"p"},$p1]}])"
                                            << qint64(5);
}

void tst_HtmlMirror::malformedChangesRefused()
{
    QFETCH(QString, changes);
    QFETCH(qint64, since);
    ChangesFixture fixture;
    QCOMPARE(fixture.document.documentNode()->id(), 1);
    fixture.document.body()->setAttribute(QStringLiteral("class"), QStringLiteral("x"));
    // The state is taken after the body's attribute change, so the journal holds exactly one entry
    // to compare with after the refusal.
    const QJsonObject before = fixture.document.snapshot();
    const QJsonObject snapshot = fixture.changes(changes, since);
    // Guards against a row whose substituted JSON did not parse, which would be refused for the
    // wrong reason.
    QVERIFY(snapshot.contains(QLatin1String("changes")));
    QVERIFY_THROWS_EXCEPTION(HtmlDomError, fixture.document.loadSnapshot(snapshot));
    QCOMPARE(fixture.document.snapshot(), before);
    QCOMPARE(fixture.document.journal().size(), 1);
}

// What the page must send again when it refuses a journal: every node whose
// attributes, text or children the journal altered.
void tst_HtmlMirror::unconfirmedIdsFollowJournal()
{
    // A node counts as altered when the journal touched its attributes, its text or its child
    // list; creating a node adds nothing by itself.
    ChangesFixture fixture;
    HtmlDocument &document = fixture.document;
    const auto ids = [&](const QStringList &names) {
        QList<int> list;
        for (const QString &name : names)
            list.append(fixture.nodes.value(name)->id());
        std::sort(list.begin(), list.end());
        return list;
    };
    const auto unconfirmed = [&] {
        QList<int> list = document.unconfirmedIds();
        std::sort(list.begin(), list.end());
        return list;
    };
    QVERIFY(document.unconfirmedIds().isEmpty());
    HtmlNode *created = document.createElement(QStringLiteral("p"));
    QVERIFY(document.unconfirmedIds().isEmpty());
    // p1's attribute and c's text make the first two unconfirmed ids.
    fixture.nodes.value(QStringLiteral("p1"))->setAttribute(QStringLiteral("title"), QStringLiteral("t"));
    fixture.nodes.value(QStringLiteral("c"))->setNodeValue(QStringLiteral("C"));
    QCOMPARE(unconfirmed(), ids({QStringLiteral("p1"), QStringLiteral("c")}));
    // Moving strong alters p1 and p2, removing b alters p2 again, and appending the created node
    // alters body, giving four distinct ids.
    fixture.nodes.value(QStringLiteral("p1"))->appendChild(fixture.nodes.value(QStringLiteral("strong")));
    fixture.nodes.value(QStringLiteral("b"))->removeNode(true);
    document.body()->appendChild(created);
    QCOMPARE(unconfirmed(), ids({QStringLiteral("body"), QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("c")}));

    // Taking the journal leaves the unconfirmed ids; only confirmChanges clears them.
    document.takeJournal();
    QCOMPARE(unconfirmed().size(), 4);
    document.confirmChanges();
    QVERIFY(document.unconfirmedIds().isEmpty());
    fixture.nodes.value(QStringLiteral("a"))->setNodeValue(QStringLiteral("A"));
    // Replacing the whole page drops the unconfirmed id from the change to a just before.
    document.setHtml(QStringLiteral("<p>x</p>"));
    QVERIFY(document.unconfirmedIds().isEmpty());
}

// Each call below writes its own journal entries in call order, with names normalised by the
// document.
void tst_HtmlMirror::journalListsMutationsInOrder()
{
    HtmlDocument document(QStringLiteral("<p>a<font>b</font></p>"));
    QVERIFY(document.journal().isEmpty());
    HtmlNode *body = document.body();
    HtmlNode *paragraph = body->firstChild();
    HtmlNode *text = paragraph->firstChild();
    HtmlNode *font = paragraph->lastChild();
    HtmlNode *bold = font->firstChild();

    // The tag "H1" is recorded as "h1".
    HtmlNode *heading = document.createElement(QStringLiteral("H1"));
    body->insertBefore(heading, paragraph);
    HtmlNode *title = heading->appendChild(document.createTextNode(QStringLiteral("T")));
    // "className" is recorded as the attribute "class".
    paragraph->setAttribute(QStringLiteral("className"), QStringLiteral("print"));
    // The paragraph has no title, so this writes no entry.
    paragraph->removeAttribute(QStringLiteral("title"));
    // Unwrapping the font writes an insert of its child before it, then the font's removal.
    font->removeNode(false);
    // The paragraph starts with text "a", so this becomes a setText to "A".
    paragraph->replaceAdjacentText(QStringLiteral("afterBegin"), QStringLiteral("A"));
    HtmlNode *replacement = document.createElement(QStringLiteral("p"));
    // Replacing writes an insert of the new node before the heading, then the heading's removal.
    heading->replaceNode(replacement);
    paragraph->removeAttribute(QStringLiteral("className"));
    // The replacement is empty, so a new text node is created and appended.
    replacement->replaceAdjacentText(QStringLiteral("afterBegin"), QStringLiteral("new"));
    HtmlNode *added = replacement->firstChild();

    const QJsonArray expected{
        QJsonObject{{QStringLiteral("op"), QStringLiteral("create")}, {QStringLiteral("id"), heading->id()}, {QStringLiteral("type"), 1}, {QStringLiteral("tag"), QStringLiteral("h1")}},
        QJsonObject{{QStringLiteral("op"), QStringLiteral("insert")}, {QStringLiteral("parent"), body->id()}, {QStringLiteral("node"), heading->id()}, {QStringLiteral("before"), paragraph->id()}},
        QJsonObject{{QStringLiteral("op"), QStringLiteral("create")}, {QStringLiteral("id"), title->id()}, {QStringLiteral("type"), 3}, {QStringLiteral("text"), QStringLiteral("T")}},
        QJsonObject{{QStringLiteral("op"), QStringLiteral("append")}, {QStringLiteral("parent"), heading->id()}, {QStringLiteral("node"), title->id()}},
        QJsonObject{{QStringLiteral("op"), QStringLiteral("setAttribute")}, {QStringLiteral("node"), paragraph->id()}, {QStringLiteral("name"), QStringLiteral("class")}, {QStringLiteral("value"), QStringLiteral("print")}},
        QJsonObject{{QStringLiteral("op"), QStringLiteral("insert")}, {QStringLiteral("parent"), paragraph->id()}, {QStringLiteral("node"), bold->id()}, {QStringLiteral("before"), font->id()}},
        QJsonObject{{QStringLiteral("op"), QStringLiteral("remove")}, {QStringLiteral("node"), font->id()}},
        QJsonObject{{QStringLiteral("op"), QStringLiteral("setText")}, {QStringLiteral("node"), text->id()}, {QStringLiteral("text"), QStringLiteral("A")}},
        QJsonObject{{QStringLiteral("op"), QStringLiteral("create")}, {QStringLiteral("id"), replacement->id()}, {QStringLiteral("type"), 1}, {QStringLiteral("tag"), QStringLiteral("p")}},
        QJsonObject{{QStringLiteral("op"), QStringLiteral("insert")}, {QStringLiteral("parent"), body->id()}, {QStringLiteral("node"), replacement->id()}, {QStringLiteral("before"), heading->id()}},
        QJsonObject{{QStringLiteral("op"), QStringLiteral("remove")}, {QStringLiteral("node"), heading->id()}},
        QJsonObject{{QStringLiteral("op"), QStringLiteral("removeAttribute")}, {QStringLiteral("node"), paragraph->id()}, {QStringLiteral("name"), QStringLiteral("class")}},
        QJsonObject{{QStringLiteral("op"), QStringLiteral("create")}, {QStringLiteral("id"), added->id()}, {QStringLiteral("type"), 3}, {QStringLiteral("text"), QStringLiteral("new")}},
        QJsonObject{{QStringLiteral("op"), QStringLiteral("append")}, {QStringLiteral("parent"), replacement->id()}, {QStringLiteral("node"), added->id()}},
    };
    // journalJson only reads: the journal still has every entry afterwards.
    QCOMPARE(document.journalJson().value(QStringLiteral("ops")).toArray(), expected);
    QCOMPARE(document.journal().size(), expected.size());
    QCOMPARE(document.body()->innerHTML(), QStringLiteral("<p>new</p><p>Ab</p>"));
}

// The page is seeded from the document's snapshot, so both share ids and nextId, and the nodes
// created while editing get ids the replay reproduces.
void tst_HtmlMirror::journalReplayGivesSameDocument()
{
    HtmlDocument document(editorPage);
    HtmlDocument page;
    page.loadSnapshot(document.snapshot());

    HtmlNode *body = document.body();
    HtmlNode *tableParagraph = body->lastChild();
    HtmlNode *paragraph = document.createElement(QStringLiteral("p"));
    paragraph->appendChild(tableParagraph->lastChild()->firstChild());
    tableParagraph->lastChild()->removeNode(true);
    body->insertBefore(paragraph, body->firstChild());
    // The new paragraph now sits first, so index 2 counts it.
    body->childAt(2)->removeNode(false);
    body->firstChild()->setAttribute(QStringLiteral("className"), QStringLiteral("online"));
    tableParagraph->firstChild()->setAttribute(QStringLiteral("border"), QStringLiteral("0"));
    body->childAt(1)->replaceAdjacentText(QStringLiteral("afterBegin"), QStringLiteral("Heading"));

    // The roots match with ids, so replaying on the page gives the same nodes, not only the same
    // markup.
    replay(page, document.takeJournal());
    QCOMPARE(page.html(), document.html());
    QCOMPARE(page.snapshot().value(QStringLiteral("root")), document.snapshot().value(QStringLiteral("root")));
}

// takeJournal returns the ops with the version and nextId they were made against, and leaves the
// journal empty.
void tst_HtmlMirror::journalTakenAndCleared()
{
    HtmlDocument document(QStringLiteral("<p>a</p>"));
    document.setVersion(12);
    document.body()->firstChild()->setAttribute(QStringLiteral("title"), QStringLiteral("x"));
    const QJsonObject journal = document.takeJournal();
    QCOMPARE(journal.value(QStringLiteral("version")).toInteger(), 12);
    QCOMPARE(journal.value(QStringLiteral("nextId")).toInt(), document.nextId());
    QCOMPARE(journal.value(QStringLiteral("ops")).toArray().size(), 1);
    QVERIFY(document.journal().isEmpty());
    QVERIFY(document.takeJournal().value(QStringLiteral("ops")).toArray().isEmpty());

    document.body()->firstChild()->removeNode(true);
    // clearJournal drops entries without returning them; setHtml and loadSnapshot below also leave
    // the journal empty after a change.
    document.clearJournal();
    QVERIFY(document.journal().isEmpty());
    document.body()->appendChild(document.createElement(QStringLiteral("p")));
    document.setHtml(QStringLiteral("<p>b</p>"));
    QVERIFY(document.journal().isEmpty());
    document.body()->appendChild(document.createElement(QStringLiteral("p")));
    document.loadSnapshot(HtmlDocument().snapshot());
    QVERIFY(document.journal().isEmpty());
}

// Marking stale only flags the document; the first read through any node asks the mirror once, and
// later reads use the refreshed tree.
void tst_HtmlMirror::staleDocumentRefreshedOnFirstUse()
{
    HtmlDocument page(QStringLiteral("<p>new page</p>"));
    page.setVersion(2);
    FakeMirror mirror;
    mirror.page = page.snapshot();
    HtmlDocument document(QStringLiteral("<p>old</p>"));
    document.setMirror(&mirror);
    HtmlNode *body = document.body();

    document.markStale();
    QVERIFY(document.isStale());
    QCOMPARE(mirror.refreshes, 0);
    // body was taken before the refresh and still shows the new content.
    QCOMPARE(body->innerText(), QStringLiteral("new page"));
    QCOMPARE(mirror.refreshes, 1);
    QVERIFY(!document.isStale());
    QCOMPARE(document.html(), page.html());
    QCOMPARE(mirror.refreshes, 1);

    // A change made while stale goes onto the refreshed page.
    document.markStale();
    // The page moves on while the document is stale.
    mirror.page = HtmlDocument(QStringLiteral("<p>again</p>")).snapshot();
    // The change triggers the refresh first and then applies to the refreshed tree, so the journal
    // holds only this change.
    body->firstChild()->setAttribute(QStringLiteral("title"), QStringLiteral("t"));
    QCOMPARE(mirror.refreshes, 2);
    QCOMPARE(document.body()->innerHTML(), QStringLiteral("<p title=\"t\">again</p>"));
    QCOMPARE(document.journal().size(), 1);
}

// No read after a refresh that failed takes the old state for the page's:
// the next read asks again.
void tst_HtmlMirror::failedRefreshLeavesDocumentStale()
{
    // A refresh that throws leaves the document stale, so the next read asks again; both attempts
    // count as refreshes.
    FakeMirror mirror;
    mirror.page = HtmlDocument(QStringLiteral("<p>new page</p>")).snapshot();
    HtmlDocument document(QStringLiteral("<p>old</p>"));
    document.setMirror(&mirror);
    document.markStale();
    mirror.failing = true;
    QVERIFY_THROWS_EXCEPTION(HtmlDomError, document.body());
    QVERIFY(document.isStale());
    mirror.failing = false;
    QCOMPARE(document.body()->innerHTML(), QStringLiteral("<p>new page</p>"));
    QCOMPARE(mirror.refreshes, 2);
}

// The start is reported once per empty journal: the second change joins an open journal, and after
// setMirror(nullptr) nothing is reported.
void tst_HtmlMirror::journalStartReported()
{
    FakeMirror mirror;
    HtmlDocument document(QStringLiteral("<p>a</p>"));
    document.setMirror(&mirror);
    HtmlNode *paragraph = document.body()->firstChild();
    paragraph->setAttribute(QStringLiteral("title"), QStringLiteral("x"));
    paragraph->setAttribute(QStringLiteral("class"), QStringLiteral("y"));
    QCOMPARE(mirror.starts, 1);
    document.takeJournal();
    paragraph->removeAttribute(QStringLiteral("class"));
    QCOMPARE(mirror.starts, 2);
    document.setMirror(nullptr);
    document.takeJournal();
    paragraph->removeAttribute(QStringLiteral("title"));
    QCOMPARE(mirror.starts, 2);
    // The document was never stale, so no refresh was asked for.
    QCOMPARE(mirror.refreshes, 0);
}

// These tests use only QtCore and QtTest, so no GUI application is created.
QTEST_GUILESS_MAIN(tst_HtmlMirror)
#include "tst_htmlmirror.moc"
