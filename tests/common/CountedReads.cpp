/*
 * Counts reads by file while installed as the FileReads hook; the destructor puts back what
 * setFileReads returned. The mutex guards the counts across threads.
 */
#include "common/CountedReads.h"

#include <QFileInfo>

namespace {

// Resolving links gives every name of one file a single count; a missing file has no canonical
// path and falls back to its absolute path.
QString key(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

CountedReads::CountedReads()
    : m_before(setFileReads(this))
{
}

CountedReads::~CountedReads()
{
    setFileReads(m_before);
}

void CountedReads::reading(const QString &path)
{
    const QString file = key(path);
    const QMutexLocker locker(&m_mutex);
    ++m_counts[file];
}

int CountedReads::count(const QString &path) const
{
    const QMutexLocker locker(&m_mutex);
    return m_counts.value(key(path));
}

QHash<QString, int> CountedReads::counts() const
{
    const QMutexLocker locker(&m_mutex);
    return m_counts;
}

