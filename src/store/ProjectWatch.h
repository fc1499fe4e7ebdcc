#pragma once

#include "platform/fs/FileStamp.h"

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
// changes() then compares each file with the stamp it had when the window
// last read it. The files this program put in place itself (OwnWrites) count
// as read: the window shows its own changes already.
//
//   watch.follow(projectFile);           // opening, before anything is read
//   watch.seeProject(); ... read the project file ...
//   watch.seeBook(files); ... read the book ...
//   watch.followWith(...);               // on each report, and before each command:
//   const int read = watch.readChanges(project, readBook);
//   if (read & ProjectWatch::BookFiles) ...show the book read anew...
class ProjectWatch : public QObject
{
    Q_OBJECT
public:
    enum Change { ProjectFile = 1, BookFiles = 2 };

    explicit ProjectWatch(QObject *parent = nullptr);

    // Watches the project file, until stop(); no file counts as read yet.
    void follow(const QString &projectFile);
    void stop();
    bool following() const { return !m_projectFile.isEmpty(); }

    // The files another program changed since they were read, as Change
    // flags; 0 when none (also while nothing is followed).
    int changes();
    // Reads again what another program changed: after a change another
    // program left half done is settled (ChangeJournal::settle), under the
    // project file's lock, so that a change of several files is read whole, project (its
    // file, ProjectFile) and then, when the book's files changed or project
    // lists others now, the book by readBook (BookFiles when it read it
    // whole; false after a parse error). Whatever went wrong is shown once
    // the lock is let go. 0 when nothing changed.
    int readChanges(cProject &project, const std::function<bool()> &readBook);
    // The project file as it is now counts as read: taken just before it is.
    void seeProject();
    // The book's files as they are now (book file first, then the chapter
    // files) count as read, and are the ones watched: taken just before they are.
    void seeBook(const QStringList &files);
    // The book's files as last read (seeBook).
    QStringList bookFilesRead() const { return m_bookFiles; }
    // The book's files count as not read: the next changes() has BookFiles.
    void forgetBook();
    // Reports after the pause, as after a change: the window looks again.
    void later();
    // follow is called with each report (after changed()); while it answers
    // false (the window could not follow now) it is called again after the pause.
    void followWith(std::function<bool()> follow);

    // The book file and the chapter files the project file lists.
    static QStringList bookFiles(const cProject &project);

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
    // The watcher's paths: those of the files now there (a file replaced by
    // a rename is another one, which the watcher does not follow by itself).
    void watchFiles();

    QFileSystemWatcher m_watcher;
    QTimer m_pause;
    QString m_projectFile;
    Seen m_project;
    QHash<QString, Seen> m_book;
    QStringList m_bookFiles;
    QHash<QString, QString> m_watched; // path, version of the file watched there
    std::function<bool()> m_follow;
};
