#include "platform/fs/ExclusiveFileLock.h"

#include "platform/fs/ReplacedFileLock.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <memory>
#include <utility>
#include <vector>

namespace {

struct Hold
{
    std::shared_ptr<ReplacedFileLock> lock;
    int users = 0;
};

// The files this process holds locked, by their clean absolute path.
QHash<QString, Hold> &holds()
{
    static QHash<QString, Hold> held;
    return held;
}

// What waits until this process holds no lock.
std::vector<std::function<void()>> &waiting()
{
    static std::vector<std::function<void()>> tasks;
    return tasks;
}

// A task may lock and let go again: it finds the list empty and runs its own at once.
void runWaiting()
{
    while (holds().isEmpty() && !waiting().empty()) {
        const std::vector<std::function<void()>> tasks = std::exchange(waiting(), {});
        for (const std::function<void()> &task : tasks)
            task();
    }
}

} // namespace

ExclusiveFileLock::ExclusiveFileLock(const QString &path)
{
    const QString key = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!holds().contains(key)) {
        if (!QFileInfo(path).isFile())
            return;
        // The wait for another process may run events that lock and let go
        // of files of this process: the table is looked at again after it.
        auto lock = std::make_shared<ReplacedFileLock>(path, ReplacedFileLock::Leave);
        Hold &hold = holds()[key];
        if (!hold.lock)
            hold.lock = std::move(lock);
    }
    ++holds()[key].users;
    m_key = key;
}

ExclusiveFileLock::~ExclusiveFileLock()
{
    if (m_key.isEmpty())
        return;
    auto hold = holds().find(m_key);
    if (--hold->users == 0)
        holds().erase(hold);
    runWaiting();
}

bool ExclusiveFileLock::anyHeld()
{
    return !holds().isEmpty();
}

void ExclusiveFileLock::whenNoneHeld(std::function<void()> task)
{
    waiting().push_back(std::move(task));
    runWaiting();
}
