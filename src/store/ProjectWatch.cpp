#include "store/ProjectWatch.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/error/VellumorError.h"
#include "platform/fs/ExclusiveFileLock.h"
#include "platform/fs/OwnWrites.h"
#include "store/ChangeJournal.h"
#include "store/cProject.h"
#include "store/cStack.h"

namespace {

// Long enough for the renames of one change to come together, short enough
// for the user not to wait.
constexpr int PauseMs = 200;

} // namespace

ProjectWatch::ProjectWatch(QObject *parent)
    : QObject(parent)
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(PauseMs);
    connect(&m_pause, &QTimer::timeout, this, [this] {
        emit changed();
        if (m_follow && !m_follow())
            later();
    });
    // The pause starts with the first report and is not pushed back by more:
    // a long run of changes is followed while it goes on.
    const auto report = [this] {
        if (!m_pause.isActive())
            m_pause.start();
    };
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, report);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, report);
}

void ProjectWatch::follow(const QString &projectFile)
{
    stop();
    m_projectFile = projectFile;
    m_watcher.addPath(cProject::ProjectFolderOf(projectFile));
    watchFiles();
}

void ProjectWatch::stop()
{
    m_pause.stop();
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    m_projectFile.clear();
    m_project = Seen();
    m_book.clear();
    m_bookFiles.clear();
    m_watched.clear();
}

ProjectWatch::Seen ProjectWatch::seen(const QString &path)
{
    return {FileStamp::of(path), OwnWrites::version(path)};
}

bool ProjectWatch::changedSince(const QString &path, Seen &seen)
{
    if (seen.stamp.confirm(path))
        return false;
    // The same content with another mode (a program marking the project in
    // use), or one this program put there: nothing to read.
    const QString now = OwnWrites::version(path);
    if (now != seen.version && !OwnWrites::only(seen.version, now))
        return true;
    seen = ProjectWatch::seen(path);
    return false;
}

int ProjectWatch::changes()
{
    if (!following())
        return 0;
    watchFiles();
    int changes = changedSince(m_projectFile, m_project) ? ProjectFile : 0;
    if (m_bookFiles.isEmpty())
        changes |= BookFiles;
    for (auto file = m_book.begin(); file != m_book.end(); ++file)
        if (changedSince(file.key(), *file))
            changes |= BookFiles;
    return changes;
}

int ProjectWatch::readChanges(cProject &project, const std::function<bool()> &readBook)
{
    // A change another program left half done is finished or undone before anything is read.
    if (following())
        ChangeJournal::settle(m_projectFile);
    const int changed = changes();
    if (!changed)
        return 0;
    int read = changed & ProjectFile;
    QString failure;
    {
        const ExclusiveFileLock hold(m_projectFile);
        if (read) {
            seeProject();
            project.Reload();
        }
        const QStringList files = bookFiles(project);
        if ((changed & BookFiles) || files != m_bookFiles) {
            seeBook(files);
            try {
                if (readBook())
                    read |= BookFiles;
            } catch (const VellumorError &error) {
                failure = error.description();
            }
        }
    }
    if (!failure.isEmpty())
        dialogs().msgBox(failure, Dialogs::Critical);
    return read;
}

void ProjectWatch::seeProject()
{
    m_project = seen(m_projectFile);
}

void ProjectWatch::seeBook(const QStringList &files)
{
    m_book.clear();
    for (const QString &file : files)
        m_book.insert(file, seen(file));
    m_bookFiles = files;
    watchFiles();
}

void ProjectWatch::forgetBook()
{
    m_book.clear();
    m_bookFiles.clear();
}

QStringList ProjectWatch::bookFiles(const cProject &project)
{
    QStringList files{project.getBookFile()};
    cStack chapters;
    project.getChapterFiles(chapters);
    while (chapters.Count() > 0)
        files << chapters.Pop();
    return files;
}

void ProjectWatch::later()
{
    if (following() && !m_pause.isActive())
        m_pause.start();
}

void ProjectWatch::followWith(std::function<bool()> follow)
{
    m_follow = std::move(follow);
}

void ProjectWatch::watchFiles()
{
    QStringList files{m_projectFile};
    files += m_book.keys();
    for (const QString &file : std::as_const(files)) {
        const QString version = OwnWrites::version(file);
        const auto watched = m_watched.constFind(file);
        if (watched != m_watched.constEnd() && *watched == version)
            continue;
        if (watched != m_watched.constEnd())
            m_watcher.removePath(file);
        if (!version.isEmpty())
            m_watcher.addPath(file);
        m_watched.insert(file, version);
    }
    for (auto watched = m_watched.begin(); watched != m_watched.end();) {
        if (files.contains(watched.key())) {
            ++watched;
            continue;
        }
        m_watcher.removePath(watched.key());
        watched = m_watched.erase(watched);
    }
}
