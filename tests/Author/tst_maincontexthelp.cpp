// Context Help ID: the mapping window over the open project, without a save
// question; what it writes is the project's.
#include "platform/ui/TreeView.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

class tst_maincontexthelp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        Dialogs::setProgramTitle(QStringLiteral("Author"));
    }

    // A changed topic is not offered for saving; the window shows the
    // project's map and assignments; OK writes them back.
    void showsTheMappingWindow()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        window.CurrentTopic.setTreeNode(fixture.firstTopic());
        window.TopicChanged = true;
        QString caption;
        int forms = 0;
        int topics = 0;
        fixture.script().onForm([&](QDialog &form) {
            caption = form.windowTitle();
            forms = form.findChild<TreeView *>(QStringLiteral("trvForms"))->topLevelNodes().size();
            topics = form.findChild<TreeView *>(QStringLiteral("trvTopics"))->topLevelNodes().at(0)->Children();
            form.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        });
        const QString map = fixture.projectFolder() + QStringLiteral("helpcontextid.xml");
        QVERIFY(fixture.available(QStringLiteral("mnuContextHelp")));
        fixture.item(QStringLiteral("mnuContextHelp"))->trigger();
        QCOMPARE(fixture.script().shown().size(), 1);
        QCOMPARE(fixture.script().shown().first().text, QStringLiteral("frmContextHelp"));
        QCOMPARE(caption, QStringLiteral("Context Help ID Assigning"));
        QCOMPARE(forms, 8);
        QCOMPARE(topics, 3);
        QFile sample(QStringLiteral(VELLUMOR_SOURCE_DIR "/examples/Sample/Sample/helpcontextid.xml"));
        QFile written(map);
        QVERIFY(sample.open(QIODevice::ReadOnly) && written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), sample.readAll());
        QCOMPARE(fixture.script().messages(), QStringList());
    }

    // Off without a project and under an export lock.
    void offWhenNotMappable()
    {
        MainWindowFixture fixture;
        fixture.start();
        QVERIFY(!fixture.available(QStringLiteral("mnuContextHelp")));
        MainWindowFixture locked;
        locked.lockProject(QStringLiteral("1"), QStringLiteral("stamp"), QStringLiteral("export"));
        locked.start({locked.projectFile()});
        QVERIFY(!locked.available(QStringLiteral("mnuContextHelp")));
    }
};

QTEST_MAIN(tst_maincontexthelp)
#include "tst_maincontexthelp.moc"
