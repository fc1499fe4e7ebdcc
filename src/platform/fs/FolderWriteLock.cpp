/*
 * Opens the target's folder and takes a non-blocking exclusive flock on it at construction; the
 * descriptor stays open until destruction, which releases the lock. removePartials deletes
 * leftover partial files only while that lock is held.
 */
#include "platform/fs/FolderWriteLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FolderWriteLock::FolderWriteLock(const QString &target)
    : m_target(QFileInfo(target).absoluteFilePath())
{
    m_folder = ::open(QFile::encodeName(QFileInfo(m_target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    m_held = m_folder >= 0 && ::flock(m_folder, LOCK_EX | LOCK_NB) == 0;
}

FolderWriteLock::~FolderWriteLock()
{
    if (m_folder >= 0)
        ::close(m_folder);
}

void FolderWriteLock::removePartials() const
{
    if (!m_held)
        return;
    const QFileInfo target(m_target);
    // Matches the target's name, a dot and exactly six letters or digits, e.g. "a.zip.Q3x9Ab"
    // beside target "a.zip"; symbolic links are skipped below.
    const QRegularExpression partial(QLatin1Char('^') + QRegularExpression::escape(target.fileName())
                                     + QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    for (const QFileInfo &file : target.absoluteDir().entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (!file.isSymLink() && partial.match(file.fileName()).hasMatch())
            QFile::remove(file.absoluteFilePath());
}
