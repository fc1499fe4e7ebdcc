#pragma once

#include <QString>
#include <functional>

// A work file (or a folder staged beside its place) is held by the run that
// writes it, from its making until it has taken its target's place or is
// gone: an exclusive lock on it, which the system drops when the run ends
// however it ends. So a work file no run holds is what a run that ended
// early left, and it can go while other runs still write their own beside
// it. Held on past its rename, the lock keeps the file now at the target
// locked, as a change of several files needs until all are in place.
class WorkFileLock
{
public:
    WorkFileLock() = default;
    // Holds the file or folder just made at path; not held when it went
    // meanwhile (taken for a leftover before the hold): make another.
    explicit WorkFileLock(const QString &path);
    ~WorkFileLock();
    WorkFileLock(WorkFileLock &&other) noexcept;
    WorkFileLock &operator=(WorkFileLock &&other) noexcept;
    WorkFileLock(const WorkFileLock &) = delete;
    WorkFileLock &operator=(const WorkFileLock &) = delete;

    // Makes a new empty file of a unique name by nameTemplate (a path whose
    // name holds "XXXXXX", which becomes this run's mark and more, RunMark)
    // and holds it, 0600 as made; not held, with the system's reason in
    // reason, when the folder takes no new file.
    static WorkFileLock make(const QString &nameTemplate, QString *reason = nullptr);

    bool held() const { return m_file >= 0; }
    // The file held; "" when made in vain.
    QString path() const { return m_path; }
    // Lets go of it (it took its target's place, or is removed).
    void release();

    // Removes path by remove while no run holds it, holding it itself
    // meanwhile: a leftover of a run that ended early. False, leaving it,
    // while a run holds it or it cannot be opened to be held.
    static bool removeLeftover(const QString &path, const std::function<bool(const QString &)> &remove);

private:
    QString m_path;
    int m_file = -1;
};
