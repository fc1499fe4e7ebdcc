#pragma once

#include "platform/fs/WorkFileLock.h"
#include "store/RunRecord.h"
#include "store/WorkFile.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ChangeJournal;
class ChangeLock;
class ExclusiveFileLock;
class XmlDocument;

// One change of several files of a project: all of them or none, even
// across a crash. Each file's new text goes into a work file of its own
// beside it; only when every file has been staged does commit put them in
// place, through a journal beside the project file (see ChangeJournal) that
// the next open of the project finishes or rolls back if the run ends
// inside the commit. A stage that fails, a discard, or an object let go
// before commit removes every work file and leaves every file as it was.
// From its start until it is in place (or discarded) the change holds the
// project file locked against other processes, and every file it captures,
// stages or removes from then on: what it read of them stays what is there.
// Its work files are held too, so the files they become at the commit stay
// locked until the last is in place, and the change lock (ChangeLock) from
// before its journal is written until the journal is gone. A change
// another run left unfinished is recovered when this one starts, once
// nobody works on it; else this one is refused at its commit.
//
//   StagedRewrite change(projectFile, "Import of the language \"de\"");
//   change.capture(projectFile, [&] { project.Load(projectFile); }); // its saves join the change
//   for (file : files) if (change.stage(file, filter) != WorkFile::Staged) return; // nothing changed
//   ... project.InsertChapter(...) ...                      // staged, not written
//   if (!change.commit()) ... change.errorString()
class StagedRewrite
{
public:
    // A change of the project of projectFile, named for the user in case it
    // is cut short.
    StagedRewrite(const QString &projectFile, const QString &change);
    ~StagedRewrite();
    StagedRewrite(const StagedRewrite &) = delete;
    StagedRewrite &operator=(const StagedRewrite &) = delete;

    // Streams file through filter into a new work file beside it; a file
    // the change staged already is read as staged, so two rewrites of one
    // file add up. Any result but Staged has already discarded everything
    // staged so far.
    WorkFile::Result stage(const QString &file, cSAXChapterFilter &filter);
    // The book file's chapter entities rewritten by handler, the same way.
    WorkFile::Result stage(const QString &bookFile, cSAXBookHandler &handler);
    // Stages text as the whole new content of file (UTF-16 LE with a
    // byte-order mark); file need not exist yet. A file staged again keeps
    // its place in the change and takes the newer text.
    WorkFile::Result stage(const QString &file, QStringView text);
    // The change removes file, or an empty folder, after the files staged
    // before.
    void remove(const QString &file);
    // The change holds file locked from now on, as the files it changes:
    // what a command reads of file to decide stays what is there.
    void hold(const QString &file);
    // Makes an empty folder beside folder, which must not exist, to be
    // filled and put in place as folder by the commit, after the files
    // staged before. Its path ending in "/", or "" (see errorString).
    QString stageFolder(const QString &folder);

    // Until the change ends, saves of the XML document of file (the project
    // file, the book file) go into the change instead of to disk; undo is
    // called if the change does not happen, to take the holder back to the
    // file as it is.
    void capture(const QString &file, const std::function<void()> &undo = {});
    // Saves document as file, through the change that captures file or,
    // without one, to disk. False with the reason in error.
    static bool save(const XmlDocument &document, const QString &file, QString *error);

    // Where file's content as the change has it is read: its work file,
    // else file itself.
    QString current(const QString &file);
    // The same through the change that captures file, if any.
    static QString currentOf(const QString &file);

    // Writes the change's journal before the change makes madeFile, a file
    // outside the project (the export's package) that is written before
    // commit: the next open of a project whose run ended before madeFile
    // was written undoes the change, after it finishes it. Nothing is
    // renamed yet. False with the reason in errorString; nothing is staged
    // then.
    bool prepare(const QString &madeFile);
    // Puts every staged file in place, in the order staged. On a failure
    // every file is taken back to what it was and false returned; when even
    // that fails, the journal stays for the next write or open.
    bool commit();
    // Removes every work file (and the made file and journal of a prepared
    // change); no file of the project changes.
    void discard();

    // Why the last stage or commit failed; empty after a parse error.
    QString errorString() const { return m_error; }

private:
    template <typename Content>
    WorkFile::Result stageContent(const QString &file, Content &&content);
    bool writeJournal(const QString &madeFile);
    void undoCaptured();
    void releaseCaptures();
    void unlockAll();

    struct Entry
    {
        QString file;
        QString work; // "" for a removal
    };
    // The entry whose work file holds file's new text, if any.
    Entry *stagedEntry(const QString &file);
    struct Capture
    {
        QString file;
        std::function<void()> undo;
    };

    QString m_projectFile;
    QString m_change;
    // From before its first work file until it is in place or discarded:
    // what it leaves if it ends early is known.
    std::optional<RunRecord::Scope> m_run;
    std::vector<Entry> m_staged;
    std::vector<Capture> m_captured;
    // Written by prepare, for the commit to go on from.
    std::unique_ptr<ChangeJournal> m_journal;
    std::vector<std::unique_ptr<ExclusiveFileLock>> m_locks;
    std::vector<WorkFileLock> m_workLocks;
    std::unique_ptr<ChangeLock> m_changeLock;
    // Why an earlier change found at the start stays unfinished.
    QString m_refusal;
    // A captured save went into the change: its holder differs from disk
    // until the change is committed.
    bool m_captureStaged = false;
    QString m_error;
};
