#pragma once

#include <QByteArray>
#include <QString>
#include <QTest>
#include <functional>

// Test helpers shared by every test folder.
namespace TestSupport {

// How long a test waits for what must come within this process (a page's
// answer or load, a focus, a paint, a put-off change, a window's opening of
// a small project): they take milliseconds, a few seconds when a page's
// renderer starts on a loaded machine; far past that, so that only a fault
// runs out of it, and a failure shows in seconds, not minutes.
constexpr int WaitLimit = 20000;
// How long a test waits for a window to follow another program's change:
// the watcher's pause, or the second of the timer where watches fail, and
// one read of what changed, on a loaded machine. A follow that does not come
// fails in seconds, not minutes.
constexpr int FollowLimit = 15000;
// How long a test waits for a child process to run its steps and end (a
// test row as another user, another program, a help build): its own waits
// end it first when one of its steps fails.
constexpr int ChildLimit = 90000;

// Returns once every event posted before the call has been handled, so that
// a test sees that something did not follow an action without a fixed pause.
void handlePostedEvents();
// A file or folder under tests/fixtures.
QString fixture(const QString &relative);
// Copies a fixture folder (recursively) into target; false on any failure.
bool copyTree(const QString &source, const QString &target);
QByteArray readAll(const QString &path);
// The text of a UTF-16 LE file with a byte-order mark, as the project files are written.
QString readUtf16(const QString &path);
bool writeAll(const QString &path, const QByteArray &bytes);
// Runs work in a child process of this one; true when the child was killed
// (SIGKILL) before it ended.
bool killedIn(const std::function<void()> &work);

} // namespace TestSupport

// Waits up to limit ms, handling events, for expr to hold, then checks it
// once. QTRY_VERIFY_WITH_TIMEOUT waits twice the limit again before it
// reports: a failure here shows as soon as the limit has run out.
#define WAIT_VERIFY(expr, limit)                                    \
    do {                                                            \
        (void)QTest::qWaitFor([&] { return bool(expr); }, (limit)); \
        QVERIFY(expr);                                              \
    } while (false)

// The same for QCOMPARE.
#define WAIT_COMPARE(actual, expected, limit)                                    \
    do {                                                                         \
        (void)QTest::qWaitFor([&] { return (actual) == (expected); }, (limit)); \
        QCOMPARE(actual, expected);                                              \
    } while (false)
