#include "platform/htmledit/HtmlEditControl.h"
#include "platform/sys/ExternalProcess.h"
#include "support/MainWindowFixture.h"

#include <QDialog>
#include <QStandardPaths>
#include <QtTest>

// A menu command or a window close that comes while the program waits (on
// the editing control's page, on an external program) runs once the wait
// has ended, never inside it.
class tst_mainwaits : public QObject
{
    Q_OBJECT

    enum Wait { PageLoad, Process };
    enum Posted { MenuCommand, WindowClose };

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        Dialogs::setProgramTitle(QStringLiteral("Author"));
    }

    void postedRunsAfterTheWait_data()
    {
        QTest::addColumn<int>("wait");
        QTest::addColumn<int>("posted");
        QTest::newRow("menu command during a page load") << int(PageLoad) << int(MenuCommand);
        QTest::newRow("window close during a page load") << int(PageLoad) << int(WindowClose);
        QTest::newRow("menu command during a program run") << int(Process) << int(MenuCommand);
        QTest::newRow("window close during a program run") << int(Process) << int(WindowClose);
    }

    void postedRunsAfterTheWait()
    {
        QFETCH(int, wait);
        QFETCH(int, posted);
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        window.show();
        window.dEdit->waitWhileBusy();

        const auto ran = [&] {
            return posted == MenuCommand ? !fixture.script().shown().isEmpty() : !window.isVisible();
        };
        if (posted == MenuCommand) {
            fixture.script().onForm([](QDialog &form) { form.accept(); });
            QMetaObject::invokeMethod(fixture.item(QStringLiteral("mnuAbout")), &QAction::trigger, Qt::QueuedConnection);
        }
        else
            QMetaObject::invokeMethod(&window, &QWidget::close, Qt::QueuedConnection);
        // Posted behind it: shows that the wait delivered what was queued.
        bool delivered = false;
        QMetaObject::invokeMethod(this, [&delivered] { delivered = true; }, Qt::QueuedConnection);

        if (wait == PageLoad) {
            window.dEdit->setDocumentHtml(QStringLiteral("<p>waiting</p>"));
            window.dEdit->waitWhileBusy();
        } else {
            QCOMPARE(ExternalProcess::run(QStringLiteral("/bin/true"), {}).exitCode, 0);
        }
        QVERIFY(delivered);
        QVERIFY(!ran());

        QTRY_VERIFY(ran());
        QCOMPARE(fixture.script().pending(), 0);
        if (posted == MenuCommand)
            QVERIFY(fixture.script().shown().first().text.endsWith(QLatin1String("frmAbout")));
        QVERIFY(fixture.script().unanswered().isEmpty());
    }
};

QTEST_MAIN(tst_mainwaits)
#include "tst_mainwaits.moc"
