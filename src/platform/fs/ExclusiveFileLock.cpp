#include "platform/fs/ExclusiveFileLock.h"

#include "platform/fs/ReplacedFileLock.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <memory>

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
}
