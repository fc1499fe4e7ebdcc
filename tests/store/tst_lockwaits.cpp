// A program that waits for another program's lock on a project file keeps
// its windows painting and runs no user command until it has the lock.
#include "support/SecondProcess.h"

#include "common/ChildAsUser.h"
#include "common/LockWaiters.h"
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "platform/fs/ExclusiveFileLock.h"
#include "platform/fs/ReplacedFileLock.h"
#include "platform/sys/EventWait.h"
#include "platform/ui/CommandGuard.h"
#include "platform/ui/LockWaitNotice.h"
#include "platform/ui/PaintingLockWait.h"
#include "store/ChangeJournal.h"
#include "store/ChangeLock.h"
#include "store/ProjectLock.h"
#include "store/ProjectWatch.h"
#include "store/mCommon.h"
#include "store/cProject.h"
#include "support/StoreFixture.h"

#include <QFile>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

enum Kind { ProjectFile, LockFile };

// Takes the lock a program takes on a file of each kind.
std::shared_ptr<void> lockOf(Kind kind, const QString &path)
{
    if (kind == ProjectFile)
        return std::make_shared<ExclusiveFileLock>(path);
    return std::make_shared<ReplacedFileLock>(path);
}

// Whether another holder could lock the file the path names now.
bool freeToOthers(const QString &path)
{
    const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    const bool taken = ::flock(file, LOCK_EX | LOCK_NB) == 0;
    ::close(file);
    return taken;
}

// A window that runs onPaint (once) at its next paint.
class PaintedWindow : public QWidget
{
public:
    std::function<void()> onPaint;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (onPaint)
            std::exchange(onPaint, nullptr)();
    }
};

// Lets the holder go should this process never get round to it (a wait
// that blocks the event loop), so that the fault fails the test instead
// of hanging it.
class LastResort
{
public:
    explicit LastResort(SecondProcess &holder)
        : m_thread([this, &holder] {
            std::unique_lock lock(m_mutex);
            if (!m_ended.wait_for(lock, std::chrono::milliseconds(TestSupport::WaitLimit), [this] { return m_done; }))
                holder.letGo();
        })
    {
    }
    ~LastResort()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_ended.notify_one();
        m_thread.join();
    }
    LastResort(const LastResort &) = delete;
    LastResort &operator=(const LastResort &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_thread;
};

// A second process (of holder) holds the lock on the file at path, and
// replaces the file before it lets go when replaced, while this process runs
// wait, which waits for that lock. Checks that a timer and a window's paint
// ran meanwhile, with the program busy, and that a user command that came
// meanwhile runs only once the event loop is back.
void verifyWaitWhileHeld(const QString &path, bool replaced, const ChildAsUser::User &holder,
                         const std::function<void()> &wait)
{
    SecondProcess other(
        [&](const SecondProcess::Ready &ready) {
            setLockWait(nullptr);
            const ReplacedFileLock held(path, ReplacedFileLock::Leave);
            ready();
            const QString next = path + QStringLiteral(".new");
            if (replaced
                && (!TestSupport::writeAll(next, "after")
                    || ::rename(QFile::encodeName(next).constData(), QFile::encodeName(path).constData()) != 0))
                return QByteArray("not replaced");
            return QByteArray("let go");
        },
        holder);
    other.start();
    other.waitReady();
    QVERIFY(!freeToOthers(path));

    PaintedWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    bool timerRan = false;
    bool painted = false;
    bool busyMeanwhile = true;
    bool commandRan = false;
    QObject commandContext;
    QTimer::singleShot(0, &window, [&] {
        timerRan = true;
        busyMeanwhile = EventWait::isWaiting();
        EventWait::whenIdle(&commandContext, [&] { commandRan = true; });
        window.onPaint = [&] {
            painted = true;
            busyMeanwhile = busyMeanwhile && EventWait::isWaiting();
            other.letGo();
        };
        window.update();
    });
    {
        const LastResort lastResort(other);
        wait();
    }

    QVERIFY(timerRan);
    QVERIFY(painted);
    QVERIFY(busyMeanwhile);
    QVERIFY(!commandRan);
    QCOMPARE(other.answer(), QByteArray("let go"));
    TestSupport::handlePostedEvents();
    QVERIFY(commandRan);
}

// A second process holding the lock of the file at path, then stopped
// (a debugger, a stalled disk): it holds on, and answers nothing, until it
// is continued.
class StoppedHolder
{
public:
    explicit StoppedHolder(const QString &path)
        : StoppedHolder([path](const SecondProcess::Ready &ready) {
            const ReplacedFileLock held(path, ReplacedFileLock::Leave);
            ready();
            return QByteArray("let go");
        })
    {
    }
    // The same for the locks hold takes before it says it is ready.
    explicit StoppedHolder(const SecondProcess::Work &hold)
        : m_process([hold](const SecondProcess::Ready &ready) {
            setLockWait(nullptr);
            return hold(ready);
        })
    {
        m_process.start();
        m_process.waitReady();
        m_pid = m_process.pid();
        ::kill(m_pid, SIGSTOP);
    }
    ~StoppedHolder() { letGo(); }
    StoppedHolder(const StoppedHolder &) = delete;
    StoppedHolder &operator=(const StoppedHolder &) = delete;

    pid_t pid() const { return m_pid; }
    // Continues it, and it lets go of the lock.
    void letGo()
    {
        if (m_goneOn)
            return;
        m_goneOn = true;
        ::kill(m_pid, SIGCONT);
        m_process.letGo();
    }
    QByteArray answer() { return m_process.answer(); }

private:
    SecondProcess m_process;
    pid_t m_pid = -1;
    bool m_goneOn = false;
};

// What the notice of a wait showed, and whether it offered Cancel.
struct NoticeSeen
{
    int shown = 0;
    QString text;
    bool cancelOffered = false;
    bool closedItself = false;
};

// The script's answer to the notice: it notes what it shows, then presses
// Cancel, or lets the holder go and waits for the notice to close itself.
ScriptedDialogs::FormScript answerNotice(NoticeSeen &seen, StoppedHolder &holder, bool cancel)
{
    return [&seen, &holder, cancel](QDialog &form) {
        auto *notice = qobject_cast<LockWaitNotice *>(&form);
        if (!notice)
            return;
        ++seen.shown;
        seen.text = notice->text();
        seen.cancelOffered = notice->cancelButton()->isVisible();
        if (cancel) {
            QTest::mouseClick(notice->cancelButton(), Qt::LeftButton);
            return;
        }
        holder.letGo();
        seen.closedItself = QTest::qWaitFor([notice] { return !notice->isVisible(); }, TestSupport::WaitLimit);
    };
}

} // namespace

class tst_lockwaits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setLockWait(&m_wait); }
    void cleanupTestCase() { setLockWait(nullptr); }

    // While another process holds the file, a timer and a window's paint
    // run, the user's command is put off until the lock is taken, and the
    // lock taken is on the file the path names once the other lets go,
    // also where the other replaced it meanwhile.
    void waitKeepsPaintingAndHoldsCommands_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<ChildAsUser::User>("holder");
        QTest::newRow("project file") << int(ProjectFile) << false << ChildAsUser::User();
        QTest::newRow("project file replaced by its holder") << int(ProjectFile) << true << ChildAsUser::User();
        QTest::newRow("project file held by another user") << int(ProjectFile) << false << ChildAsUser::nobody();
        QTest::newRow("lock file") << int(LockFile) << false << ChildAsUser::User();
        QTest::newRow("lock file replaced by its holder") << int(LockFile) << true << ChildAsUser::User();
        QTest::newRow("lock file replaced by another user") << int(LockFile) << true << ChildAsUser::nobody();
    }

    void waitKeepsPaintingAndHoldsCommands()
    {
        QFETCH(int, kind);
        QFETCH(bool, replaced);
        QFETCH(ChildAsUser::User, holder);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Book.vlp"));
        QVERIFY(TestSupport::writeAll(path, "before"));
        QVERIFY(ChildAsUser::handTo(folder.path(), holder));

        std::shared_ptr<void> lock;
        verifyWaitWhileHeld(path, replaced, holder, [&] { lock = lockOf(Kind(kind), path); });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(TestSupport::readAll(path), replaced ? QByteArray("after") : QByteArray("before"));
        QVERIFY(!freeToOthers(path));
        lock.reset();
        QVERIFY(freeToOthers(path));
    }

    // A project change waits in the same way, then makes the change on the
    // file as the other left it; as root, and as an ordinary user, whom the
    // file modes bind.
    void projectChangeWaitsForTheOtherProgram_data()
    {
        QTest::addColumn<bool>("ordinaryUser");
        QTest::newRow("root") << false;
        QTest::newRow("ordinary user") << true;
    }

    void projectChangeWaitsForTheOtherProgram()
    {
        QFETCH(bool, ordinaryUser);
        if (ordinaryUser && ChildAsUser::handedTo(ChildAsUser::nobody()))
            return; // the child's verdict is the row's
        StoreFixture fixture;
        ScopedScriptedDialogs script;
        cProject project;
        QVERIFY(project.Load(fixture.projectFile()));
        verifyWaitWhileHeld(fixture.projectFile(), false, {}, [&] {
            project.InsertChapter(QStringLiteral("Later"), QStringLiteral("chapter7"), QStringLiteral("chapter7.xml"));
        });
        if (QTest::currentTestFailed())
            return;
        QVERIFY(StoreFixture::text(fixture.projectFile()).contains(QStringLiteral("<title>Later</title>")));
        QVERIFY(freeToOthers(fixture.projectFile()));
        QVERIFY(script.messages().isEmpty());
    }

    // A program stopped while it holds the project file: a program that
    // opens the project, follows it or writes it waits a moment, then shows
    // the notice naming the holder's process with Cancel. Cancel ends the
    // command with nothing changed and no further word; waiting on, the
    // notice closes itself once the holder lets go and the command is done.
    void stoppedHolderShownAndCancelled_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("cancel");
        for (const char *command : {"open", "follow", "write"}) {
            QTest::addRow("%s, cancelled", command) << QString::fromLatin1(command) << true;
            QTest::addRow("%s, waited for", command) << QString::fromLatin1(command) << false;
        }
    }

    void stoppedHolderShownAndCancelled()
    {
        QFETCH(QString, command);
        QFETCH(bool, cancel);
        StoreFixture fixture;
        const QString projectFile = fixture.projectFile();
        cProject project;
        QVERIFY(project.Load(projectFile));
        ProjectWatch watch;
        watch.follow(projectFile);
        watch.seeProject();
        // Another program's change, not read yet.
        if (command == QLatin1String("follow")) {
            const QString changed = fixture.projectText().replace(
                QStringLiteral("</main>"), QStringLiteral("</main><language><name>Deutsch</name><abrev>de</abrev></language>"));
            QVERIFY(TestSupport::writeAll(projectFile, QByteArray("\xFF\xFE")
                                                           + QByteArray(reinterpret_cast<const char *>(changed.utf16()),
                                                                        changed.size() * 2)));
        }
        const QByteArray before = TestSupport::readAll(projectFile);

        StoppedHolder holder(projectFile);
        ScopedScriptedDialogs script;
        NoticeSeen seen;
        script.onForm(answerNotice(seen, holder, cancel));
        bool opened = false;
        int read = 0;
        const bool done = CommandGuard::attempt([&] {
            if (command == QLatin1String("open"))
                opened = mCommon::MayOpenProject(projectFile);
            else if (command == QLatin1String("follow"))
                read = watch.readChanges(project, [](const QString &) { return true; }).changes;
            else
                project.InsertChapter(QStringLiteral("Later"), QStringLiteral("chapter7"), QStringLiteral("chapter7.xml"));
        });
        holder.letGo();
        QCOMPARE(holder.answer(), QByteArray("let go"));

        QCOMPARE(seen.shown, 1);
        QVERIFY2(seen.text.contains(QStringLiteral("The file %1 is in use by another program").arg(projectFile)),
                 qPrintable(seen.text));
        QVERIFY2(seen.text.contains(QStringLiteral("(process %1) on computer ").arg(holder.pid())), qPrintable(seen.text));
        QVERIFY(seen.cancelOffered);
        QCOMPARE(done, !cancel);
        QCOMPARE(seen.closedItself, !cancel);
        // Nothing more is said, and no lock is left behind.
        QCOMPARE(script.messages(), QStringList());
        QVERIFY(freeToOthers(projectFile));
        const bool hasGerman = project.getLanguageName(QStringLiteral("de")) == QStringLiteral("Deutsch");
        if (command == QLatin1String("open")) {
            QCOMPARE(opened, !cancel);
            QCOMPARE(TestSupport::readAll(projectFile), before);
        } else if (command == QLatin1String("follow")) {
            QCOMPARE(read != 0, !cancel);
            QCOMPARE(hasGerman, !cancel);
            // Cancelled, the change is still there to be read.
            QCOMPARE(watch.changes() != 0, cancel);
        } else {
            QCOMPARE(StoreFixture::text(projectFile).contains(QStringLiteral("<title>Later</title>")), !cancel);
            if (cancel)
                QCOMPARE(TestSupport::readAll(projectFile), before);
        }
    }

    // A program stopped amid a change of several files, holding the change
    // lock with the project open, after its new project file took the old
    // one's place (so the project file's lock is free): a recovery waits
    // for the change lock. The system names no process for such a lock:
    // the notice names the program by its entry in the lock file, found by
    // the slot it holds, and not the one whose slot is free. Cancel ends
    // the recovery with the journal left as it was.
    void changeLockHolderNamedBySlot_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled") << true;
        QTest::newRow("waited for") << false;
    }

    void changeLockHolderNamedBySlot()
    {
        QFETCH(bool, cancel);
        StoreFixture fixture;
        const QString projectFile = fixture.projectFile();
        const QString journal = ChangeJournal::pathFor(projectFile);
        // An ended program's entry, in a slot nobody holds.
        QVERIFY(TestSupport::writeAll(ProjectLock::pathFor(projectFile), "slot\t7\t1\tgone.example\tAuthor\t\n"));
        StoppedHolder holder([&](const SecondProcess::Ready &ready) {
            if (!ProjectLock::take(projectFile, QStringLiteral("Translator")))
                return QByteArray("not taken");
            const ChangeLock change(projectFile, false);
            // A journal of its change, which it would finish once it goes on.
            if (!change.held() || !TestSupport::writeAll(journal, "Vellumor change journal 1\n"))
                return QByteArray("not held");
            ready();
            QFile::remove(journal);
            return QByteArray("let go");
        });
        ScopedScriptedDialogs script;
        NoticeSeen seen;
        script.onForm(answerNotice(seen, holder, cancel));
        ChangeJournal::Outcome outcome = ChangeJournal::Failed;
        const bool done = CommandGuard::attempt([&] { outcome = ChangeJournal::recover(projectFile).outcome; });
        const bool journalStayed = QFile::exists(journal);
        holder.letGo();
        QCOMPARE(holder.answer(), QByteArray("let go"));

        QCOMPARE(seen.shown, 1);
        QVERIFY2(seen.text.contains(QStringLiteral("The file %1 is in use by another program")
                                        .arg(ProjectLock::livePathFor(projectFile))),
                 qPrintable(seen.text));
        QVERIFY2(seen.text.contains(QStringLiteral("Held by Translator (process %1) on computer %2")
                                        .arg(holder.pid())
                                        .arg(QSysInfo::machineHostName())),
                 qPrintable(seen.text));
        QVERIFY2(!seen.text.contains(QStringLiteral("gone.example")), qPrintable(seen.text));
        QCOMPARE(done, !cancel);
        // Cancelled, the journal waits for whoever comes next.
        QCOMPARE(journalStayed, cancel);
        if (!cancel)
            QCOMPARE(outcome, ChangeJournal::NoChange);
        QCOMPARE(script.messages(), QStringList());
    }

    // Outside a command (a window's close, say) the wait cannot end early:
    // the notice names the holder without Cancel, and closing it leaves the
    // wait going on until the holder lets go.
    void noticeOutsideACommandHasNoCancel()
    {
        StoreFixture fixture;
        StoppedHolder holder(fixture.projectFile());
        ScopedScriptedDialogs script;
        NoticeSeen seen;
        // Closed at once, as a user's Escape would.
        script.onForm([&seen, &holder](QDialog &form) {
            auto *notice = qobject_cast<LockWaitNotice *>(&form);
            QVERIFY(notice);
            ++seen.shown;
            seen.cancelOffered = notice->cancelButton()->isVisible();
            notice->close();
            seen.closedItself = !notice->isVisible();
            QTimer::singleShot(PaintingLockWait::NoticeAfter, [&holder] { holder.letGo(); });
        });
        {
            const ExclusiveFileLock lock(fixture.projectFile());
            QVERIFY(!freeToOthers(fixture.projectFile()));
        }
        QCOMPARE(holder.answer(), QByteArray("let go"));
        QCOMPARE(seen.shown, 1);
        QVERIFY(!seen.cancelOffered);
        QVERIFY(!seen.closedItself);
        QVERIFY(freeToOthers(fixture.projectFile()));
    }

    // A free lock is taken at once: the program does not count as busy.
    void freeLockTakesNoWait_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("project file") << int(ProjectFile);
        QTest::newRow("lock file") << int(LockFile);
    }

    void freeLockTakesNoWait()
    {
        QFETCH(int, kind);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Book.vlp"));
        QVERIFY(TestSupport::writeAll(path, "free"));
        bool ran = false;
        QObject context;
        QTimer::singleShot(0, &context, [&ran] { ran = true; });
        {
            const std::shared_ptr<void> lock = lockOf(Kind(kind), path);
            QVERIFY(!freeToOthers(path));
        }
        QVERIFY(!ran);
        QVERIFY(freeToOthers(path));
    }

    // Off the windows' thread there is no event loop of theirs to run: the
    // wait blocks in the system, as the plain wait does.
    void waitOffTheWindowsThreadBlocks()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Book.vlp.lock"));
        auto held = std::make_unique<ReplacedFileLock>(path);
        std::atomic<bool> taken = false;
        std::thread waiter([&] {
            const ReplacedFileLock lock(path);
            taken = true;
        });
        const auto join = qScopeGuard([&] {
            held.reset();
            waiter.join();
        });
        QVERIFY(QTest::qWaitFor([&] { return LockWaiters::waitFor(path); }, TestSupport::WaitLimit));
        QVERIFY(!taken);
        held.reset();
        QVERIFY(QTest::qWaitFor([&] { return taken.load(); }, TestSupport::WaitLimit));
    }

private:
    PaintingLockWait m_wait;
};

QTEST_MAIN(tst_lockwaits)
#include "tst_lockwaits.moc"
