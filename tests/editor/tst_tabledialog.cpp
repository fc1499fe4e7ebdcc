/*
 * Tests frmTable, the table-properties dialog, by running it modally through the scripted dialog
 * seam. TableRun owns the cDesignTable and cOKorCancel the dialog is bound to. Its show() queues a
 * form script and then opens the dialog, so the script acts while the dialog is open and the test
 * inspects the bound objects once it has closed. Change() on the answer tells whether Insert was
 * pressed.
 */
#include "common/ScriptedDialogs.h"
#include "editor/cDesignTable.h"
#include "editor/frmTable.h"
#include "store/cOKorCancel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

QLineEdit *box(QDialog &form, const QString &name)
{
    return form.findChild<QLineEdit *>(name);
}

QCheckBox *check(QDialog &form, const QString &name)
{
    return form.findChild<QCheckBox *>(name);
}

void click(QDialog &form, const QString &name)
{
    form.findChild<QPushButton *>(name)->click();
}

// The dialog's caller: its objects, shown through the dialog seam.
struct TableRun
{
    cDesignTable table;
    cOKorCancel answer;
    ScopedScriptedDialogs dialogs;

    // The script is queued on the scoped dialogs before the modal show that runs it; the form
    // lives only for this call and writes its results into table and answer.
    void show(const std::function<void(QDialog &)> &script)
    {
        frmTable form;
        form.Element(table);
        form.OKorCancel(answer);
        // The global ::dialogs() is qualified because the member of the same name is the scripted
        // scope, not the dialog service.
        dialogs.onForm(script);
        ::dialogs().showModal(form);
    }
};

} // namespace

// The table dialog: its starting values, the counts read from its boxes and
// its answers.
class tst_tabledialog : public QObject
{
    Q_OBJECT
private slots:
    // A fresh table still opens with 2 rows, 2 columns, a description and both boxes checked, and
    // Insert writes those values into the table.
    void startsWithItsOwnValues()
    {
        TableRun run;
        run.show([](QDialog &form) {
            QCOMPARE(form.windowTitle(), u"Table Properties"_s);
            QCOMPARE(box(form, u"txtRows"_s)->text(), u"2"_s);
            QCOMPARE(box(form, u"txtColumns"_s)->text(), u"2"_s);
            QCOMPARE(box(form, u"txtDescription"_s)->text(), u"table description"_s);
            QVERIFY(check(form, u"chkHeader"_s)->isChecked());
            QVERIFY(check(form, u"chkBorder"_s)->isChecked());
            click(form, u"cmdInsert"_s);
        });
        QVERIFY(run.answer.Change());
        QCOMPARE(run.table.RowNum(), qint16(2));
        QCOMPARE(run.table.ColumnNum(), qint16(2));
        QCOMPARE(run.table.Description(), u"table description"_s);
        QVERIFY(run.table.Border());
        QVERIFY(run.table.Header());
    }

    void counts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("number and a word") << u"3 rows"_s << 3;
        QTest::newRow("no number") << u"x"_s << 0;
        // Halves round to even: "2.5" gives 2 and "3.5" gives 4, while ".6" rounds up to 1.
        QTest::newRow("half down to even") << u"2.5"_s << 2;
        QTest::newRow("half up to even") << u"3.5"_s << 4;
        // A negative count becomes 0, and "99999" is capped at 32767, the largest qint16.
        QTest::newRow("negative") << u"-4"_s << 0;
        QTest::newRow("leading blanks and a sign") << u"  +5"_s << 5;
        QTest::newRow("decimal point first") << u".6"_s << 1;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("more than a table holds") << u"99999"_s << 32767;
    }
    void counts()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        TableRun run;
        run.show([&text](QDialog &form) {
            box(form, u"txtRows"_s)->setText(text);
            box(form, u"txtColumns"_s)->setText(text);
            click(form, u"cmdInsert"_s);
        });
        QVERIFY(run.answer.Change());
        QCOMPARE(int(run.table.RowNum()), count);
        QCOMPARE(int(run.table.ColumnNum()), count);
    }

    void insertTakesWhatWasSet()
    {
        TableRun run;
        run.show([](QDialog &form) {
            // Cleared and unchecked controls must come through as an empty description and false
            // flags, not as the dialog's defaults.
            box(form, u"txtDescription"_s)->clear();
            check(form, u"chkHeader"_s)->setChecked(false);
            check(form, u"chkBorder"_s)->setChecked(false);
            click(form, u"cmdInsert"_s);
        });
        QVERIFY(run.answer.Change());
        QCOMPARE(run.table.Description(), QString());
        QVERIFY(!run.table.Border());
        QVERIFY(!run.table.Header());
    }

    // Cancel and the frame answer false and leave the table as it was.
    void cancelAndFrame_data()
    {
        QTest::addColumn<bool>("frame");
        QTest::newRow("Cancel") << false;
        QTest::newRow("frame") << true;
    }
    void cancelAndFrame()
    {
        QFETCH(bool, frame);
        TableRun run;
        run.show([frame](QDialog &form) {
            // The row count is changed before leaving, to show that nothing is written without
            // Insert.
            box(form, u"txtRows"_s)->setText(u"7"_s);
            if (frame)
                form.close();
            else
                click(form, u"cmdCancel"_s);
        });
        QVERIFY(!run.answer.Change());
        // The dialog showed 2 rows only as its own starting value; the untouched table keeps its 0
        // and its empty description.
        QCOMPARE(run.table.RowNum(), qint16(0));
        QCOMPARE(run.table.Description(), QString());
    }
};

QTEST_MAIN(tst_tabledialog)
#include "tst_tabledialog.moc"
