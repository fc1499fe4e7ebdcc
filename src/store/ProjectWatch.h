#pragma once

#include "platform/fs/FileStamp.h"
#include "platform/xml/SaxRecording.h"
#include "store/BookChapters.h"

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class cProject;

// Tells a window when another program changed the files of the project it
// shows: the project file, and the book file with the chapter files (the
// book's files). A file watcher on them and on the project folder reports a
// change after a short pause, so the many renames of one change come as one;
// where the system takes no more watches, the stamps are looked at about
// once a second instead. While it follows, this program's hold of the
// project is looked at once a second and put back where someone removed it
// (ProjectLock::keep). changes() then compares each file with the stamp it
// had when the window last read it. The files this program put in place
// itself (OwnWrites) count as read: the window shows its own changes already.
//
//   watch.follow(projectFile);           // opening, before anything is read
//   watch.seeProject(); ... read the project file ...
//   watch.seeBook(files); ... read the book ...
//   watch.followWith(...);               // on each report, and before each command:
//   const ProjectWatch::Read read = watch.readChanges(project, shows);
//   if (read.changes & ProjectWatch::BookFiles) ...rebuild the chapters read...
class ProjectWatch : public QObject
{
    Q_OBJECT
public:
    enum Change { ProjectFile = 1, BookFiles = 2 };

    struct FileBytes
    {
        QString path;
        QByteArray bytes; // null when the file is not there
    };
    // What one follow read: only the files another program changed.
    struct Read
    {
        int changes = 0;                     // Change flags
        QString bookFile;                    // when BookFiles: the book file, which is read
        SaxRecording bookContent;            //   whenever one of the book's files changed: its own content, its chapters skipped
        QHash<QString, FileBytes> chapters;  // the chapter files read, by the book's entity for each
    };

    explicit ProjectWatch(QObject *parent = nullptr);

    // Watches the project file, until stop(); no file counts as read yet.
    void follow(const QString &projectFile);
    void stop();
    bool following() const { return !m_projectFile.isEmpty(); }
    // Whether the stamps are looked at on a timer: the system refused a watch.
    bool polling() const { return m_poll.isActive(); }

    // The files another program changed since they were read, as Change
    // flags; 0 when none (also while nothing is followed).
    int changes();
    // Reads the bytes of what another program changed, after a change
    // another program left half done is settled (ChangeJournal::settleBeforeReading),
    // under the project file's lock, so that a change of several files is read whole: the
    // project file (ProjectFile; project then reads them, the lock let go)
    // and, when any of the book's files changed, the book file with the
    // chapter files that changed, that the book names anew, or whose chapter
    // the window does not show (shows(entity) false). Nothing is parsed or
    // built while the lock is held. A book file that does not parse is shown
    // once the lock is let go, and BookFiles is then not in changes.
    Read readChanges(cProject &project, const std::function<bool(const QString &entity)> &shows);
    // The project file as it is now counts as read: taken just before it is.
    void seeProject();
    // The book's files as they are now (book file first, then the chapter
    // files) count as read, and are the ones watched: taken just before they are.
    void seeBook(const QStringList &files);
    // The book's files as last read (seeBook, readChanges).
    QStringList bookFilesRead() const { return m_bookFiles; }
    // The book's files count as not read: the next changes() has BookFiles
    // and the next readChanges reads every chapter file.
    void forgetBook();
    // Reports after the pause, as after a change: the window looks again.
    void later();
    // follow is called with each report (after changed()); while it answers
    // false (the window could not follow now) it is called again after the pause.
    void followWith(std::function<bool()> follow);

    // The book file and the chapter files the project file lists.
    static QStringList bookFiles(const cProject &project);
    // Tests: at most this many paths are watched by each watcher, as if the
    // system's limit were reached; a negative number lifts the limit.
    static void setWatchLimit(int paths);

signals:
    // A watched file or folder changed; changes() tells whether another program changed it.
    void changed();

private:
    // A file as it was read.
    struct Seen
    {
        FileStamp stamp;
        QString version; // OwnWrites::version
    };
    static Seen seen(const QString &path);
    // Whether another program changed the file at path since it was read as seen.
    static bool changedSince(const QString &path, Seen &seen);
    // The files another program changed since they were read, each looked at once.
    QStringList changedFiles();
    // The Change flags of files, which changedFiles gave.
    int changesIn(const QStringList &files) const;
    // readChanges' read, once the files changed are known and changed is not 0.
    Read readOf(int changed, const QStringList &changedNow, cProject &project,
                const std::function<bool(const QString &entity)> &shows);
    // The book file's bytes read (m_outline); false when they do not parse
    // (the user is shown why). The last outline serves again while the
    // bytes are the same.
    bool outline(const QString &bookFile, const QByteArray &bytes);
    // Under the project file's lock: the bytes of each file wanted, each
    // stamped just before, and those read before that changed since read again.
    void readUnderLock(QStringList wanted, QHash<QString, QByteArray> &bytes, QHash<QString, Seen> &stamps) const;
    // The watcher's paths: the files as they were last seen (a file replaced
    // by a rename is another one, which the watcher does not follow by itself).
    void watchFiles();
    // Adds a watch; the timer takes over where the system refuses it.
    void watch(const QString &path);
    // A report: the window is told after the pause.
    void report();

    QFileSystemWatcher m_watcher;
    QTimer m_pause;
    QTimer m_poll;
    // This program's hold of the project, looked at on a timer, is put back
    // where someone removed the live file or the lock file (ProjectLock::keep).
    QTimer m_keep;
    QString m_projectFile;
    Seen m_project;
    QHash<QString, Seen> m_book;
    QStringList m_bookFiles;
    QHash<QString, QString> m_watched; // path, version of the file watched there
    std::function<bool()> m_follow;
    // The book file as last read: its chapters and its own content.
    struct Outline
    {
        QString file;
        QByteArray bytes;
        QList<BookChapters::Chapter> chapters;
        SaxRecording content;
    };
    Outline m_outline;
};
