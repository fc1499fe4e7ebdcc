#pragma once

#include <QByteArray>
#include <QString>

// Test helpers shared by every test folder.
namespace TestSupport {

// How long a test waits for what must come (a page's answer, a put-off
// change): far past the slowest honest run on a small loaded machine, so that
// only a fault runs out of it.
constexpr int WaitLimit = 120000;
// How long a test waits for a window to follow another program's change:
// the watcher's pause, or the second of the timer where watches fail, and
// one read of what changed, on a loaded machine. A follow that does not come
// fails in seconds, not minutes.
constexpr int FollowLimit = 15000;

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

} // namespace TestSupport
