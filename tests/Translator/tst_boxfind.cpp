/*
 * Drives the Find dialog that a view opens over a list of its boxes by scripting the modal form.
 * Each test fills the view with box pairs, places a selection and registers a callback that sets
 * the search text and options and presses Find. It then calls ShowFind or FindText and checks the
 * selections left in the boxes. The callback runs while ShowFind is showing the form, so anything
 * it records is read only after that call returns. A miss is detected by the scripted message list
 * growing, not by the selection.
 */
#include "Translator/TextBox.h"
#include "common/ScriptedDialogs.h"
#include "support/BilingualSupport.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace BilingualSupport;

namespace {

// "box:from-to" of the selection of every box that has one, in order.
QString selections(const QList<TextBox *> &boxes)
{
    // Boxes are numbered from 1, so the output matches the 1-based start box given to ShowFind;
    // boxes without a selection are left out, and the result is empty when none has one.
    QStringList list;
    for (int number = 1; number <= boxes.size(); ++number) {
        const QTextCursor cursor = boxes.at(number - 1)->textCursor();
        if (cursor.hasSelection())
            list << QStringLiteral("%1:%2-%3").arg(number).arg(cursor.selectionStart()).arg(cursor.selectionEnd());
    }
    return list.join(QLatin1Char(' '));
}

} // namespace

// Find in the boxes of a pane with frmFind.
class tst_boxfind : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the box texts, the 1-based box and the selection placed before the dialog
    // opens, the search text, and an option mask where 2 ticks whole word and 4 ticks match case.
    // The last column is what selections reports after each press of Find.
    void findNext_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("options");
        QTest::addColumn<QStringList>("hits");

        const QStringList three{QStringLiteral("alpha beta alpha"), QStringLiteral("Beta gamma"), QStringLiteral("delta alphabet")};
        // Selecting 0-5 in the first box makes the first press find the second alpha at 11-16,
        // then the prefix of alphabet in the third box at 6-11, then wrap to 0-5; only one box
        // reports a selection at a time.
        QTest::newRow("goes on after the selection")
            << three << 1 << 0 << 5 << "alpha" << 0 << QStringList{QStringLiteral("1:11-16"), QStringLiteral("3:6-11"), QStringLiteral("1:0-5")};
        // A caret at the start of the last box finds its own match first, then carries on from the
        // first box.
        QTest::newRow("wraps round to the first box")
            << three << 3 << 0 << 0 << "alpha" << 0 << QStringList{QStringLiteral("3:6-11"), QStringLiteral("1:0-5"), QStringLiteral("1:11-16")};
        // With the caret at the end of the first box, its match at 0-5 lies before the caret and
        // comes only after the third box, on the second press.
        QTest::newRow("before the caret last")
            << QStringList{QStringLiteral("alpha one"), QStringLiteral("two"), QStringLiteral("three alpha")} << 1 << 9 << 9
            << "alpha" << 0 << QStringList{QStringLiteral("3:6-11"), QStringLiteral("1:0-5")};
        // In a single box the search wraps within it: from the end it finds 0-1, then 4-5, then
        // 0-1 again.
        QTest::newRow("one box") << QStringList{QStringLiteral("a b a")} << 1 << 5 << 5 << "a" << 0
                                 << QStringList{QStringLiteral("1:0-1"), QStringLiteral("1:4-5"), QStringLiteral("1:0-1")};
        // Whole word alone still ignores case, so Alpha at 0-5 counts while alphabet is skipped.
        QTest::newRow("whole word") << QStringList{QStringLiteral("Alpha alphabet alpha")} << 1 << 0 << 0 << "alpha" << 2
                                    << QStringList{QStringLiteral("1:0-5"), QStringLiteral("1:15-20")};
        // Case alone takes the lowercase prefix of alphabet at 6-11 but not Alpha.
        QTest::newRow("case") << QStringList{QStringLiteral("Alpha alphabet alpha")} << 1 << 0 << 0 << "alpha" << 4
                              << QStringList{QStringLiteral("1:6-11"), QStringLiteral("1:15-20")};
        // With both options 15-20 is the only match, so the second press wraps back onto it.
        QTest::newRow("whole word and case") << QStringList{QStringLiteral("Alpha alphabet alpha")} << 1 << 0 << 0 << "alpha"
                                             << 6 << QStringList{QStringLiteral("1:15-20"), QStringLiteral("1:15-20")};
        // Each miss shows one message and leaves the dialog open, so two presses give two entries.
        QTest::newRow("not found") << three << 2 << 0 << 0 << "omega" << 0 << QStringList{QStringLiteral("not found"), QStringLiteral("not found")};
    }

    void findNext()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, start);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, search);
        QFETCH(int, options);
        QFETCH(QStringList, hits);
        ViewBench bench(6000, 4000);
        for (const QString &text : texts)
            bench.view->AddBoxPair(text, text, QString(), QString());
        const QList<TextBox *> boxes = bench.view->TargetBoxes();
        // Select takes text positions within the box; start is 1-based, hence the minus one.
        boxes.at(start - 1)->Select(from, to);
        QStringList found;
        ScopedScriptedDialogs script;
        script.onForm([&](QDialog &form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Find"));
            form.findChild<QLineEdit *>(QStringLiteral("txtString"))->setText(search);
            form.findChild<QCheckBox *>(QStringLiteral("chkWhole"))->setChecked(options & 2);
            form.findChild<QCheckBox *>(QStringLiteral("chkCase"))->setChecked(options & 4);
            // A press counts as a miss when it added a message; otherwise the selections across
            // all boxes are recorded. The form must stay visible after every press, found or not.
            for (qsizetype press = 0; press < hits.size(); ++press) {
                const qsizetype before = script.messages().size();
                form.findChild<QPushButton *>(QStringLiteral("cmdFind"))->click();
                found << (script.messages().size() > before ? QStringLiteral("not found") : selections(boxes));
                QVERIFY(form.isVisible());
            }
        });
        // ShowFind takes the same 1-based start box; the comparison below holds only because the
        // scripted callback ran before it returned.
        bench.view->ShowFind(boxes, start, &bench.window);
        QCOMPARE(found, hits);
        // Any message shown must be the not-found text; rows that find something show none, since
        // found would then read not found.
        for (const QString &message : script.messages())
            QCOMPARE(message, QStringLiteral("Search text not found!"));
    }

    // The caret put at 5 in the second box is at 0 afterwards, and the search from the first box
    // finds thr only in the third.
    void passedBoxesStartAtTheirBeginning()
    {
        ViewBench bench(6000, 4000);
        for (const QString &text : {QStringLiteral("one"), QStringLiteral("two two"), QStringLiteral("three")})
            bench.view->AddBoxPair(text, text, QString(), QString());
        const QList<TextBox *> boxes = bench.view->SourceBoxes();
        boxes.at(1)->Select(5, 5);
        ScopedScriptedDialogs script;
        script.onForm([](QDialog &form) {
            form.findChild<QLineEdit *>(QStringLiteral("txtString"))->setText(QStringLiteral("thr"));
            form.findChild<QPushButton *>(QStringLiteral("cmdFind"))->click();
        });
        bench.view->ShowFind(boxes, 1, &bench.window);
        QCOMPARE(boxes.at(1)->textCursor().position(), 0);
        QCOMPARE(selections(boxes), QStringLiteral("3:0-3"));
    }

    // Emptying the field disables Find, and Enter then neither closes the form nor shows a
    // message. Enter with alpha searches past the selection 6-10 and wraps to 0-5, which is what
    // stays selected once Escape closes the form.
    void searchField()
    {
        ViewBench bench(6000, 4000);
        bench.view->AddBoxPair(QStringLiteral("alpha beta"), QStringLiteral("alpha beta"), QString(), QString());
        const QList<TextBox *> boxes = bench.view->TargetBoxes();
        boxes.first()->Select(6, 10);
        ScopedScriptedDialogs script;
        script.onForm([](QDialog &form) {
            auto *text = form.findChild<QLineEdit *>(QStringLiteral("txtString"));
            auto *find = form.findChild<QPushButton *>(QStringLiteral("cmdFind"));
            // The selected text is offered, selected whole, so typing replaces it.
            QCOMPARE(text->text(), QStringLiteral("beta"));
            QCOMPARE(text->selectedText(), QStringLiteral("beta"));
            QVERIFY(find->isEnabled());
            text->clear();
            QVERIFY(!find->isEnabled());
            // Enter with an empty field finds nothing; Escape closes.
            QTest::keyClick(text, Qt::Key_Return);
            QVERIFY(form.isVisible());
            QTest::keyClicks(text, QStringLiteral("alpha"));
            QTest::keyClick(text, Qt::Key_Return);
            QVERIFY(form.isVisible());
            QTest::keyClick(text, Qt::Key_Escape);
            QVERIFY(!form.isVisible());
        });
        bench.view->ShowFind(boxes, 1, &bench.window);
        QCOMPARE(selections(boxes), QStringLiteral("1:0-5"));
        QCOMPARE(script.messages(), QStringList());
    }

    void hitStaysVisible()
    {
        // A frame 2080 high holds four boxes; the hit is in the tenth.
        ViewBench bench(6000, 2080);
        // Only the tenth target box holds needle; the source sides are empty strings.
        for (int box = 1; box <= 10; ++box)
            bench.view->AddBoxPair(QString(), box == 10 ? QStringLiteral("needle") : QStringLiteral("hay"), QString(), QString());
        bench.view->SetVerticalScroll();
        const QList<TextBox *> boxes = bench.view->TargetBoxes();
        // FindBoxIndex gives a 1-based index, and 0 for a box not in the list given, here a target
        // box looked up among the sources.
        QCOMPARE(bench.view->FindBoxIndex(boxes, boxes.first()), 1);
        QCOMPARE(bench.view->FindBoxIndex(bench.view->SourceBoxes(), boxes.first()), 0);
        ScopedScriptedDialogs script;
        QPalette shown;
        script.onForm([&](QDialog &form) {
            form.findChild<QLineEdit *>(QStringLiteral("txtString"))->setText(QStringLiteral("needle"));
            form.findChild<QPushButton *>(QStringLiteral("cmdFind"))->click();
            // The palette is captured while the dialog is open and is compared below with the one
            // left once it closes.
            shown = boxes.last()->palette();
        });
        // FindText succeeds when handed a box and returns false when handed a widget that is not
        // one, as the last check shows.
        QVERIFY(bench.view->FindText(boxes.first(), &bench.window));
        QCOMPARE(selections(boxes), QStringLiteral("10:0-6"));
        const QRect place = bench.view->Twips(boxes.last());
        // The place Twips reports must lie inside the 2080-high frame, which needs the view to
        // have scrolled past the first four boxes.
        QVERIFY2(place.top() >= 0 && place.top() + place.height() <= 2080, qPrintable(QString::number(place.top())));
        // While the dialog had the focus the selection was drawn as with it.
        QCOMPARE(shown.color(QPalette::Inactive, QPalette::Highlight), shown.color(QPalette::Active, QPalette::Highlight));
        // Once the dialog closes, the target box's palette is back to that of an untouched source
        // box.
        QCOMPARE(boxes.last()->palette(), bench.view->SourceBoxes().last()->palette());
        QVERIFY(!bench.view->FindText(&bench.window, &bench.window));
    }
};

QTEST_MAIN(tst_boxfind)
#include "tst_boxfind.moc"
