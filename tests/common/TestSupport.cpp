/*
 * Shared test helpers. They wait for queued events, locate fixtures, copy trees and read or write
 * files, and run work in a forked child to learn whether it was killed.
 */
#include "common/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <QThreadPool>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

void handlePostedEvents()
{
    bool reached = false;
    // A queued call runs only after the events posted before it. Its flag being set therefore
    // shows those events were handled; QVERIFY fails the test if this takes longer than WaitLimit.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&reached] { reached = true; }, Qt::QueuedConnection);
    QVERIFY(QTest::qWaitFor([&reached] { return reached; }, WaitLimit));
}

QString fixture(const QString &relative)
{
    // VELLUMOR_FIXTURES is a compile-time macro naming the fixtures folder.
    return QDir(QStringLiteral(VELLUMOR_FIXTURES)).filePath(relative);
}

bool copyTree(const QString &source, const QString &target)
{
    QDir().mkpath(target);
    QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString destination = QDir(target).filePath(QDir(source).relativeFilePath(path));
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(destination))
                return false;
        } else if (!QFile::copy(path, destination)) {
            return false;
        } else {
            // Each copy gets owner write permission, so a test can change or delete files copied
            // from read-only fixtures.
            QFile::setPermissions(destination, QFile::permissions(destination) | QFile::WriteOwner);
        }
    }
    return true;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString readUtf16(const QString &path)
{
    const QByteArray bytes = readAll(path);
    // Under two bytes there is no room for a byte-order mark. The first two bytes are skipped
    // unchecked, and the division by 2 drops an odd trailing byte.
    if (bytes.size() < 2)
        return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool killedIn(const std::function<void()> &work)
{
    // A fork copies only this thread: the pool's threads, which painting
    // waits for, are ended first, and the child starts its own.
    QThreadPool::globalInstance()->waitForDone();
    const pid_t child = ::fork();
    // The child runs work and then leaves through _exit(0), skipping atexit handlers and static
    // destructors copied from the parent. A normal exit, or death by another signal, returns
    // false.
    if (child == 0) {
        work();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace TestSupport
