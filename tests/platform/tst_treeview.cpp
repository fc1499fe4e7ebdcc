/*
 * Exercises TreeView and its TreeNode items. It covers building with Add under each relationship,
 * path and root lookup, and the tree-wide key registry that NewNode and Remove take part in. It
 * also covers node properties and the pictures drawn for selected and expanded nodes. Pictures are
 * checked by grabbing the viewport and reading pixel colours drawn from single-colour icons, so
 * the tests see what is painted rather than the stored numbers. The drag test hands a hand-made
 * QDragMoveEvent to ScrollDuringDrag and waits for the scroll bar to move.
 */
#include "common/TestSupport.h"
#include "platform/ui/TreeView.h"

#include <QScrollBar>
#include <QtTest>

namespace {

// A solid 16 by 16 icon, so every pixel it draws is exactly the colour drawnPicture looks for.
QIcon filled(Qt::GlobalColor color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// The colour in the middle of the node's picture as the tree draws it.
QColor drawnPicture(TreeView &tree, TreeNode *node)
{
    // visualItemRect and the grabbed viewport use the same coordinates, so the row's middle line
    // can be read straight from the image.
    const QRect row = tree.visualItemRect(node);
    const QImage image = tree.viewport()->grab().toImage();
    // Scans the middle line from left to right and stops at the first pixel that is exactly red,
    // green or blue. If none appears, an invalid QColor comes back, which matches none of the
    // expected colours.
    for (int x = row.left(); x < row.right(); ++x) {
        const QColor color = image.pixelColor(x, row.center().y());
        if (color == Qt::red || color == Qt::green || color == Qt::blue)
            return color;
    }
    return {};
}

} // namespace

class tst_treeview : public QObject
{
    Q_OBJECT

    enum Given { SetAfterwards, GivenToAdd, PlacedAfterwards };

private slots:
    void fullPathJoinsTextsWithBackslash()
    {
        TreeView tree;
        TreeNode *book = tree.Add(nullptr, TreeView::Last, {}, QStringLiteral("My Book"), 1);
        TreeNode *chapter = tree.Add(book, TreeView::Child, {}, QStringLiteral("Install"), 1);
        TreeNode *sub = tree.Add(chapter, TreeView::Child, QStringLiteral("sub3"), QStringLiteral("On Linux"), 1);
        TreeNode *topic = tree.Add(sub, TreeView::Child, QStringLiteral("topic7"), QStringLiteral("Step 1"), 5);

        // A top-level node's path is its own text. A deeper node's path joins the texts of all its
        // ancestors from the top down.
        QCOMPARE(book->FullPath(), QStringLiteral("My Book"));
        QCOMPARE(topic->FullPath(), QStringLiteral("My Book\\Install\\On Linux\\Step 1"));
        QCOMPARE(topic->Root(), book);
        QCOMPARE(tree.node(QStringLiteral("topic7")), topic);
    }

    void nodesCarryTagKeyPictureAndCheck()
    {
        TreeView tree;
        // Check boxes are switched on before Add, so the node has a check state from the start,
        // unchecked.
        tree.setCheckBoxes(true);
        TreeNode *node = tree.Add(nullptr, TreeView::Last, QStringLiteral("topic1"), QStringLiteral("T"), 3);
        node->Tag = QStringLiteral("topic");
        QCOMPARE(node->Tag, QStringLiteral("topic"));
        QCOMPARE(node->Key(), QStringLiteral("topic1"));
        QCOMPARE(node->Image(), 3);
        QVERIFY(!node->Checked());
        node->setChecked(true);
        QVERIFY(node->Checked());
        node->setImage(4);
        QCOMPARE(node->Image(), 4);
    }

    void keysAreUniqueAndFollowRemoval()
    {
        TreeView tree;
        TreeNode *chapter = tree.Add(nullptr, TreeView::Last, QStringLiteral("sub1"), QStringLiteral("C"));
        tree.Add(chapter, TreeView::Child, QStringLiteral("topic1"), QStringLiteral("T"));
        // Keys are unique across the whole tree, not per parent. topic1 under sub1 blocks a
        // top-level topic1, and Add then returns null.
        QVERIFY(!tree.Add(nullptr, TreeView::Last, QStringLiteral("topic1"), QStringLiteral("again")));

        TreeNode *other = tree.Add(nullptr, TreeView::Last, QStringLiteral("sub2"), QStringLiteral("D"));
        // A refused setKey returns false. An accepted one moves the registration, so sub9 finds
        // the node and sub2 no longer does.
        QVERIFY(!other->setKey(QStringLiteral("sub1")));
        QVERIFY(other->setKey(QStringLiteral("sub9")));
        QCOMPARE(tree.node(QStringLiteral("sub9")), other);
        QVERIFY(!tree.node(QStringLiteral("sub2")));

        // Removing a node frees its own key and the keys of its descendants, so topic1 can be used
        // again.
        tree.Remove(chapter);
        QVERIFY(!tree.node(QStringLiteral("topic1")));
        QVERIFY(!tree.node(QStringLiteral("sub1")));
        QVERIFY(tree.Add(nullptr, TreeView::Last, QStringLiteral("topic1"), QStringLiteral("T")));
    }

    // A node made for placing later takes its key at once: the key is found
    // and refused to others before the node is in the tree, and freed when
    // the node is removed unplaced.
    void unplacedNodeHoldsItsKey()
    {
        TreeView tree;
        TreeNode *node = tree.NewNode(QStringLiteral("topic1"), QStringLiteral("T"), 1);
        QVERIFY(node);
        QVERIFY(!node->treeWidget());
        QCOMPARE(tree.node(QStringLiteral("topic1")), node);
        QVERIFY(!tree.NewNode(QStringLiteral("topic1"), QStringLiteral("again"), 1));
        QVERIFY(!tree.Add(nullptr, TreeView::Last, QStringLiteral("topic1"), QStringLiteral("again")));
        tree.Remove(node);
        QVERIFY(!tree.node(QStringLiteral("topic1")));
        QVERIFY(tree.Add(nullptr, TreeView::Last, QStringLiteral("topic1"), QStringLiteral("T")));
    }

    void relationships_data()
    {
        QTest::addColumn<int>("relationship");
        QTest::addColumn<QString>("order");
        // "new" is added relative to b among a, b and c. First and Last put it at either end of
        // b's siblings, and Next and Previous put it right beside b.
        QTest::newRow("first") << int(TreeView::First) << "new a b c";
        QTest::newRow("last") << int(TreeView::Last) << "a b c new";
        QTest::newRow("next") << int(TreeView::Next) << "a b new c";
        QTest::newRow("previous") << int(TreeView::Previous) << "a new b c";
    }

    void relationships()
    {
        QFETCH(int, relationship);
        QFETCH(QString, order);
        TreeView tree;
        TreeNode *root = tree.Add(nullptr, TreeView::Last, {}, QStringLiteral("root"));
        tree.Add(root, TreeView::Child, {}, QStringLiteral("a"));
        TreeNode *b = tree.Add(root, TreeView::Child, {}, QStringLiteral("b"));
        tree.Add(root, TreeView::Child, {}, QStringLiteral("c"));
        tree.Add(b, TreeView::Relationship(relationship), {}, QStringLiteral("new"));

        QStringList texts;
        for (int i = 0; i < root->Children(); ++i)
            texts << root->Child(i)->text();
        QCOMPARE(texts.join(QLatin1Char(' ')), order);
        QCOMPARE(b->Next()->Previous(), b);
    }

    // The node shows its selected picture while it is the selected node and
    // its expanded picture while it is expanded; Image stays what was set.
    // The same whether the pictures are set on the node in the tree, given
    // to Add, or given to a node placed in the tree afterwards.
    void selectedAndExpandedPictures_data()
    {
        QTest::addColumn<int>("given");
        QTest::newRow("set afterwards") << int(SetAfterwards);
        QTest::newRow("given to Add") << int(GivenToAdd);
        QTest::newRow("placed afterwards") << int(PlacedAfterwards);
    }

    void selectedAndExpandedPictures()
    {
        QFETCH(int, given);
        TreeView tree;
        // In this list pictures are numbered from 1: picture 1 draws red, 2 green and 3 blue, as
        // the checks below show.
        tree.setImageList({filled(Qt::red), filled(Qt::green), filled(Qt::blue)});
        tree.resize(300, 200);
        tree.show();
        TreeNode *chapter = nullptr;
        TreeNode *topic = nullptr;
        if (given == SetAfterwards) {
            chapter = tree.Add(nullptr, TreeView::Last, {}, QStringLiteral("chapter"), 1);
            chapter->setExpandedImage(2);
            topic = tree.Add(chapter, TreeView::Child, QStringLiteral("topic1"), QStringLiteral("topic"), 1);
            topic->setSelectedImage(3);
        } else if (given == GivenToAdd) {
            // After the picture come the selected picture and then the expanded picture. Here the
            // chapter gets expanded picture 2 and the topic gets selected picture 3.
            chapter = tree.Add(nullptr, TreeView::Last, {}, QStringLiteral("chapter"), 1, 0, 2);
            topic = tree.Add(chapter, TreeView::Child, QStringLiteral("topic1"), QStringLiteral("topic"), 1, 3);
        } else {
            // The nodes are made unplaced and put into the tree with Qt's own addChild and
            // addTopLevelItem instead of Add. They must still draw their pictures.
            chapter = tree.NewNode({}, QStringLiteral("chapter"), 1, 0, 2);
            topic = tree.NewNode(QStringLiteral("topic1"), QStringLiteral("topic"), 1, 3);
            chapter->addChild(topic);
            tree.addTopLevelItem(chapter);
        }
        QCOMPARE(chapter->ExpandedImage(), 2);
        QCOMPARE(topic->SelectedImage(), 3);

        // While collapsed and unselected, the chapter draws its plain picture 1 in red. Expanding
        // it switches it to green.
        QCOMPARE(drawnPicture(tree, chapter), QColor(Qt::red));
        chapter->setExpanded(true);
        QCOMPARE(drawnPicture(tree, chapter), QColor(Qt::green));
        QCOMPARE(drawnPicture(tree, topic), QColor(Qt::red));
        tree.setCurrentItem(topic);
        QCOMPARE(drawnPicture(tree, topic), QColor(Qt::blue));
        // Selection changes only what is drawn; Image still returns the plain picture.
        QCOMPARE(topic->Image(), 1);
        tree.setCurrentItem(chapter);
        QCOMPARE(drawnPicture(tree, topic), QColor(Qt::red));
        // Once the selection leaves the topic, the topic goes back to red, while the selected
        // chapter still draws its expanded green.
        QCOMPARE(drawnPicture(tree, chapter), QColor(Qt::green));
    }

    // A drag the window handles itself hovers near an edge: the tree scrolls
    // towards it, so a node out of sight can be reached in one drag.
    void scrollsDuringDragNearAnEdge_data()
    {
        QTest::addColumn<bool>("bottom");
        QTest::newRow("near the top edge") << false;
        QTest::newRow("near the bottom edge") << true;
    }

    void scrollsDuringDragNearAnEdge()
    {
        QFETCH(bool, bottom);
        TreeView tree;
        // Fifty rows in a tree 120 pixels high need a scroll bar.
        tree.resize(300, 120);
        for (int i = 0; i < 50; ++i)
            tree.Add(nullptr, TreeView::Last, {}, QString::number(i));
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QScrollBar *scroll = tree.verticalScrollBar();
        // The scroll starts at the opposite end, so a move towards the edge is possible. For the
        // bottom-edge row it starts at the top, and for the top-edge row at the bottom.
        const int start = bottom ? scroll->minimum() : scroll->maximum();
        scroll->setValue(start);
        const QRect area = tree.viewport()->rect();
        const QPoint position(area.center().x(), bottom ? area.bottom() - 2 : area.top() + 2);
        QMimeData data;

        // No real drag runs: the event is built by hand and given straight to ScrollDuringDrag,
        // two pixels inside the edge.
        tree.ScrollDuringDrag(QDragMoveEvent(position, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier));

        // The check polls for up to TestSupport::WaitLimit, so the scrolling may happen after
        // ScrollDuringDrag has returned.
        WAIT_VERIFY(bottom ? scroll->value() > start : scroll->value() < start, TestSupport::WaitLimit);
    }
};

QTEST_MAIN(tst_treeview)
#include "tst_treeview.moc"
