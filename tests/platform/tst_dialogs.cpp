#include "platform/ui/QtDialogs.h"
#include "common/ScriptedDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class tst_dialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Dialogs::setProgramTitle(QStringLiteral("Author")); }

    void scriptedAnswersReachCallerInOrder()
    {
        ScopedScriptedDialogs script;
        script.answer(Dialogs::Yes).type(QStringLiteral("Chapter 1")).chooseOpenFile(QStringLiteral("/tmp/a.vlp"));

        QCOMPARE(dialogs().msgBox(QStringLiteral("Save?"), Dialogs::YesNoCancel | Dialogs::Exclamation), int(Dialogs::Yes));
        QCOMPARE(dialogs().inputBox(QStringLiteral("Title:")), QStringLiteral("Chapter 1"));
        QCOMPARE(dialogs().openFile({QStringLiteral("Open"), QStringLiteral("Projects|*.vlp"), {}, {}, {}}), QStringLiteral("/tmp/a.vlp"));
        QCOMPARE(script.pending(), 0);
        QVERIFY(script.unanswered().isEmpty());
    }

    void recordsWhatWasShown()
    {
        ScopedScriptedDialogs script;
        dialogs().msgBox(QStringLiteral("Project file is not valid!"), Dialogs::Exclamation);
        dialogs().msgBox(QStringLiteral("Error!"), Dialogs::Critical, QStringLiteral("Other"));

        QCOMPARE(script.messages(), QStringList({QStringLiteral("Project file is not valid!"), QStringLiteral("Error!")}));
        QCOMPARE(script.shown()[0].caption, QStringLiteral("Author"));
        QCOMPARE(script.shown()[0].style, int(Dialogs::Exclamation));
        QCOMPARE(script.shown()[1].caption, QStringLiteral("Other"));
    }

    void noticeDoesNotConsumeScriptedAnswer()
    {
        ScopedScriptedDialogs script;
        script.answer(Dialogs::No);
        QCOMPARE(dialogs().msgBox(QStringLiteral("Done."), Dialogs::OKOnly | Dialogs::Information), int(Dialogs::OK));
        QCOMPARE(dialogs().msgBox(QStringLiteral("Really?"), Dialogs::YesNo), int(Dialogs::No));
        QCOMPARE(script.pending(), 0);
    }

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
        QCOMPARE(script.unanswered(), QStringList{QStringLiteral("Question")});
    }

    void answerOfWrongKindIsNotTaken()
    {
        ScopedScriptedDialogs script;
        script.type(QStringLiteral("text"));
        QCOMPARE(dialogs().msgBox(QStringLiteral("Delete?"), Dialogs::YesNo), int(Dialogs::No));
        QCOMPARE(script.pending(), 1);
        QCOMPARE(dialogs().inputBox(QStringLiteral("Name")), QStringLiteral("text"));
    }

    void formScriptDrivesModalForm()
    {
        ScopedScriptedDialogs script;
        QDialog form;
        auto *edit = new QLineEdit(&form);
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
        QCOMPARE(dialogs().showModal(form), int(QDialog::Rejected));
        QVERIFY(!form.isVisible());
        QCOMPARE(script.unanswered().size(), 1);
    }

    void colorAndFolder()
    {
        ScopedScriptedDialogs script;
        script.chooseColor(QColor(QStringLiteral("#102030"))).chooseColor(std::nullopt).chooseFolder(QStringLiteral("/data"));
        QCOMPARE(dialogs().pickColor(Qt::white), std::optional<QColor>(QColor(QStringLiteral("#102030"))));
        QVERIFY(!dialogs().pickColor(Qt::white).has_value());
        QCOMPARE(dialogs().browseFolder(QStringLiteral("Choose")), QStringLiteral("/data"));
    }

    void qtFilter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one") << "Project files|*.vlp" << "Project files (*.vlp)";
        QTest::newRow("two patterns") << "Images|*.png;*.jpg" << "Images (*.png *.jpg)";
        QTest::newRow("two filters") << "Zip|*.zip|All|*.*" << "Zip (*.zip);;All (*.*)";
        QTest::newRow("empty") << "" << "";
    }

    void qtFilter()
    {
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        QCOMPARE(QtDialogs::qtFilter(filter), expected);
    }

    void realMessageBox_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("icon");
        QTest::newRow("ok") << int(Dialogs::OKOnly | Dialogs::Exclamation) << int(QMessageBox::Ok) << int(Dialogs::OK) << int(QMessageBox::Warning);
        QTest::newRow("yes") << int(Dialogs::YesNoCancel | Dialogs::Exclamation) << int(QMessageBox::Yes) << int(Dialogs::Yes) << int(QMessageBox::Warning);
        QTest::newRow("cancel") << int(Dialogs::YesNoCancel) << int(QMessageBox::Cancel) << int(Dialogs::Cancel) << int(QMessageBox::NoIcon);
        QTest::newRow("no") << int(Dialogs::YesNo | Dialogs::Critical) << int(QMessageBox::No) << int(Dialogs::No) << int(QMessageBox::Critical);
        QTest::newRow("info") << int(Dialogs::Information) << int(QMessageBox::Ok) << int(Dialogs::OK) << int(QMessageBox::Information);
    }

    void realMessageBox()
    {
        QFETCH(int, style);
        QFETCH(int, press);
        QFETCH(int, expected);
        QFETCH(int, icon);
        QtDialogs real;
        QString caption;
        int shownIcon = -1;
        QTimer::singleShot(0, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(widget);
                if (box && box->isVisible()) {
                    caption = box->windowTitle();
                    shownIcon = box->icon();
                    box->button(QMessageBox::StandardButton(press))->click();
                }
            }
        });
        QCOMPARE(real.msgBox(QStringLiteral("text"), style, {}), expected);
        QCOMPARE(caption, QStringLiteral("Author"));
        QCOMPARE(shownIcon, icon);
    }
};

QTEST_MAIN(tst_dialogs)
#include "tst_dialogs.moc"
