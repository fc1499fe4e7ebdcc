#include "common/PostedDuringWait.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "support/TranslatorFixture.h"

#include <QStandardPaths>
#include <QtTest>

// A menu command or a window close that comes while Translator waits (on a
// preview's page, on an external program) runs once the wait has ended,
// never inside it.
class tst_translatorwaits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void postedRunsAfterTheWait_data() { PostedDuringWait::addRows(); }

    void postedRunsAfterTheWait()
    {
        QFETCH(int, wait);
        QFETCH(int, posted);
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        window.show();
        auto *preview = window.findChild<HtmlEditControl *>(QStringLiteral("htmlOther"));
        preview->waitWhileBusy();
        PostedDuringWait::verify(PostedDuringWait::Wait(wait), PostedDuringWait::Posted(posted),
                                 {window, *fixture.item(QStringLiteral("mnuAbout")), fixture.script(), [preview] {
                                      preview->setDocumentHtml(QStringLiteral("<p>waiting</p>"));
                                      preview->waitWhileBusy();
                                  }});
    }
};

QTEST_MAIN(tst_translatorwaits)
#include "tst_translatorwaits.moc"
