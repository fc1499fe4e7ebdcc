#include "store/ProjectWatch.h"

#include "platform/fs/ExclusiveFileLock.h"
#include "platform/fs/OwnWrites.h"
#include "store/ChangeJournal.h"
#include "store/ProjectLock.h"
#include "store/cProject.h"
#include "store/cStack.h"


namespace {

// Long enough for the renames of one change to come together, short enough
// for the user not to wait.
constexpr int PauseMs = 200;
// Where the system takes no more watches: how often the stamps are looked at.
constexpr int PollMs = 1000;
// How often this program's hold of the project is looked at.
constexpr int KeepMs = 1000;
// A change that names files, each new one naming more, is read in so many
// rounds at most; what is left is read at the next report.
constexpr int MostRounds = 4;

int &watchLimit()
{
    static int paths = -1;
    return paths;
}

} // namespace

void ProjectWatch::setWatchLimit(int paths)
{
    watchLimit() = paths;
}

ProjectWatch::ProjectWatch(QObject *parent)
    : QObject(parent)
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(PauseMs);
    m_poll.setInterval(PollMs);
    m_keep.setInterval(KeepMs);
    connect(&m_keep, &QTimer::timeout, this, [this] { ProjectLock::keep(m_projectFile); });
    const auto tell = [this] {
        emit changed();
        if (m_follow && !m_follow())
            later();
    };
    connect(&m_pause, &QTimer::timeout, this, tell);
    connect(&m_poll, &QTimer::timeout, this, [this, tell] {
        if (!m_pause.isActive())
            tell();
    });
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &ProjectWatch::report);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &ProjectWatch::report);
}

void ProjectWatch::report()
{
    // The pause starts with the first report and is not pushed back by more:
    // a long run of changes is followed while it goes on.
    if (!m_pause.isActive())
        m_pause.start();
}

void ProjectWatch::watch(const QString &path)
{
    const int limit = watchLimit();
    const bool room = limit < 0 || m_watcher.files().size() + m_watcher.directories().size() < limit;
    if ((room && m_watcher.addPath(path)) || m_poll.isActive())
        return;
    // Without the watch, another program's change would go unseen until the next command.
    m_poll.start();
}

void ProjectWatch::follow(const QString &projectFile)
{
    stop();
    m_projectFile = projectFile;
    watch(cProject::ProjectFolderOf(projectFile));
    watchFiles();
    m_keep.start();
}

void ProjectWatch::stop()
{
    m_pause.stop();
    m_poll.stop();
    m_keep.stop();
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    m_projectFile.clear();
    m_project = Seen();
    m_book.clear();
    m_bookFiles.clear();
    m_watched.clear();
    m_outline = Outline();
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

QStringList ProjectWatch::changedFiles()
{
    QStringList files;
    if (changedSince(m_projectFile, m_project))
        files << m_projectFile;
    for (auto file = m_book.begin(); file != m_book.end(); ++file)
        if (changedSince(file.key(), *file))
            files << file.key();
    return files;
}

int ProjectWatch::changesIn(const QStringList &files) const
{
    int changes = files.contains(m_projectFile) ? ProjectFile : 0;
    if (m_bookFiles.isEmpty() || files.size() > (changes ? 1 : 0))
        changes |= BookFiles;
    return changes;
}

int ProjectWatch::changes()
{
    if (!following())
        return 0;
    const int changes = changesIn(changedFiles());
    watchFiles();
    return changes;
}

ProjectWatch::Read ProjectWatch::readChanges(cProject &project, const std::function<bool(const QString &)> &shows)
{
    if (!following())
        return {};
    // A change another program left half done is finished or undone before anything is read.
    ChangeJournal::settleBeforeReading(m_projectFile);
    const QStringList changedNow = changedFiles();
    const int changed = changesIn(changedNow);
    Read read;
    if (changed)
        read = readOf(changed, changedNow, project, shows);
    // Files replaced since the watches were added are other files now, this program's own writes too.
    watchFiles();
    return read;
}

ProjectWatch::Read ProjectWatch::readOf(int changed, const QStringList &changedNow, cProject &project,
                                        const std::function<bool(const QString &)> &shows)
{
    Read read;
    QHash<QString, QByteArray> bytes;
    QHash<QString, Seen> stamps;
    QStringList wanted;
    if (changed & ProjectFile)
        wanted << m_projectFile;
    if (changed & BookFiles) {
        read.bookFile = project.getBookFile();
        wanted << read.bookFile;
        for (const QString &file : changedNow)
            if (file != m_projectFile && file != read.bookFile)
                wanted << file;
    }
    bool outlined = false;
    const QList<BookChapters::Chapter> &chapters = m_outline.chapters;
    for (int round = 0; round < MostRounds && !wanted.isEmpty(); ++round) {
        readUnderLock(wanted, bytes, stamps);
        wanted.clear();
        if (changed & ProjectFile)
            project.Reload(bytes.value(m_projectFile));
        if (!(changed & BookFiles))
            break;
        // The project may name another book file now.
        read.bookFile = project.getBookFile();
        if (!bytes.contains(read.bookFile)) {
            wanted << read.bookFile;
            continue;
        }
        outlined = outline(read.bookFile, bytes.value(read.bookFile));
        if (!outlined)
            break;
        for (const BookChapters::Chapter &chapter : std::as_const(chapters))
            if (!chapter.file.isEmpty() && !bytes.contains(chapter.file) && (!m_book.contains(chapter.file) || !shows(chapter.entity)))
                wanted << chapter.file;
    }
    if (stamps.contains(m_projectFile)) {
        m_project = stamps.value(m_projectFile);
        read.changes |= ProjectFile;
    }
    if (!(changed & BookFiles))
        return read;
    // The book's files count as read, whether they parse or not: the window
    // keeps what it shows until they change again.
    QStringList files{read.bookFile};
    for (const BookChapters::Chapter &chapter : std::as_const(chapters))
        if (!chapter.file.isEmpty())
            files << chapter.file;
    QHash<QString, Seen> seenNow;
    for (const QString &file : std::as_const(files))
        seenNow.insert(file, stamps.contains(file) ? stamps.value(file) : m_book.contains(file) ? m_book.value(file) : seen(file));
    m_book = seenNow;
    m_bookFiles = outlined ? files : QStringList{read.bookFile};
    if (!outlined)
        return read;
    read.changes |= BookFiles;
    read.bookContent = m_outline.content;
    for (const BookChapters::Chapter &chapter : std::as_const(chapters))
        if (bytes.contains(chapter.file))
            read.chapters.insert(chapter.entity, {chapter.file, bytes.value(chapter.file)});
    return read;
}

bool ProjectWatch::outline(const QString &bookFile, const QByteArray &bytes)
{
    // A change of a chapter leaves the book file as it was: it is known.
    if (m_outline.file == bookFile && m_outline.bytes == bytes)
        return true;
    BookChapters book;
    const bool read = book.read(bytes, bookFile);
    // What does not parse has no outline: the next read tries again.
    m_outline = read ? Outline{bookFile, bytes, book.chapters(), book} : Outline();
    return read;
}

void ProjectWatch::readUnderLock(QStringList wanted, QHash<QString, QByteArray> &bytes, QHash<QString, Seen> &stamps) const
{
    const ExclusiveFileLock hold(m_projectFile);
    // What an earlier round read and another program changed since is read again with the rest.
    for (auto file = stamps.cbegin(); file != stamps.cend(); ++file)
        if (!wanted.contains(file.key()) && !file->stamp.matches(file.key()))
            wanted << file.key();
    for (const QString &file : std::as_const(wanted)) {
        QByteArray content;
        const FileStamp stamp = FileStamp::read(file, content);
        stamps.insert(file, {stamp, OwnWrites::version(file)});
        bytes.insert(file, content);
    }
}

void ProjectWatch::seeProject()
{
    m_project = seen(m_projectFile);
    watchFiles();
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
    if (following())
        report();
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
        // The file as last seen: a file replaced since then was watched
        // until it went, which reported the change.
        const QString version = file == m_projectFile ? m_project.version : m_book.value(file).version;
        const auto watched = m_watched.constFind(file);
        if (watched != m_watched.constEnd() && *watched == version)
            continue;
        if (watched != m_watched.constEnd())
            m_watcher.removePath(file);
        if (!version.isEmpty())
            watch(file);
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
