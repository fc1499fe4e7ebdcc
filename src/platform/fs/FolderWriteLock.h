#pragma once

#include <QString>

// Held by a writer that builds a file under a partial name beside its
// target (an archive) for the length of its run: an exclusive lock on the
// target's folder, which the system drops when the writer ends however it
// ends. A partial file beside the target is left over from a run that
// ended early only while the lock can be had.
class FolderWriteLock
{
public:
    explicit FolderWriteLock(const QString &target);
    ~FolderWriteLock();
    FolderWriteLock(const FolderWriteLock &) = delete;
    FolderWriteLock &operator=(const FolderWriteLock &) = delete;

    // False while another writer works in the folder.
    bool held() const { return m_held; }
    // Removes the partial files of an earlier run ("<target>.XXXXXX", where
    // the writer puts the file before it takes its name); only while held.
    void removePartials() const;

private:
    QString m_target;
    int m_folder = -1;
    bool m_held = false;
};
