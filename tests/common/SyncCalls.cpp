/*
 * Records fsync and fdatasync calls by defining both functions in this program, ahead of the C
 * library's. Each wrapper records the descriptor's path, then forwards to the next definition
 * found through dlsym. A SyncCalls object creates the shared list on construction and deletes it
 * on destruction, always under one mutex. Calls outside an object's lifetime are forwarded without
 * being recorded.
 */
#include "common/SyncCalls.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QMutex watching;
QList<SyncCalls::Call> *recorded = nullptr;

void record(int descriptor)
{
    const QMutexLocker locker(&watching);
    if (!recorded)
        return;
    // readlink does not add a terminator; its returned length sizes the QByteArray. A failed read
    // (-1) leaves the path empty.
    char target[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(descriptor);
    const ssize_t length = ::readlink(link.constData(), target, sizeof target - 1);
    struct stat info;
    const bool folder = ::fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode);
    recorded->append({length > 0 ? QFile::decodeName(QByteArray(target, int(length))) : QString(), folder});
}

template <typename Call>
Call next(const char *name)
{
    // RTLD_NEXT finds the following definition in lookup order, so the wrappers reach the system's
    // functions rather than themselves.
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

} // namespace

// In place of the system's own for this program: every call of the
// libraries linked into it comes here first.
extern "C" int fsync(int descriptor)
{
    // The system function is looked up once, on the first call, and kept in a function-local
    // static.
    static const auto system = next<int (*)(int)>("fsync");
    record(descriptor);
    return system(descriptor);
}

extern "C" int fdatasync(int descriptor)
{
    static const auto system = next<int (*)(int)>("fdatasync");
    record(descriptor);
    return system(descriptor);
}

SyncCalls::SyncCalls()
{
    const QMutexLocker locker(&watching);
    recorded = new QList<Call>;
}

SyncCalls::~SyncCalls()
{
    const QMutexLocker locker(&watching);
    delete recorded;
    recorded = nullptr;
}

QList<SyncCalls::Call> SyncCalls::calls() const
{
    const QMutexLocker locker(&watching);
    return recorded ? *recorded : QList<Call>();
}

QStringList SyncCalls::paths() const
{
    QStringList paths;
    for (const Call &call : calls())
        paths << (call.folder ? call.path + QLatin1Char('/') : call.path);
    return paths;
}
