/*
 * Drives the topic title dialog through its captions, every way of ending it, the refusal of
 * markup characters, Enter and Escape, a show from the window system, and its placement over an
 * owner. The show helper hands a cString and a cOKorCancel to the form before showing it, ends the
 * dialog one way, then reads the change flag, the title and whether the form is still visible. A
 * ScopedScriptedDialogs in the tests gives messages(), which they compare with the messages
 * expected.
 */
#include "Author/frmTopicTitle.h"
#include "common/ScriptedDialogs.h"
#include "store/cOKorCancel.h"
#include "store/cString.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

namespace {

// The exact text the dialog must raise when Insert meets &, < or >; markupRefused expects it as
// the only message.
const QString MarkupMessage = QStringLiteral("Chapter title may not include \"&\", \"<\", \">\" characters!");

// What show reads once the dialog has ended, taken from the answer, the title and the form.
struct Shown
{
    bool change = false;
    QString title;
    // True only when the ending left the form visible, as a refused Insert does.
    bool stayedOpen = false;
};

// Shows the dialog with a prefilled title, types text and ends with the
// given key or button; what the caller reads afterwards.
Shown show(const QString &prefilled, const QString &typed, const QString &ending)
{
    cString title;
    title.setTextString(prefilled);
    cOKorCancel answer;
    // Change starts true only for the close box ending, so that row can show that closing by the
    // window leaves the answer as it was made.
    answer.setChange(ending == QLatin1String("close box"));
    frmTopicTitle form;
    // Both objects are handed over before show, so the prefilled title is in the box when it
    // appears and the result is read back from them afterwards.
    form.TopicTitle(title);
    form.OKorCancel(answer);
    form.show();
    auto *box = form.findChild<QLineEdit *>(QStringLiteral("txtTitle"));
    // A null typed string, as the prefilled rows pass, leaves the prefilled text in the box.
    if (!typed.isNull())
        box->setText(typed);
    // The ending is a key name, the close box, or else the object name of a button to click, such
    // as cmdInsert or cmdCancel.
    if (ending == QLatin1String("Enter"))
        QTest::keyClick(box, Qt::Key_Return);
    else if (ending == QLatin1String("Escape"))
        QTest::keyClick(box, Qt::Key_Escape);
    else if (ending == QLatin1String("close box"))
        form.close();
    else
        form.findChild<QPushButton *>(ending)->click();
    // Read only after the ending, so title and answer hold what the dialog left in them and
    // isVisible tells whether it closed.
    return {answer.Change(), title.TextString(), form.isVisible()};
}

} // namespace

// The title dialog: Insert, Cancel, the keys, the markup refusal.
class tst_topictitle : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Test mode points QStandardPaths at test folders instead of the user's real ones.
        QStandardPaths::setTestModeEnabled(true);
        Dialogs::setProgramTitle(QStringLiteral("Author"));
    }

    void captions()
    {
        frmTopicTitle form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Topic Title"));
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("lblDesc"))->text(), QStringLiteral("Insert new topic title"));
        QCOMPARE(form.findChild<QPushButton *>(QStringLiteral("cmdInsert"))->text(), QStringLiteral("Insert"));
        QCOMPARE(form.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->text(), QStringLiteral("Cancel"));
        // A form given no title starts with an empty box.
        QVERIFY(form.findChild<QLineEdit *>(QStringLiteral("txtTitle"))->text().isEmpty());
    }

    // Each row gives the prefilled title, the typed text, the ending, and the expected change flag
    // and title; text made only of blanks, tabs or no-break spaces ends like Cancel, while blanks
    // around other text are kept.
    void endings_data()
    {
        QTest::addColumn<QString>("prefilled");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("change");
        QTest::addColumn<QString>("title");
        QTest::newRow("Insert") << "" << "New topic" << "cmdInsert" << true << "New topic";
        QTest::newRow("Enter") << "" << "New topic" << "Enter" << true << "New topic";
        QTest::newRow("blanks around a title kept") << "" << " New " << "cmdInsert" << true << " New ";
        QTest::newRow("blanks alone are Cancel") << "" << "  " << "cmdInsert" << false << "";
        QTest::newRow("tab and no-break space alone are Cancel") << "" << "\t\u00A0" << "Enter" << false << "";
        QTest::newRow("empty box is Cancel") << "" << "" << "cmdInsert" << false << "";
        QTest::newRow("Cancel") << "" << "New topic" << "cmdCancel" << false << "";
        QTest::newRow("Escape") << "" << "New topic" << "Escape" << false << "";
        QTest::newRow("prefilled, confirmed unchanged") << "Old title" << QString() << "cmdInsert" << true << "Old title";
        QTest::newRow("prefilled, cancelled") << "Old title" << QString() << "cmdCancel" << false << "Old title";
        // The answer was made with change true and an empty title; closing by the window keeps
        // both.
        QTest::newRow("close box leaves the box as made") << "" << "New topic" << "close box" << true << "";
    }
    void endings()
    {
        QFETCH(QString, prefilled);
        QFETCH(QString, typed);
        QFETCH(QString, ending);
        QFETCH(bool, change);
        QFETCH(QString, title);
        ScopedScriptedDialogs script;
        const Shown shown = show(prefilled, typed, ending);
        QCOMPARE(shown.change, change);
        QCOMPARE(shown.title, title);
        // None of these endings may keep the dialog open or raise any message.
        QVERIFY(!shown.stayedOpen);
        QCOMPARE(script.messages(), QStringList());
    }

    // Markup is refused with the dialog's own label; the dialog stays open.
    void markupRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("ampersand") << "Income & Spending";
        QTest::newRow("less than") << "a < b";
        QTest::newRow("greater than") << "a > b";
    }
    void markupRefused()
    {
        QFETCH(QString, typed);
        ScopedScriptedDialogs script;
        // Nothing is prefilled, so the refusal comes from the typed character alone.
        const Shown shown = show(QString(), typed, QStringLiteral("cmdInsert"));
        QCOMPARE(script.messages(), QStringList{MarkupMessage});
        // The answer is left unchanged and the form stays visible for another try.
        QVERIFY(!shown.change);
        QVERIFY(shown.stayedOpen);
    }

    // Enter and Escape do not reach the box.
    void keysConsumed()
    {
        ScopedScriptedDialogs script;
        frmTopicTitle form;
        form.show();
        auto *box = form.findChild<QLineEdit *>(QStringLiteral("txtTitle"));
        box->setText(QStringLiteral("a & b"));
        // The spy counts returnPressed on the box; zero shows the line edit itself never acted on
        // the Return key.
        QSignalSpy returned(box, &QLineEdit::returnPressed);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(returned.count(), 0);
        // The text holds markup, so Return acts as a refused Insert: the form stays open and the
        // text is kept.
        QVERIFY(form.isVisible());
        QCOMPARE(box->text(), QStringLiteral("a & b"));
    }

    // Shown again by the window system (after a minimise), the dialog keeps
    // what was typed rather than the title it was given.
    void windowSystemShowKeepsTyping()
    {
        cString title;
        title.setTextString(QStringLiteral("Old title"));
        frmTopicTitle form;
        form.TopicTitle(title);
        form.show();
        auto *box = form.findChild<QLineEdit *>(QStringLiteral("txtTitle"));
        QCOMPARE(box->text(), QStringLiteral("Old title"));
        box->setText(QStringLiteral("Typed title"));
        QShowEvent restored;
        // Marked spontaneous, the show event looks like one from the window system rather than
        // from show().
        QSpontaneKeyEvent::setSpontaneous(&restored);
        // Casting to QObject makes the public event() callable; it still dispatches virtually to
        // the form's own handling.
        static_cast<QObject &>(form).event(&restored); // as the window system delivers it
        QCOMPARE(box->text(), QStringLiteral("Typed title"));
    }

    // A quarter of the width difference across, a third of the height down.
    void placement()
    {
        QWidget owner;
        owner.setGeometry(100, 100, 1000, 700);
        owner.show();
        frmTopicTitle form(&owner);
        form.show();
        const QRect outer = owner.frameGeometry();
        const QRect inner = form.frameGeometry();
        // A wider owner keeps the horizontal offset positive.
        QVERIFY(outer.width() > inner.width());
        // Example: an owner frame 1000 wide and a form frame 400 wide give a left edge 150 right
        // of the owner's; one pixel of slack covers rounding.
        QVERIFY(qAbs(inner.left() - (outer.left() + (outer.width() - inner.width()) / 4)) <= 1);
        // Example: an owner frame 700 high and a form frame 200 high give a top edge 166 below the
        // owner's.
        QVERIFY(qAbs(inner.top() - (outer.top() + (outer.height() - inner.height()) / 3)) <= 1);
    }
};

QTEST_MAIN(tst_topictitle)
#include "tst_topictitle.moc"
