#include "common/PostedDuringWait.h"
#include "common/TestSupport.h"
#include "platform/fs/LockHolders.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/ui/LockWaitNotice.h"
#include "platform/ui/PaintingLockWait.h"
#include "support/MainWindowFixture.h"
#include "platform/ui/TreeView.h"

#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>
#include <csignal>
#include <optional>
#include <unistd.h>

namespace {

// Another program holding the lock of a file, then stopped (a debugger, a
// stalled disk): it answers nothing until it is continued.
class StoppedHolder
{
public:
    explicit StoppedHolder(const QString &path)
    {
        // The lock stays with flock alone (-o); its command goes with it, as one group.
        m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
        m_process.start(QStringLiteral("flock"),
                        {QStringLiteral("-x"), QStringLiteral("-o"), path, QStringLiteral("sleep"), QStringLiteral("600")});
        m_process.waitForStarted();
        QTest::qWaitFor([&] { return !LockHolders::holding(path).isEmpty(); }, TestSupport::WaitLimit);
        ::kill(pid_t(m_process.processId()), SIGSTOP);
    }
    ~StoppedHolder() { end(); }
    StoppedHolder(const StoppedHolder &) = delete;
    StoppedHolder &operator=(const StoppedHolder &) = delete;

    qint64 pid() const { return m_process.processId(); }
    // Ends it: the lock is let go.
    void end()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(-pid_t(m_process.processId()), SIGKILL);
        ::kill(-pid_t(m_process.processId()), SIGCONT);
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

} // namespace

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

    // A program stopped while it holds the project file: opening the
    // project from the command line, or Insert Topic in an open one, shows
    // after a moment who holds the file, with Cancel. Cancel leaves no
    // project opened, or the book as it was, with no further word; waited
    // for, the command goes on once the holder has ended.
    void stoppedHolderShownAndCancelled_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("open, cancelled") << true << true;
        QTest::newRow("open, waited for") << true << false;
        QTest::newRow("Insert Topic, cancelled") << false << true;
        QTest::newRow("Insert Topic, waited for") << false << false;
    }

    void stoppedHolderShownAndCancelled()
    {
        QFETCH(bool, open);
        QFETCH(bool, cancel);
        PaintingLockWait painting;
        setLockWait(&painting);
        const auto plain = qScopeGuard([] { setLockWait(nullptr); });
        MainWindowFixture fixture;
        if (!open)
            fixture.open();
        const QString before = fixture.projectText(QStringLiteral("chapter3.xml"));
        std::optional<StoppedHolder> holder(fixture.projectFile());
        const qint64 holderPid = holder->pid();
        QString shown;
        if (!open) {
            fixture.script().choosePopupItem(QStringLiteral("mnuInsertTopic"));
            fixture.typeTitle(QStringLiteral("New"));
        }
        fixture.script().onForm([&](QDialog &form) {
            auto *notice = qobject_cast<LockWaitNotice *>(&form);
            QVERIFY(notice);
            shown = notice->text();
            QVERIFY(notice->cancelButton()->isVisible());
            if (cancel) {
                QTest::mouseClick(notice->cancelButton(), Qt::LeftButton);
                return;
            }
            holder->end();
            QVERIFY(QTest::qWaitFor([notice] { return !notice->isVisible(); }, TestSupport::WaitLimit));
        });
        if (open)
            fixture.start({fixture.projectFile()});
        else
            fixture.press(fixture.named(QStringLiteral("Reference")), Qt::RightButton);
        holder.reset();

        QVERIFY2(shown.contains(QStringLiteral("The file %1 is in use by another program").arg(fixture.projectFile())),
                 qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("(process %1) on computer ").arg(holderPid)), qPrintable(shown));
        QVERIFY2(fixture.script().messages().isEmpty(), qPrintable(fixture.script().messages().join(u'|')));
        QCOMPARE(fixture.script().pending(), 0);
        if (open) {
            QCOMPARE(fixture.window().windowTitle().contains(fixture.projectFile()), !cancel);
            QCOMPARE(fixture.treeNodes() > 0, !cancel);
        } else {
            QCOMPARE(bool(fixture.named(QStringLiteral("New"))), !cancel);
            QCOMPARE(fixture.projectText(QStringLiteral("chapter3.xml")) == before, cancel);
            QCOMPARE(fixture.treeDump(), fixture.treeDumpFromDisk());
        }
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
