#pragma once

#include "platform/fs/FileReads.h"

#include <QHash>
#include <QMutex>
#include <QString>

// The reads of each file while the object lives (FileReads), by the file's
// path with every link resolved. One object at a time.
class CountedReads : public FileReads
{
public:
    CountedReads();
    ~CountedReads() override;
    CountedReads(const CountedReads &) = delete;
    CountedReads &operator=(const CountedReads &) = delete;

    void reading(const QString &path) override;
    // How often the file at path was read.
    int count(const QString &path) const;
    // Every file read, by how often.
    QHash<QString, int> counts() const;

private:
    mutable QMutex m_mutex;
    QHash<QString, int> m_counts;
    FileReads *m_before;
};
