/*
 * Tests IndexKeywordModel, which reads a fragment of index elements into a two-level tree of
 * primaries and secondaries with optional transid keys, writes it back, and adds, sorts, renames
 * and removes entries. It also tests the frmIndex dialog that edits that tree through a
 * right-click menu. dump renders a tree as text, entry builds fragments, and keyword finds a node
 * by a slash-separated path. Dialog tests run frmIndex modally through ScopedScriptedDialogs,
 * whose script drives the open dialog via Form, and they read the result back from cString and
 * cOKorCancel after it closes.
 */
#include "common/ScriptedDialogs.h"
#include "editor/IndexKeywordModel.h"
#include "editor/frmIndex.h"
#include "store/cOKorCancel.h"
#include "store/cString.h"
#include "support/KeywordTreeSupport.h"

#include <QAbstractItemModelTester>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// "text key" per keyword in shown order, secondaries indented; "-" for no key.
QString dump(const QAbstractItemModel &model, const QModelIndex &parent = {}, const QString &indent = {})
{
    // Each row adds one line, and its children follow at two more spaces. A primary with one keyed
    // secondary gives "Alpha -\n  Beta 4trans\n".
    QString lines;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex node = model.index(row, 0, parent);
        const QString key = node.data(IndexKeywordModel::KeyRole).toString();
        lines += indent + node.data().toString() + u' ' + (key.isEmpty() ? u"-"_s : key) + u'\n';
        lines += dump(model, node, indent + u"  "_s);
    }
    return lines;
}

QString entry(const QString &key, const QString &primary, const QString &secondary = {})
{
    // The transid attribute appears only for a non-empty key. Texts go in as given, so callers
    // pass them already escaped.
    QString text = u"<index"_s + (key.isEmpty() ? QString() : u" transid=\""_s + key + u'"') + u"><primary>"_s + primary;
    if (secondary.isEmpty())
        return text + u"</primary></index>"_s;
    return text + u"</primary><secondary>"_s + secondary + u"</secondary></index>"_s;
}

// Each segment must match a child's text exactly under the previous match. The search starts at
// row 0, so no wrap is needed, and a missing segment gives an invalid index.
QModelIndex keyword(const QAbstractItemModel &model, const QString &path)
{
    QModelIndex node;
    for (const QString &text : path.split(u'/')) {
        const QModelIndexList found = model.match(model.index(0, 0, node), Qt::DisplayRole, text, 1, Qt::MatchExactly);
        if (found.isEmpty())
            return {};
        node = found.first();
    }
    return node;
}

} // namespace

// The index keywords: the model without widgets, and the dialog over it.
class tst_indexkeywords : public QObject
{
    Q_OBJECT

    // The dialog, its tree and the point inside a keyword's label.
    struct Form
    {
        QDialog &dialog;
        // Members initialise in declaration order, so tree and menu are found only after dialog is
        // bound. They must stay declared after it.
        QTreeView *tree = KeywordTreeSupport::tree(dialog);
        QMenu *menu = dialog.findChild<QMenu *>();

        // The centre of the node's rectangle hits its label only while the node is shown, that is,
        // while its parent is expanded.
        QPoint at(const QString &path) const { return tree->visualRect(keyword(*tree->model(), path)).center(); }
        QPoint empty() const { return KeywordTreeSupport::emptyArea(dialog); }
        QStringList rightClick(const QPoint &point) { return KeywordTreeSupport::rightClick(dialog, point); }
        void choose(const QPoint &point, const QString &command) { KeywordTreeSupport::choose(dialog, point, command); }
        // A failed QVERIFY here returns from type only, and the script goes on.
        void type(const QString &text) { QVERIFY(KeywordTreeSupport::type(dialog, text)); }
        // The button is found by object name.
        void click(const QString &button) { dialog.findChild<QPushButton *>(button)->click(); }
    };

    // The string, the answer and the scripted dialogs outlive the form, so tests can read them
    // after the dialog closes.
    struct IndexRun
    {
        cString indexes;
        cOKorCancel answer;
        ScopedScriptedDialogs dialogs;

        // The form is local and gone on return. The script runs during showModal, while the dialog
        // is open, and only indexes and answer carry the result out.
        void show(const QString &fragment, const std::function<void(Form &)> &script)
        {
            indexes.setTextString(fragment);
            frmIndex form;
            form.Indexes(indexes);
            form.OKorCancel(answer);
            // The lambda captures script by reference, which holds because it runs before show
            // returns.
            dialogs.onForm([&](QDialog &dialog) {
                Form controls{dialog};
                script(controls);
            });
            ::dialogs().showModal(form);
        }
    };

private slots:
    void initTestCase() { Dialogs::setProgramTitle(u"Author"_s); }

    // Columns: the fragment read in, the tree it gives, and the fragment written back. Primaries
    // merge by exact text, secondaries keep fragment order, the top level sorts ignoring case, and
    // a primary is written once per secondary.
    void fragmentRoundTrips_data()
    {
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("written");
        QTest::newRow("empty") << QString() << QString() << QString();
        QTest::newRow("primary alone keeps its key")
            << entry(u"3trans"_s, u"Alpha"_s) << u"Alpha 3trans\n"_s << entry(u"3trans"_s, u"Alpha"_s);
        QTest::newRow("secondary carries the key")
            << entry(u"4trans"_s, u"Alpha"_s, u"Beta"_s) << u"Alpha -\n  Beta 4trans\n"_s << entry(u"4trans"_s, u"Alpha"_s, u"Beta"_s);
        QTest::newRow("no keys") << entry({}, u"Alpha"_s) + entry({}, u"Beta"_s, u"Gamma"_s)
                                 << u"Alpha -\nBeta -\n  Gamma -\n"_s << entry({}, u"Alpha"_s) + entry({}, u"Beta"_s, u"Gamma"_s);
        // The two Mango primaries merge, and Apple sorts above them. On writing, Mango appears
        // once for each of its secondaries.
        QTest::newRow("merged primaries in fragment order, sorted top level")
            << entry(u"1trans"_s, u"Mango"_s, u"ripe"_s) + entry(u"2trans"_s, u"Apple"_s) + entry(u"3trans"_s, u"Mango"_s, u"green"_s)
            << u"Apple 2trans\nMango -\n  ripe 1trans\n  green 3trans\n"_s
            << entry(u"2trans"_s, u"Apple"_s) + entry(u"1trans"_s, u"Mango"_s, u"ripe"_s) + entry(u"3trans"_s, u"Mango"_s, u"green"_s);
        // Once Alpha has a secondary it is written only through it, so 5trans is lost.
        QTest::newRow("a secondary drops the primary's own key")
            << entry(u"5trans"_s, u"Alpha"_s) + entry(u"6trans"_s, u"Alpha"_s, u"sub"_s)
            << u"Alpha 5trans\n  sub 6trans\n"_s << entry(u"6trans"_s, u"Alpha"_s, u"sub"_s);
        QTest::newRow("escaped texts and keys")
            << entry(u"7&amp;trans"_s, u"R&amp;D &lt;x&gt;"_s, u"a &lt; b"_s)
            << u"R&D <x> -\n  a < b 7&trans\n"_s << entry(u"7&amp;trans"_s, u"R&amp;D &lt;x&gt;"_s, u"a &lt; b"_s);
        // &quot; becomes a quote in the tree and is escaped again on writing.
        QTest::newRow("a quote in a key stays well formed")
            << u"<index transid=\"8&quot;\"><primary>A</primary></index>"_s << u"A 8\"\n"_s
            << u"<index transid=\"8&quot;\"><primary>A</primary></index>"_s;
        // beta and Beta stay two primaries. They compare equal without case, and they keep their
        // fragment order.
        QTest::newRow("case makes two primaries, sorted without case")
            << entry({}, u"beta"_s) + entry({}, u"Beta"_s) + entry({}, u"alpha"_s) + entry({}, u"Beta"_s, u"x"_s)
            << u"alpha -\nbeta -\nBeta -\n  x -\n"_s << entry({}, u"alpha"_s) + entry({}, u"beta"_s) + entry({}, u"Beta"_s, u"x"_s);
        // A duplicate key is neither merged nor dropped.
        QTest::newRow("one key on two entries: both stay")
            << entry(u"9trans"_s, u"B"_s) + entry(u"9trans"_s, u"A"_s) << u"A 9trans\nB 9trans\n"_s
            << entry(u"9trans"_s, u"A"_s) + entry(u"9trans"_s, u"B"_s);
    }
    void fragmentRoundTrips()
    {
        QFETCH(QString, fragment);
        QFETCH(QString, tree);
        QFETCH(QString, written);
        IndexKeywordModel model;
        // The tester checks every change signal the model sends while parsing.
        QAbstractItemModelTester tester(&model);
        QVERIFY(model.ParseIndexes(fragment));
        QCOMPARE(dump(model), tree);
        QCOMPARE(model.BuildIndexes(), written);
        // What was written reads back to the same tree.
        QVERIFY(model.ParseIndexes(written));
        QCOMPARE(model.BuildIndexes(), written);
    }

    // Each fragment must be refused: unclosed markup, a bare ampersand, an undeclared entity, and
    // a document type declaration with an entity.
    void unreadableFragments_data()
    {
        QTest::addColumn<QString>("fragment");
        QTest::newRow("not closed") << u"<index><primary>A</primary>"_s;
        QTest::newRow("bare ampersand") << u"<index><primary>R&D</primary></index>"_s;
        QTest::newRow("undeclared entity") << u"<index><primary>&secret;</primary></index>"_s;
        QTest::newRow("document type inside") << u"<!DOCTYPE x [<!ENTITY e SYSTEM \"/etc/hostname\">]><index><primary>&e;</primary></index>"_s;
    }
    void unreadableFragments()
    {
        QFETCH(QString, fragment);
        IndexKeywordModel model;
        QVERIFY(model.ParseIndexes(entry({}, u"old"_s)));
        QVERIFY(!model.ParseIndexes(fragment));
        // A failed read also drops what the earlier read loaded.
        QCOMPARE(model.rowCount(), 0);
    }

    void addingKeepsOrderUntilSorted()
    {
        IndexKeywordModel model;
        QAbstractItemModelTester tester(&model);
        QVERIFY(model.ParseIndexes(entry({}, u"Bravo"_s) + entry({}, u"Delta"_s, u"one"_s) + entry({}, u"Delta"_s, u"two"_s)));
        // A fresh read turns sorting on, and adding a primary turns it off.
        QVERIFY(model.sorted());
        const QPersistentModelIndex added = model.AddPrimaryNode(u"Alpha"_s, QString());
        QVERIFY(!model.sorted());
        QCOMPARE(dump(model), u"Bravo -\nDelta -\n  one -\n  two -\nAlpha -\n"_s);
        // After a secondary: right behind it; after a primary: last.
        const QModelIndex one = keyword(model, u"Delta/one"_s);
        // The new secondary goes right after "one", not at the end of Delta.
        model.AddSecondaryNode(one, u"one and a half"_s, QString());
        model.AddSecondaryNode(keyword(model, u"Delta"_s), u"three"_s, QString());
        // Without a parent nothing is added, and an invalid index comes back.
        QVERIFY(!model.AddSecondaryNode({}, u"nowhere"_s, QString()).isValid());
        QCOMPARE(dump(model), u"Bravo -\nDelta -\n  one -\n  one and a half -\n  two -\n  three -\nAlpha -\n"_s);

        model.setSorted(true);
        QCOMPARE(dump(model), u"Alpha -\nBravo -\nDelta -\n  one -\n  one and a half -\n  two -\n  three -\n"_s);
        QCOMPARE(added.data().toString(), u"Alpha"_s);
        // Turning sorting on moves Alpha first, and the persistent index follows it to row 0.
        QCOMPARE(added.row(), 0);

        // A renamed primary moves while sorting is on.
        QVERIFY(model.setData(added, u"Echo"_s));
        QCOMPARE(dump(model).section(u'\n', 0, 1), u"Bravo -\nDelta -"_s);
        // Renamed to Echo while sorted, it moves behind Bravo and Delta to row 2.
        QCOMPARE(added.row(), 2);

        model.Remove(keyword(model, u"Delta"_s));
        QCOMPARE(dump(model), u"Bravo -\nEcho -\n"_s);
        // Removing Delta takes both of its secondaries out of the written fragment.
        QCOMPARE(model.BuildIndexes(), entry({}, u"Bravo"_s) + entry({}, u"Echo"_s));
    }

    // "-" marks a separator. A secondary offers no Insert Primary Index, and an empty area offers
    // only that entry.
    void menuShowsWhatTheClickedNodeAllows_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QStringList>("visible");
        QTest::newRow("empty area") << QString() << QStringList{u"Insert Primary Index"_s};
        QTest::newRow("primary") << u"Alpha"_s
                                 << QStringList{u"Insert Primary Index"_s, u"Insert Secondary Index"_s, u"-"_s, u"Remove"_s};
        QTest::newRow("secondary") << u"Alpha/beta"_s << QStringList{u"Insert Secondary Index"_s, u"-"_s, u"Remove"_s};
    }
    void menuShowsWhatTheClickedNodeAllows()
    {
        QFETCH(QString, node);
        QFETCH(QStringList, visible);
        IndexRun run;
        run.show(entry({}, u"Alpha"_s, u"beta"_s), [&](Form &form) {
            QCOMPARE(form.dialog.windowTitle(), u"Topic Index Words"_s);
            QCOMPARE(form.menu->title(), u"Insert"_s);
            const QPoint point = node.isEmpty() ? form.empty() : form.at(node);
            QCOMPARE(form.rightClick(point), visible);
            // A right click also makes the clicked node current, and section(-1) takes its last
            // path segment.
            if (!node.isEmpty())
                QCOMPARE(form.tree->currentIndex().data().toString(), node.section(u'/', -1));
        });
    }

    void menuCommandsEditTheTree()
    {
        IndexRun run;
        run.show(entry(u"1trans"_s, u"Mango"_s) + entry(u"2trans"_s, u"Kiwi"_s, u"green"_s), [&](Form &form) {
            // A primary with secondaries starts out expanded.
            QVERIFY(form.tree->isExpanded(keyword(*form.tree->model(), u"Kiwi"_s)));
            // A new primary comes last with its label open; its text sorts it in.
            form.choose(form.empty(), u"Insert Primary Index"_s);
            QCOMPARE(dump(*form.tree->model()), u"Kiwi -\n  green 2trans\nMango 1trans\nNew keyword -\n"_s);
            // The raw text stays raw in the tree, and it moves to the top once typed because
            // sorting is on.
            form.type(u"Apple & <pear>"_s);
            QCOMPARE(dump(*form.tree->model()), u"Apple & <pear> -\nKiwi -\n  green 2trans\nMango 1trans\n"_s);
            // On a secondary: right behind it; on a primary: its last one.
            form.choose(form.at(u"Kiwi/green"_s), u"Insert Secondary Index"_s);
            form.type(u"yellow"_s);
            form.choose(form.at(u"Mango"_s), u"Insert Secondary Index"_s);
            form.type(u"ripe"_s);
            form.choose(form.at(u"Kiwi/green"_s), u"Insert Secondary Index"_s);
            form.type(u"brown"_s);
            // yellow went in right after green, then brown went in right after green and ahead of
            // yellow. ripe went last under Mango.
            QCOMPARE(dump(*form.tree->model()),
                     u"Apple & <pear> -\nKiwi -\n  green 2trans\n  brown -\n  yellow -\nMango 1trans\n  ripe -\n"_s);
            QVERIFY(form.tree->isExpanded(keyword(*form.tree->model(), u"Mango"_s)));
            // Removing a primary takes its secondaries.
            form.choose(form.at(u"Kiwi"_s), u"Remove"_s);
            // The tree stays expanded.
            form.tree->collapse(keyword(*form.tree->model(), u"Mango"_s));
            // The collapse does not hold; the node is shown expanded again.
            QVERIFY(form.tree->isExpanded(keyword(*form.tree->model(), u"Mango"_s)));
            form.click(u"cmdOK"_s);
        });
        QVERIFY(run.answer.Change());
        // Mango gained a secondary, so its 1trans key is gone. The text is escaped on the way out.
        QCOMPARE(run.indexes.TextString(),
                 entry({}, u"Apple &amp; &lt;pear&gt;"_s) + entry({}, u"Mango"_s, u"ripe"_s));
    }

    // Without cancel, the script ends without pressing a button, the case the row names a
    // window-frame close.
    void closingWithoutOKChangesNothing_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("Cancel") << true;
        QTest::newRow("window frame") << false;
    }
    void closingWithoutOKChangesNothing()
    {
        QFETCH(bool, cancel);
        const QString fragment = entry(u"1trans"_s, u"Mango"_s);
        IndexRun run;
        // The answer starts true, so the test proves that closing clears it.
        run.answer.setChange(true);
        run.show(fragment, [&](Form &form) {
            form.choose(form.at(u"Mango"_s), u"Remove"_s);
            if (cancel)
                form.click(u"cmdCancel"_s);
        });
        QVERIFY(!run.answer.Change());
        // The removal made in the dialog must not reach the fragment.
        QCOMPARE(run.indexes.TextString(), fragment);
    }

    void sitsAThirdOverItsOwner()
    {
        QWidget owner;
        owner.setGeometry(100, 50, 1200, 900);
        cString indexes;
        cOKorCancel answer;
        frmIndex form(&owner);
        form.Indexes(indexes);
        form.OKorCancel(answer);
        form.show();
        const QSize room = owner.frameGeometry().size() - form.frameGeometry().size();
        // The frame sits one third of the leftover room from the owner's corner. If the owner
        // frame were 1200 by 900 and the form 300 by 300, the offset would be (300, 200).
        const QPoint expected = owner.frameGeometry().topLeft() + QPoint(room.width() / 3, room.height() / 3);
        // Two pixels of slack cover rounding.
        QVERIFY((form.frameGeometry().topLeft() - expected).manhattanLength() <= 2);
        form.close();
        QVERIFY(!answer.Change());
    }

    void damagedFragmentClosesAsCancel()
    {
        const QString fragment = u"<index><primary>R&D</primary></index>"_s;
        IndexRun run;
        // It starts true, so a script that never runs also fails the check.
        bool shown = true;
        run.show(fragment, [&](Form &form) { shown = form.dialog.isVisible(); });
        QVERIFY(!shown);
        // A damaged fragment shows one message and never shows the dialog. It leaves the answer
        // false and the text as it was.
        QCOMPARE(run.dialogs.messages(), QStringList{u"The index words of this topic are damaged and can not be edited!"_s});
        QVERIFY(!run.answer.Change());
        QCOMPARE(run.indexes.TextString(), fragment);
    }
};

// The dialogs need a GUI application.
QTEST_MAIN(tst_indexkeywords)
#include "tst_indexkeywords.moc"
