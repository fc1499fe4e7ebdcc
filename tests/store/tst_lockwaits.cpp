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
#include "platform/sys/PaintingLockWait.h"
#include "store/cProject.h"
#include "support/StoreFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <condition_variable>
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
