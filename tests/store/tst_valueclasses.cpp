/*
 * Tests the store's small value classes. cStack is a stack of strings with Push, Pop, test for
 * reading the top, Copy, Clear and GetString. The rows set its limits: at most twenty items, a
 * twenty-first Push raises StoreError with number 9 and changes nothing, and on an empty stack
 * Pop, test and GetString all give an empty string. The other tests check the defaults and setters
 * of cBook, cString, cLong, cOKorCancel and cChapter.
 */
#include "platform/ui/TreeView.h"
#include "store/StoreError.h"
#include "store/cBook.h"
#include "store/cChapter.h"
#include "store/cLong.h"
#include "store/cOKorCancel.h"
#include "store/cStack.h"
#include "store/cString.h"

#include <QtTest>

namespace {
// Pushes the items in list order, so the last item ends up on top.
cStack stackOf(const QStringList &items)
{
    cStack stack;
    for (const QString &item : items)
        stack.Push(item);
    return stack;
}

// Pops until the stack is empty, so the items come out top first.
QStringList popAll(cStack &stack)
{
    QStringList items;
    while (stack.Count() > 0)
        items << stack.Pop();
    return items;
}
}

class tst_valueclasses : public QObject
{
    Q_OBJECT
private slots:
    void newStackIsEmpty()
    {
        cStack stack;
        QCOMPARE(int(stack.Count()), 0);
        QCOMPARE(stack.test(), QString());
        // Popping an empty stack gives an empty string and raises nothing, and the count stays 0.
        QCOMPARE(stack.Pop(), QString());
        QCOMPARE(stack.GetString(QStringLiteral(";")), QString());
        QCOMPARE(int(stack.Count()), 0);
    }

    void getStringJoinsBottomToTop_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("joined");
        // GetString joins from the bottom up, so the first item pushed comes first.
        QTest::newRow("three") << QStringList{QStringLiteral("P"), QStringLiteral("Q"), QStringLiteral("R")} << QStringLiteral("P;Q;R");
        QTest::newRow("one") << QStringList{QStringLiteral("P")} << QStringLiteral("P");
        // Two empty items still give one separator, so empty entries are not dropped.
        QTest::newRow("empty items") << QStringList{QStringLiteral(""), QStringLiteral("")} << QStringLiteral(";");
    }

    void getStringJoinsBottomToTop()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, joined);
        QCOMPARE(stackOf(items).GetString(QStringLiteral(";")), joined);
    }

    void testLeavesTopAndPopRemovesIt()
    {
        cStack stack = stackOf({QStringLiteral("P"), QStringLiteral("Q"), QStringLiteral("R")});
        QCOMPARE(stack.test(), QStringLiteral("R"));
        QCOMPARE(int(stack.Count()), 3);
        // After test, the count is still 3, so test does not remove the top.
        QCOMPARE(popAll(stack), (QStringList{QStringLiteral("R"), QStringLiteral("Q"), QStringLiteral("P")}));
        QCOMPARE(stack.Pop(), QString());
    }

    void copyPushesBottomFirstOntoTarget()
    {
        const cStack source = stackOf({QStringLiteral("P"), QStringLiteral("Q")});
        cStack target = stackOf({QStringLiteral("Z")});
        // Copy pushes the source bottom first onto the target and leaves the source as it was,
        // giving Z,P,Q with Q on top.
        source.Copy(target);
        QCOMPARE(target.GetString(QStringLiteral(",")), QStringLiteral("Z,P,Q"));
        QCOMPARE(target.Pop(), QStringLiteral("Q"));
        QCOMPARE(source.GetString(QStringLiteral(",")), QStringLiteral("P,Q"));
    }

    void copyOntoItselfDoublesOnce()
    {
        cStack stack = stackOf({QStringLiteral("P"), QStringLiteral("Q")});
        // Copying onto itself adds the original two items once and does not loop over the ones it
        // adds.
        stack.Copy(stack);
        QCOMPARE(stack.GetString(QStringLiteral(",")), QStringLiteral("P,Q,P,Q"));
    }

    void twentyFirstPushRaisesSubscriptOutOfRange()
    {
        cStack stack;
        for (int i = 1; i <= 20; ++i)
            stack.Push(QString::number(i));
        try {
            stack.Push(QStringLiteral("21"));
            QFAIL("no error raised");
        } catch (const StoreError &error) {
            QCOMPARE(error.number(), 9);
        }
        // The failed push changes nothing: the count stays 20 and the top is still "20".
        QCOMPARE(int(stack.Count()), 20);
        QCOMPARE(stack.Pop(), QStringLiteral("20"));
    }

    void copyStopsAtFullTarget()
    {
        cStack target;
        for (int i = 1; i <= 19; ++i)
            target.Push(QString::number(i));
        const cStack source = stackOf({QStringLiteral("A"), QStringLiteral("B")});
        // With 19 items, A fits as the twentieth and B then raises. The count and the top below
        // show that A stayed.
        QVERIFY_THROWS_EXCEPTION(StoreError, source.Copy(target));
        QCOMPARE(int(target.Count()), 20);
        QCOMPARE(target.test(), QStringLiteral("A"));
    }

    void clearEmptiesFullStack()
    {
        cStack stack;
        for (int i = 0; i < 20; ++i)
            stack.Push(QStringLiteral("x"));
        // Clear empties even a full stack, and the stack takes pushes again afterwards.
        stack.Clear();
        QCOMPARE(int(stack.Count()), 0);
        QCOMPARE(stack.Pop(), QString());
        stack.Push(QStringLiteral("y"));
        QCOMPARE(stack.GetString(QStringLiteral(";")), QStringLiteral("y"));
    }

    void bookKeepsLanguageStacks()
    {
        cBook book;
        // Every call to LangNames gives the same stack, so a push made through the first result is
        // seen later. LangAbrevs is a different stack.
        const auto first = book.LangNames();
        QCOMPARE(int(first->Count()), 0);
        first->Push(QStringLiteral("German"));
        QCOMPARE(book.LangNames()->test(), QStringLiteral("German"));
        QVERIFY(book.LangNames() == first);
        QVERIFY(book.LangAbrevs() != first);
    }

    void freshBoxesHoldDefaults()
    {
        QCOMPARE(cOKorCancel().Change(), false);
        QCOMPARE(cString().TextString(), QString());
        QCOMPARE(cLong().Value(), 0);
        // A fresh cChapter starts with a null tree node.
        QVERIFY(cChapter().TreeNode() == nullptr);
        const cBook book;
        QVERIFY(book.Title().isEmpty() && book.Author().isEmpty() && book.BookFile().isEmpty());
    }

    void boxesKeepWhatIsSet()
    {
        cString text;
        text.setTextString(QStringLiteral("a"));
        // Value gives the text set by setTextString.
        QCOMPARE(text.Value(), QStringLiteral("a"));
        cLong number;
        number.setValue(-7);
        // Negative values are kept as set.
        QCOMPARE(number.Value(), -7);
        TreeView tree;
        // A real TreeView node is used, so the test can check that setTreeNode and TreeNode give
        // back the same pointer.
        TreeNode *node = tree.Add(nullptr, TreeView::Last, QString(), QStringLiteral("Book"));
        cChapter chapter;
        chapter.setTreeNode(node);
        QCOMPARE(chapter.TreeNode(), node);
    }
};

QTEST_MAIN(tst_valueclasses)
#include "tst_valueclasses.moc"
