#include "store/ChangeLock.h"

#include "platform/fs/FileMessage.h"
#include "store/ProjectLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

// The projects whose change lock this process holds, by clean absolute path,
// with the process that took it: a process forked from it holds none.
QHash<QString, qint64> &heldProjects()
{
    static QHash<QString, qint64> held;
    return held;
}

QString key(const QString &projectFile)
{
    return QDir::cleanPath(QFileInfo(projectFile).absoluteFilePath());
}

} // namespace

ChangeLock::ChangeLock(const QString &projectFile, bool wait)
    : m_project(projectFile)
{
    if (heldHere(projectFile))
        return;
    m_lock = ByteLock::exclusive(ProjectLock::livePathFor(projectFile), ProjectLock::ChangeByte, wait,
                                 ProjectLock::liveFileMade(projectFile),
                                 [projectFile] { return ProjectLock::changeHolders(projectFile); });
    // Where the system keeps no such locks, no one can hold it: the change goes on as it would alone.
    m_held = m_lock.held() || m_lock.refused();
    if (m_held) {
        m_key = key(projectFile);
        heldProjects().insert(m_key, QCoreApplication::applicationPid());
    }
}

QString ChangeLock::unusable() const
{
    if (m_lock.unusable().isEmpty())
        return {};
    return FileMessage::cannotUse(ProjectLock::livePathFor(m_project), m_lock.unusable());
}

ChangeLock::~ChangeLock()
{
    if (!m_held)
        return;
    heldProjects().remove(m_key);
    m_lock.release();
    ByteLock::removeUnheld(ProjectLock::livePathFor(m_key));
}

bool ChangeLock::heldHere(const QString &projectFile)
{
    return heldProjects().value(key(projectFile)) == QCoreApplication::applicationPid();
}
