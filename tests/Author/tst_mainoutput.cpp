// Create Output: the save question first, then the output dialog over the
// open project.
#include "platform/ui/TreeView.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QStandardPaths>
#include <QtTest>

class tst_mainoutput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Test mode sends standard paths to test locations, so the runs do not read or write the
        // user's own settings.
        QStandardPaths::setTestModeEnabled(true);
        Dialogs::setProgramTitle(QStringLiteral("Author"));
    }

    // The dialog shows the open project's languages, main language first.
    void showsTheOutputDialog()
    {
        MainWindowFixture fixture;
        fixture.start({fixture.projectFile()});
        QStringList languages;
        QString caption;
        // The handler runs while the dialog is open, so the caption and combo items are read into
        // the captured locals before it closes.
        fixture.script().onForm([&](QDialog &form) {
            caption = form.windowTitle();
            const auto *box = form.findChild<QComboBox *>(QStringLiteral("cmbLanguages"));
            for (int i = 0; i < box->count(); ++i)
                languages << box->itemText(i);
        });
        // With a project open, Output is on.
        QVERIFY(fixture.available(QStringLiteral("mnuOutput")));
        fixture.item(QStringLiteral("mnuOutput"))->trigger();
        QCOMPARE(fixture.script().shown().size(), 1);
        // The entry shown for a form carries its object name as its text.
        QCOMPARE(fixture.script().shown().first().text, QStringLiteral("frmOutput"));
        QCOMPARE(caption, QStringLiteral("Create Output"));
        // Main language first, then the further language.
        QCOMPARE(languages, (QStringList{QStringLiteral("English"), QStringLiteral("German")}));
    }

    // A changed topic is offered for saving first; No goes on to the dialog,
    // Cancel shows none.
    void saveQuestionFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("shown");
        // The answers are stored as int and passed straight to answer().
        QTest::addRow("No") << int(Dialogs::No) << true;
        QTest::addRow("Cancel") << int(Dialogs::Cancel) << false;
    }

    void saveQuestionFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, shown);
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        // A current topic marked as changed makes Output ask to save it before anything else.
        window.CurrentTopic.setTreeNode(fixture.firstTopic());
        window.TopicChanged = true;
        fixture.script().answer(answer);
        fixture.item(QStringLiteral("mnuOutput"))->trigger();
        // No leads to two entries, the question and then the dialog; Cancel stops after the
        // question alone.
        QCOMPARE(fixture.script().shown().size(), shown ? 2 : 1);
        QCOMPARE(fixture.script().shown().first().kind, ScriptedDialogs::Kind::Message);
        QVERIFY(fixture.script().shown().first().text.endsWith(QStringLiteral(" has been changed. Save?")));
        if (shown)
            QCOMPARE(fixture.script().shown().last().text, QStringLiteral("frmOutput"));
    }
};

QTEST_MAIN(tst_mainoutput)
#include "tst_mainoutput.moc"
