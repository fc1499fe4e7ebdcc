/*
 * Checks the program's dialog layer in two forms: a scripted one, which ScopedScriptedDialogs sets
 * up for a test's scope so that dialogs() answers from a queue of prepared answers and records
 * what it was asked, and QtDialogs, which shows real Qt windows. Scripted tests queue answers,
 * call dialogs() as program code would, and then compare the results, the record of shown dialogs,
 * what is still pending and which questions went unanswered. Real-dialog tests start a timer
 * before the modal call. The timer fires inside the dialog's own event loop, finds the visible
 * window among the top-level widgets and presses a button, so the call returns. The program title
 * set in initTestCase is the caption expected wherever none is passed.
 */
#include "platform/ui/QtDialogs.h"
#include "common/ScriptedDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QMenu>
#include <QTimer>
#include <QtTest>

class tst_dialogs : public QObject
{
    Q_OBJECT
private slots:
    // Every later test that expects the caption "Author" relies on this title, since a box given
    // no caption of its own shows it.
    void initTestCase() { Dialogs::setProgramTitle(QStringLiteral("Author")); }

    void scriptedAnswersReachCallerInOrder()
    {
        ScopedScriptedDialogs script;
        // Three answers of three kinds are queued in one chain, and each call below takes the next
        // one, so the calls must come in the order queued.
        script.answer(Dialogs::Yes).type(QStringLiteral("Chapter 1")).chooseOpenFile(QStringLiteral("/tmp/a.vlp"));

        QCOMPARE(dialogs().msgBox(QStringLiteral("Save?"), Dialogs::YesNoCancel | Dialogs::Exclamation), int(Dialogs::Yes));
        QCOMPARE(dialogs().inputBox(QStringLiteral("Title:")), QStringLiteral("Chapter 1"));
        QCOMPARE(dialogs().openFile({QStringLiteral("Open"), QStringLiteral("Projects|*.vlp"), {}, {}, {}}), QStringLiteral("/tmp/a.vlp"));
        // The queue is used up and no question went without an answer, so the script matched the
        // calls exactly.
        QCOMPARE(script.pending(), 0);
        QVERIFY(script.unanswered().isEmpty());
    }

    void recordsWhatWasShown()
    {
        ScopedScriptedDialogs script;
        dialogs().msgBox(QStringLiteral("Project file is not valid!"), Dialogs::Exclamation);
        dialogs().msgBox(QStringLiteral("Error!"), Dialogs::Critical, QStringLiteral("Other"));

        QCOMPARE(script.messages(), QStringList({QStringLiteral("Project file is not valid!"), QStringLiteral("Error!")}));
        // The first box passed no caption and so shows the program title, while the second keeps
        // its own "Other".
        QCOMPARE(script.shown()[0].caption, QStringLiteral("Author"));
        QCOMPARE(script.shown()[0].style, int(Dialogs::Exclamation));
        QCOMPARE(script.shown()[1].caption, QStringLiteral("Other"));
    }

    void noticeDoesNotConsumeScriptedAnswer()
    {
        ScopedScriptedDialogs script;
        script.answer(Dialogs::No);
        // An OK-only notice has one possible answer, so it returns OK at once and leaves the
        // queued No for the question that follows.
        QCOMPARE(dialogs().msgBox(QStringLiteral("Done."), Dialogs::OKOnly | Dialogs::Information), int(Dialogs::OK));
        QCOMPARE(dialogs().msgBox(QStringLiteral("Really?"), Dialogs::YesNo), int(Dialogs::No));
        QCOMPARE(script.pending(), 0);
    }

    // With nothing scripted, a question gets the answer that backs out: No when the box has no
    // Cancel button, Cancel when it has one.
    void unansweredQuestionGetsCancellingAnswer_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("expected");
        QTest::newRow("yes-no") << int(Dialogs::YesNo) << int(Dialogs::No);
        QTest::newRow("yes-no-cancel") << int(Dialogs::YesNoCancel) << int(Dialogs::Cancel);
        QTest::newRow("ok-cancel") << int(Dialogs::OKCancel) << int(Dialogs::Cancel);
    }

    void unansweredQuestionGetsCancellingAnswer()
    {
        QFETCH(int, style);
        QFETCH(int, expected);
        ScopedScriptedDialogs script;
        QCOMPARE(dialogs().msgBox(QStringLiteral("Question"), style), expected);
        // The question's text is recorded as unanswered, so a test can see a dialog it did not
        // expect.
        QCOMPARE(script.unanswered(), QStringList{QStringLiteral("Question")});
    }

    void answerOfWrongKindIsNotTaken()
    {
        ScopedScriptedDialogs script;
        script.type(QStringLiteral("text"));
        // The queued typed text does not fit a Yes/No question, so the question gets its
        // cancelling No and the text stays queued (pending 1) for the input box after it.
        QCOMPARE(dialogs().msgBox(QStringLiteral("Delete?"), Dialogs::YesNo), int(Dialogs::No));
        QCOMPARE(script.pending(), 1);
        QCOMPARE(dialogs().inputBox(QStringLiteral("Name")), QStringLiteral("text"));
    }

    void formScriptDrivesModalForm()
    {
        ScopedScriptedDialogs script;
        QDialog form;
        auto *edit = new QLineEdit(&form);
        // The script runs while showModal is still in progress: the form is already visible, and
        // its accept ends the modal call with Accepted.
        script.onForm([](QDialog &shown) {
            QVERIFY(shown.isVisible());
            shown.findChild<QLineEdit *>()->setText(QStringLiteral("typed"));
            shown.accept();
        });
        QCOMPARE(dialogs().showModal(form), int(QDialog::Accepted));
        QCOMPARE(edit->text(), QStringLiteral("typed"));
        QVERIFY(!form.isVisible());
    }

    void unscriptedFormIsClosed()
    {
        ScopedScriptedDialogs script;
        QDialog form;
        // An unscripted form is rejected and closed instead of waiting for a user, and it counts
        // as one unanswered dialog.
        QCOMPARE(dialogs().showModal(form), int(QDialog::Rejected));
        QVERIFY(!form.isVisible());
        QCOMPARE(script.unanswered().size(), 1);
    }

    void colorAndFolder()
    {
        ScopedScriptedDialogs script;
        // std::nullopt scripts a cancelled colour pick, so the second pickColor below takes it and
        // returns no value.
        script.chooseColor(QColor(QStringLiteral("#102030"))).chooseColor(std::nullopt).chooseFolder(QStringLiteral("/data"));
        QCOMPARE(dialogs().pickColor(Qt::white), std::optional<QColor>(QColor(QStringLiteral("#102030"))));
        QVERIFY(!dialogs().pickColor(Qt::white).has_value());
        QCOMPARE(dialogs().browseFolder(QStringLiteral("Choose")), QStringLiteral("/data"));
    }

    // qtFilter turns pairs of text|patterns into Qt's form: each pair becomes "text (patterns)"
    // with the ';' between patterns replaced by spaces, and pairs are joined by ";;". A text that
    // already holds a parenthesised list gets no second list. The list shown is the pair's own
    // patterns, so "(*.vlp, *.zip)" with "*.vlp;*.zip" becomes "(*.vlp *.zip)", and an unclosed
    // "(*.*" is closed.
    void qtFilter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one") << "Project files|*.vlp" << "Project files (*.vlp)";
        QTest::newRow("two patterns") << "Images|*.png;*.jpg" << "Images (*.png *.jpg)";
        QTest::newRow("two filters") << "Zip|*.zip|All|*.*" << "Zip (*.zip);;All (*.*)";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("patterns in the text") << "Vellumor project files (*.vlp)|*.vlp|All files (*.*)|*.*"
                                              << "Vellumor project files (*.vlp);;All files (*.*)";
        QTest::newRow("two patterns in the text") << "Vellumor and ZIP files (*.vlp, *.zip)|*.vlp;*.zip"
                                                  << "Vellumor and ZIP files (*.vlp *.zip)";
        QTest::newRow("unclosed patterns in the text") << "XML file (*.xml)|*.xml|All files (*.*|*.*"
                                                       << "XML file (*.xml);;All files (*.*)";
    }

    void qtFilter()
    {
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        QCOMPARE(QtDialogs::qtFilter(filter), expected);
    }

    // Each row gives the style passed, the standard button the timer presses, the answer expected
    // back, the icon the box must show and the default button. Exclamation maps to Warning and no
    // icon flag maps to NoIcon. DefaultButton2 makes No, the second button, the default of both
    // Yes/No and Yes/No/Cancel.
    void realMessageBox_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("defaultButton"); // 0: Qt's own choice
        QTest::newRow("ok") << int(Dialogs::OKOnly | Dialogs::Exclamation) << int(QMessageBox::Ok) << int(Dialogs::OK) << int(QMessageBox::Warning) << 0;
        QTest::newRow("yes") << int(Dialogs::YesNoCancel | Dialogs::Exclamation) << int(QMessageBox::Yes) << int(Dialogs::Yes) << int(QMessageBox::Warning) << 0;
        QTest::newRow("cancel") << int(Dialogs::YesNoCancel) << int(QMessageBox::Cancel) << int(Dialogs::Cancel) << int(QMessageBox::NoIcon) << 0;
        QTest::newRow("no") << int(Dialogs::YesNo | Dialogs::Critical) << int(QMessageBox::No) << int(Dialogs::No) << int(QMessageBox::Critical) << 0;
        // A question whose Yes destroys something: No is the default button.
        QTest::newRow("no by default") << int(Dialogs::YesNo | Dialogs::Exclamation | Dialogs::DefaultButton2)
                                       << int(QMessageBox::No) << int(Dialogs::No) << int(QMessageBox::Warning)
                                       << int(QMessageBox::No);
        QTest::newRow("no by default of three") << int(Dialogs::YesNoCancel | Dialogs::DefaultButton2)
                                                << int(QMessageBox::Cancel) << int(Dialogs::Cancel) << int(QMessageBox::NoIcon)
                                                << int(QMessageBox::No);
        // A style of Information alone still gives a box that is answered with OK.
        QTest::newRow("info") << int(Dialogs::Information) << int(QMessageBox::Ok) << int(Dialogs::OK) << int(QMessageBox::Information) << 0;
    }

    void realMessageBox()
    {
        QFETCH(int, style);
        QFETCH(int, press);
        QFETCH(int, expected);
        QFETCH(int, icon);
        QFETCH(int, defaultButton);
        QtDialogs real;
        QString caption;
        int shownIcon = -1;
        int shownDefault = -1;
        // With a zero delay, the lambda runs only after msgBox below has entered the box's modal
        // event loop, when the box is a visible top-level widget.
        QTimer::singleShot(0, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(widget);
                if (box && box->isVisible()) {
                    caption = box->windowTitle();
                    shownIcon = box->icon();
                    // A box without a default button records 0.
                    shownDefault = box->defaultButton() ? box->standardButton(box->defaultButton()) : 0;
                    box->button(QMessageBox::StandardButton(press))->click();
                }
            }
        });
        // The empty third argument passes no caption, so the title from initTestCase is expected.
        QCOMPARE(real.msgBox(QStringLiteral("text"), style, {}), expected);
        QCOMPARE(caption, QStringLiteral("Author"));
        QCOMPARE(shownIcon, icon);
        if (defaultButton)
            QCOMPARE(shownDefault, defaultButton);
    }

    // A scripted pop-up runs the chosen item's command, and only an item the user could choose.
    void scriptedPopupMenu_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("visible item") << "itemB" << "itemB";
        QTest::newRow("hidden item") << "itemHidden" << "";
        QTest::newRow("disabled item") << "itemOff" << "";
        QTest::newRow("separator") << "separator" << "";
        QTest::newRow("no choice") << "" << "";
    }
    void scriptedPopupMenu()
    {
        QFETCH(QString, choice);
        QFETCH(QString, chosen);
        QMenu menu(QStringLiteral("&Topic"));
        menu.setObjectName(QStringLiteral("mnuTest"));
        QStringList triggered;
        for (const char *name : {"itemA", "separator", "itemB", "itemHidden", "itemOff"}) {
            QAction *item = menu.addAction(QString::fromLatin1(name));
            item->setObjectName(QString::fromLatin1(name));
            connect(item, &QAction::triggered, this, [&triggered, item] { triggered << item->objectName(); });
        }
        // The indexes follow the order the actions were added: 1 is "separator", 3 is "itemHidden"
        // and 4 is "itemOff".
        menu.actions().at(1)->setSeparator(true);
        menu.actions().at(3)->setVisible(false);
        menu.actions().at(4)->setEnabled(false);
        // A plain ScriptedDialogs, not one set up for the scope, so the menu is passed to this
        // object directly.
        ScriptedDialogs script;
        if (!choice.isEmpty())
            script.choosePopupItem(choice);
        // Only a visible, enabled item that is not a separator can be chosen. Choosing one emits
        // its triggered signal, which the triggered list checks.
        QAction *result = script.popupMenu(menu, QPoint(10, 10));
        QCOMPARE(result ? result->objectName() : QString(), chosen);
        QCOMPARE(triggered, chosen.isEmpty() ? QStringList() : QStringList{chosen});
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown().first().kind, ScriptedDialogs::Kind::Popup);
        QCOMPARE(script.shown().first().text, QStringLiteral("mnuTest"));
        QCOMPARE(script.shown().first().caption, QStringLiteral("&Topic"));
        // The recorded items leave out the hidden item but keep the separator and the disabled
        // one.
        QCOMPARE(script.shown().first().items,
                 (QStringList{QStringLiteral("itemA"), QStringLiteral("separator"), QStringLiteral("itemB"),
                              QStringLiteral("itemOff")}));
        // Not chosen: the unscripted menu, or the item that could not be chosen.
        const QString unanswered = choice.isEmpty() ? QStringLiteral("mnuTest") : choice;
        // A pop-up with no item chosen is recorded as unanswered under the name it could not take,
        // or under the menu's object name when nothing was scripted. In every case the queue ends
        // empty, so a refused choice is used up too.
        QCOMPARE(script.unanswered(), chosen.isEmpty() ? QStringList{unanswered} : QStringList());
        QCOMPARE(script.pending(), 0);
    }

    // The real pop-up runs the item the user picks before it returns.
    void realPopupMenu()
    {
        QMenu menu;
        menu.addAction(QStringLiteral("First"));
        QAction *second = menu.addAction(QStringLiteral("Second"));
        int runs = 0;
        connect(second, &QAction::triggered, this, [&runs] { ++runs; });
        // This fires inside the menu's own event loop, started by popupMenu below. Return on the
        // active action picks it and closes the menu.
        QTimer::singleShot(0, [&] {
            QVERIFY(menu.isVisible());
            menu.setActiveAction(second);
            QTest::keyClick(&menu, Qt::Key_Return);
        });
        QtDialogs real;
        QCOMPARE(real.popupMenu(menu, QPoint(20, 20)), second);
        // The action's triggered signal ran exactly once, so the real pop-up does not run it again
        // after returning.
        QCOMPARE(runs, 1);
    }

    // The real save dialog asks about an existing file only when the caller
    // does not answer that itself.
    void realSaveDialogReplaceQuestion_data()
    {
        QTest::addColumn<bool>("askToReplace");
        QTest::newRow("asks") << true;
        QTest::newRow("leaves it to the caller") << false;
    }
    void realSaveDialogReplaceQuestion()
    {
        QFETCH(bool, askToReplace);
        QTemporaryDir folder;
        const QString existing = folder.filePath(QStringLiteral("Manual.vlp"));
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        bool asked = false;
        bool accepted = false;
        // Drives whatever shows: the file dialog gets the existing file, a question gets Yes.
        QTimer driver;
        // The timer repeats every 10 ms while saveFile runs, because the file dialog and the
        // replace question each run a modal loop and each needs a tick inside it.
        connect(&driver, &QTimer::timeout, this, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible()) {
                    asked = true;
                    box->button(QMessageBox::Yes)->click();
                } else if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible() && !accepted) {
                    // This is set once, so later ticks, while the file dialog stays visible under
                    // the question, do not select and accept the file again.
                    accepted = true;
                    // A file name edit that has the focus is left as the user
                    // types it: selectFile would not reach it.
                    if (QWidget *focused = dialog->focusWidget())
                        focused->clearFocus();
                    dialog->selectFile(existing);
                    // Queued: the dialog's own question runs in a loop of its
                    // own, where this timer must fire again to answer it.
                    QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
                }
            }
        });
        driver.start(10);
        QtDialogs real;
        Dialogs::FileRequest request;
        request.folder = folder.path();
        request.filter = QStringLiteral("Vellumor project file (*.vlp)|*.vlp");
        request.askToReplace = askToReplace;
        // In both rows the existing file's path comes back. With askToReplace off, no question
        // shows and asked stays false.
        QCOMPARE(real.saveFile(request), existing);
        QCOMPARE(asked, askToReplace);
    }
};

// QTEST_MAIN builds a QApplication, which the widget tests here need.
QTEST_MAIN(tst_dialogs)
#include "tst_dialogs.moc"
