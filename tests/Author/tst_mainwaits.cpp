#include "common/PostedDuringWait.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "support/MainWindowFixture.h"

#include <QStandardPaths>
#include <QtTest>

// A menu command or a window close that comes while the program waits (on
// the editing control's page, on an external program) runs once the wait
// has ended, never inside it.
class tst_mainwaits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        Dialogs::setProgramTitle(QStringLiteral("Author"));
    }

    void postedRunsAfterTheWait_data() { PostedDuringWait::addRows(); }

    void postedRunsAfterTheWait()
    {
        QFETCH(int, wait);
        QFETCH(int, posted);
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        window.show();
        window.dEdit->waitWhileBusy();
        PostedDuringWait::verify(PostedDuringWait::Wait(wait), PostedDuringWait::Posted(posted),
                                 {window, *fixture.item(QStringLiteral("mnuAbout")), fixture.script(), [&window] {
                                      window.dEdit->setDocumentHtml(QStringLiteral("<p>waiting</p>"));
                                      window.dEdit->waitWhileBusy();
                                  }});
    }
};

QTEST_MAIN(tst_mainwaits)
#include "tst_mainwaits.moc"
