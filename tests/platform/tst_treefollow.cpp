/*
 * Checks that TreeFollow::follow brings a tree on view into line with a newly built model tree by
 * reusing the shown node objects instead of rebuilding them. Trees are written as text lines. fill
 * turns the lines into nodes, changed makes edited copies of the Sample and Keyed books, and named
 * reaches a node by key or, for the keyless book and chapters, by text. Each case records the
 * shown tree, runs follow and compares TreeDump output with the model or with an expected tree. It
 * then checks which nodes follow put in taken, and whether the surviving nodes kept their
 * identity, expansion, selection and place.
 */
#include "common/TreeDump.h"
#include "platform/ui/TreeFollow.h"
#include "platform/ui/TreeView.h"

#include <QtTest>

namespace {

// A tree from lines "depth tag key text" ("-" for no key); a node of depth
// d goes under the last node of depth d - 1.
void fill(TreeView &tree, const QStringList &lines)
{
    // open holds the latest node at each depth, so after resize(depth) its last entry is the
    // parent at depth - 1. For Sample, "3 topic topic2 Packages" arrives with open = [Book,
    // Install, sub1], resize(3) keeps all three, and topic2 goes under sub1. A later "1 chapter -
    // Use" cuts open back to [Book]. Every list here rises at most one depth per line, so each
    // entry that resize keeps is a real node.
    QList<TreeNode *> open;
    for (const QString &line : lines) {
        // The text is every field from the fourth on, joined again, so texts such as "On Linux"
        // keep their spaces.
        const QStringList fields = line.split(QLatin1Char(' '));
        const int depth = fields.at(0).toInt();
        // A "-" becomes an empty key, which makes a keyless node that only named's text search can
        // find.
        const QString key = fields.at(2) == QLatin1String("-") ? QString() : fields.at(2);
        const int image = fields.at(1) == QLatin1String("topic") ? 5 : 1;
        open.resize(depth);
        // With TreeView::Child each node goes after its earlier siblings, so siblings stand in the
        // order of the lines. A null parent makes a top-level node.
        TreeNode *node = tree.Add(open.isEmpty() ? nullptr : open.last(), TreeView::Child, key,
                                  fields.mid(3).join(QLatin1Char(' ')), image);
        node->Tag = fields.at(1);
        open << node;
    }
}

// A node by its key, or by its text when it has none.
TreeNode *named(const TreeView &tree, const QString &name)
{
    // The key lookup comes first. Only when no key matches is the whole tree searched for the
    // exact text, and the first match wins, so a text shared by two nodes would give the first
    // one.
    if (TreeNode *node = tree.node(name))
        return node;
    const QList<QTreeWidgetItem *> found = tree.findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : static_cast<TreeNode *>(found.first());
}

// Indexes as changed uses them: 0 Book, 1 Install, 2 topic1, 3 sub1, 4 topic2, 5 topic3, 6 topic4,
// 7 Use, 8 topic5. Install and Use have no key.
const QStringList Sample{
    QStringLiteral("0 book - Book"),
    QStringLiteral("1 chapter - Install"),
    QStringLiteral("2 topic topic1 Requirements"),
    QStringLiteral("2 chapter sub1 On Linux"),
    QStringLiteral("3 topic topic2 Packages"),
    QStringLiteral("3 topic topic3 Sources"),
    QStringLiteral("2 topic topic4 First start"),
    QStringLiteral("1 chapter - Use"),
    QStringLiteral("2 topic topic5 Menus"),
};

// The same book with its chapters keyed, as the book tree keys top-level chapters.
const QStringList Keyed{
    QStringLiteral("0 book - Book"),
    QStringLiteral("1 chapter chapter1 Install"),
    QStringLiteral("2 topic topic1 Requirements"),
    QStringLiteral("2 chapter sub1 On Linux"),
    QStringLiteral("3 topic topic2 Packages"),
    QStringLiteral("1 chapter chapter2 Use"),
    QStringLiteral("2 topic topic5 Menus"),
    QStringLiteral("2 topic topic6 Keys"),
};

// changed works on a copy, so Sample and Keyed stay as they are. An empty line deletes the entry
// at index, a line starting with "+" is inserted before that entry, and any other line replaces
// it. Nested calls apply the innermost edit first, and each index refers to the list as the inner
// calls left it.
QStringList changed(QStringList lines, int index, const QString &line)
{
    if (line.isEmpty())
        lines.removeAt(index);
    else if (line.startsWith(QLatin1Char('+')))
        lines.insert(index, line.mid(1));
    else
        lines[index] = line;
    return lines;
}

} // namespace

// A tree on view brought up to one built anew from changed files.
class tst_treefollow : public QObject
{
    Q_OBJECT

private slots:
    // built is the model tree. selected is the node selected before follow and selectedAfter the
    // one expected after it. gone lists, in order, the names follow must put in taken, and changes
    // is what follow must return. retitled maps a keyless node's old text to retitledTo, so that
    // node can be found in the model under its new text.
    void followsNodeByNode_data()
    {
        QTest::addColumn<QStringList>("built");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("selectedAfter");
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<bool>("changes");
        QTest::addColumn<QString>("retitled");
        QTest::addColumn<QString>("retitledTo");
        const QString topic2 = QStringLiteral("topic2");
        QTest::newRow("nothing changed") << Sample << topic2 << topic2 << QStringList() << false << QString() << QString();
        QTest::newRow("a topic inserted") << changed(Sample, 5, QStringLiteral("+3 topic topic9 Binaries")) << topic2 << topic2
                                          << QStringList() << true << QString() << QString();
        QTest::newRow("a topic deleted") << changed(Sample, 2, {}) << topic2 << topic2 << QStringList{QStringLiteral("topic1")}
                                         << true << QString() << QString();
        QTest::newRow("the selected topic deleted")
            << changed(Sample, 4, {}) << topic2 << QStringLiteral("sub1") << QStringList{topic2} << true << QString() << QString();
        // Deleting indexes 5, 4 and 3 in that order removes topic3, topic2 and sub1 without
        // shifting the entries still to delete. Only sub1 is in gone, with its topics under it.
        // The selection goes to Install, the nearest remaining ancestor of topic2, and not to
        // topic1, which stood above sub1.
        QTest::newRow("a subchapter deleted with its topics")
            << changed(changed(changed(Sample, 5, {}), 4, {}), 3, {}) << topic2 << QStringLiteral("Install")
            << QStringList{QStringLiteral("sub1")} << true << QString() << QString();
        QTest::newRow("a topic retitled") << changed(Sample, 4, QStringLiteral("3 topic topic2 Debian packages")) << topic2
                                          << topic2 << QStringList() << true << QString() << QString();
        // Install has no key, so its old text is mapped to "Installing" to find it in the model.
        // The old node object must be kept and only renamed.
        QTest::newRow("a chapter without key retitled") << changed(Sample, 1, QStringLiteral("1 chapter - Installing")) << topic2
                                                        << topic2 << QStringList() << true << QStringLiteral("Install")
                                                        << QStringLiteral("Installing");
        QTest::newRow("the book retitled") << changed(Sample, 0, QStringLiteral("0 book - Handbook")) << topic2 << topic2
                                           << QStringList() << true << QStringLiteral("Book") << QStringLiteral("Handbook");
        // After the first change, index 7 is topic5, so topic1 becomes the first topic of Use. It
        // must be moved, not taken, and it must stay selected.
        QTest::newRow("a topic moved into another chapter")
            << changed(changed(Sample, 2, {}), 7, QStringLiteral("+2 topic topic1 Requirements")) << QStringLiteral("topic1")
            << QStringLiteral("topic1") << QStringList() << true << QString() << QString();
        // topic4 now stands between topic1 and sub1.
        QTest::newRow("a subchapter moved behind a topic")
            << QStringList{Sample.at(0), Sample.at(1), Sample.at(2), Sample.at(6), Sample.at(3), Sample.at(4), Sample.at(5),
                           Sample.at(7), Sample.at(8)}
            << topic2 << topic2 << QStringList() << true << QString() << QString();
        // Configure is keyless like Use and comes in as a new node, while Use, found by its text,
        // must remain the same object.
        QTest::newRow("a chapter without key inserted before another")
            << changed(Sample, 7, QStringLiteral("+1 chapter - Configure")) << QStringLiteral("topic5") << QStringLiteral("topic5")
            << QStringList() << true << QString() << QString();
    }

    // What built has stays the same node objects, expanded as they were, the
    // selection on its node or the nearest node above it; what it lacks goes.
    void followsNodeByNode()
    {
        QFETCH(QStringList, built);
        QFETCH(QString, selected);
        QFETCH(QString, selectedAfter);
        QFETCH(QStringList, gone);
        QFETCH(bool, changes);
        QFETCH(QString, retitled);
        QFETCH(QString, retitledTo);
        TreeView shown;
        fill(shown, Sample);
        shown.expandAll();
        named(shown, QStringLiteral("sub1"))->setExpanded(false);
        shown.setCurrentItem(named(shown, selected));
        QHash<QString, TreeNode *> before;
        QHash<QString, bool> expanded;
        QHash<QString, QPersistentModelIndex> places;
        // Each node is recorded under its key, or under its text when it has no key. These are the
        // same names that named and the data columns use.
        for (QTreeWidgetItemIterator it(&shown); *it; ++it) {
            auto *node = static_cast<TreeNode *>(*it);
            const QString name = node->Key().isEmpty() ? node->text() : node->Key();
            before.insert(name, node);
            expanded.insert(name, node->isExpanded());
            // placeOf gives a QPersistentModelIndex, and such an index becomes invalid when its
            // row is removed. The closing check on topic5 therefore fails if follow takes topic5
            // out and puts it back, even in the same spot.
            places.insert(name, shown.placeOf(node));
        }
        TreeView model;
        fill(model, built);
        std::vector<std::unique_ptr<TreeNode>> taken;

        // follow returns whether it altered shown, so the "nothing changed" row expects false.
        QCOMPARE(TreeFollow::follow(shown, model, taken), changes);

        QCOMPARE(TreeDump::dump(shown), TreeDump::dump(model));
        QStringList takenNames;
        for (const auto &node : taken)
            takenNames << (node->Key().isEmpty() ? node->text() : node->Key());
        QCOMPARE(takenNames, gone);
        for (const auto &node : taken)
            QVERIFY(!node->treeWidget());
        // Every node of built that stood there before is the same object,
        // expanded or not as it was.
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const QString name = it.key() == retitled ? retitledTo : it.key();
            if (const TreeNode *wanted = named(model, name)) {
                // counterpart maps a model node to the shown node that now stands for it. That
                // node must be the object recorded before follow, and it must be expanded or
                // collapsed as it was then.
                QCOMPARE(TreeFollow::counterpart(shown, wanted), it.value());
                QCOMPARE(it.value()->isExpanded(), expanded.value(it.key()));
            }
        }
        QCOMPARE(shown.selectedNode(), named(shown, selectedAfter));
        // Nodes that did not move keep their places: what depends on them
        // (a press waiting to run) still finds them.
        QCOMPARE(shown.nodeAt(places.value(QStringLiteral("topic5"))), before.value(QStringLiteral("topic5")));
    }

    // A topic that moves keeps its node also where the move takes it into
    // a chapter that is new.
    void nodeMovesIntoNewChapter()
    {
        TreeView shown;
        fill(shown, Sample);
        TreeNode *moving = shown.node(QStringLiteral("topic5"));
        TreeView model;
        // Removing index 8 drops topic5 and leaves eight lines. The insert at 8 therefore appends
        // sub7 as a third chapter after Use, and Use stays empty.
        fill(model, changed(changed(Sample, 8, {}), 8, QStringLiteral("+1 chapter sub7 Reference")));
        model.Add(model.node(QStringLiteral("sub7")), TreeView::Child, QStringLiteral("topic5"), QStringLiteral("Menus"), 5)->Tag =
            QStringLiteral("topic");
        std::vector<std::unique_ptr<TreeNode>> taken;

        QVERIFY(TreeFollow::follow(shown, model, taken));

        QCOMPARE(TreeDump::dump(shown), TreeDump::dump(model));
        QCOMPARE(shown.node(QStringLiteral("topic5")), moving);
        QCOMPARE(moving->Parent(), shown.node(QStringLiteral("sub7")));
        // Nothing is taken: the moved node is reused, and Use, which is still in the model, is
        // kept.
        QCOMPARE(taken.size(), size_t(0));
    }

    void keptChapterStaysAsShown_data()
    {
        QTest::addColumn<QStringList>("built");
        QTest::addColumn<bool>("changes");
        QTest::addColumn<QStringList>("after");
        // stub is the book and chapter1 without any of chapter1's content. use is chapter2 with
        // topic5 and topic6, which are Keyed indexes 5 to 7.
        const QStringList stub{Keyed.at(0), Keyed.at(1)};
        const QStringList use{Keyed.at(5), Keyed.at(6), Keyed.at(7)};
        // built lacks chapter1's content, yet follow reports no change and shown keeps all of
        // Keyed.
        QTest::newRow("nothing changed") << stub + use << false << Keyed;
        QTest::newRow("the other chapter changed")
            << stub + changed(use, 2, QStringLiteral("2 topic topic6 Shortcuts")) << true << changed(Keyed, 7, QStringLiteral("2 topic topic6 Shortcuts"));
        // Keyed.mid(1, 4) is chapter1 with topic1, sub1 and topic2, so chapter1 is expected behind
        // chapter2 with its content intact.
        QTest::newRow("the kept chapter moved last")
            << QStringList{Keyed.at(0)} + use + QStringList{Keyed.at(1)} << true
            << QStringList{Keyed.at(0)} + use + Keyed.mid(1, 4);
        QTest::newRow("a topic of the other chapter deleted")
            << stub + changed(use, 1, {}) << true << changed(Keyed, 6, {});
    }

    // A chapter kept stands in built alone: its place follows, what is in it
    // stays the same node objects, untouched.
    void keptChapterStaysAsShown()
    {
        QFETCH(QStringList, built);
        QFETCH(bool, changes);
        QFETCH(QStringList, after);
        TreeView shown;
        fill(shown, Keyed);
        const QList<TreeNode *> inKept{shown.node(QStringLiteral("topic1")), shown.node(QStringLiteral("sub1")),
                                       shown.node(QStringLiteral("topic2"))};
        TreeView model;
        fill(model, built);
        TreeView expected;
        fill(expected, after);
        std::vector<std::unique_ptr<TreeNode>> taken;

        // The fourth argument lists the keys of the chapters that follow must leave as shown.
        QCOMPARE(TreeFollow::follow(shown, model, taken, {QStringLiteral("chapter1")}), changes);

        QCOMPARE(TreeDump::dump(shown), TreeDump::dump(expected));
        for (TreeNode *node : inKept)
            QCOMPARE(shown.node(node->Key()), node);
        // Neither sub1 nor topic1, both inside chapter1, may be among the nodes follow took.
        for (const auto &node : taken)
            QVERIFY(!node->Key().startsWith(QStringLiteral("sub")) && node->Key() != QStringLiteral("topic1"));
    }
};

QTEST_MAIN(tst_treefollow)
#include "tst_treefollow.moc"
