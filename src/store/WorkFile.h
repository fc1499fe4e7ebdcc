#pragma once

#include <QByteArrayView>
#include <QString>
#include <initializer_list>
#include <memory>

class SingleFileWrite;
class cSAXBookHandler;
class cSAXChapterFilter;
class Utf16Writer;
class WorkFileLock;

// The protocol of every streamed rewrite of a chapter or book file: the new
// text goes into the work file, and the work file takes the file's place in
// one rename, only when the parse succeeded and the filter found what it
// was asked to change. Otherwise the file stays byte for byte as it was and
// the work file is removed; an old work file is overwritten.
class WorkFile
{
public:
    enum Result {
        Replaced, // the file holds the rewritten text
        Staged,   // the work file holds it, complete; the file is unchanged (stage)
        NotFound, // the element, identifier or title to change is not in the file
        Failed,   // a parse error (already shown to the user) or a write error
        Outdated, // the element changed in the file since it was read: merge again
    };

    explicit WorkFile(const QString &path);
    // A work file of this write's own: a name no file has yet, in the folder
    // of the file to rewrite (so the rename stays on one file system), held
    // (WorkFileLock) until it has taken the file's place or is removed.
    static WorkFile freshBeside(const QString &file);
    // The same for a file of the project of projectFile, whose rewrites
    // of a chapter file (here and StoredTopic's) run as a SingleFileWrite of
    // the project.
    static WorkFile ofProject(const QString &projectFile, const QString &file);

    // The project whose file the work file is for; "" when none.
    QString projectFile() const { return m_projectFile; }

    QString path() const { return m_path; }
    // The file messages name in the work file's place, the one the user
    // knows: the file it is to replace. Unless one is set, the first
    // rewrite sets the file it reads.
    void showAs(const QString &file) { m_shown = file; }

    // Streams file through filter into the work file, holding the file's
    // SingleFileWrite from the read to the rename.
    Result rewrite(const QString &file, cSAXChapterFilter &filter);
    // Parses the book file with handler (chapter entities unexpanded) and
    // writes its text, followed by CR LF, through the work file.
    Result rewrite(const QString &bookFile, cSAXBookHandler &handler);

    // The first half of a rewrite: the work file is left complete and closed
    // for commitTo, and file is not touched. Any other result than Staged
    // has removed the work file.
    Result stage(const QString &file, cSAXChapterFilter &filter);
    // The same for the book file's chapter entities.
    Result stage(const QString &bookFile, cSAXBookHandler &handler);
    // The same for a file written whole from text, or from pieces of text
    // one after the other: Staged or Failed.
    Result stage(QStringView text) { return stage({text}); }
    Result stage(std::initializer_list<QStringView> pieces);
    // The second half: renames the staged work file over file; false, with
    // the work file removed, when that failed.
    bool commitTo(const QString &file);
    // True, with the work file removed and the reason as errorString, when
    // write, held for this work file's rewrite, may not go on.
    bool refusedBy(const SingleFileWrite &write);
    // Both halves for a caller that holds the file's SingleFileWrite:
    // commitTo when staged is Staged (Replaced, or Failed), else staged.
    Result commit(Result staged, const QString &file);
    // Whether the staged work file reads back as the pieces, one after the
    // other, its bytes then in readBack when given; otherwise it is removed
    // and errorString says so.
    bool holds(std::initializer_list<QByteArrayView> pieces, QByteArray *readBack = nullptr);
    // Removes the work file.
    void remove();

    // Why the last rewrite failed to write; empty after a parse error.
    QString errorString() const { return m_error; }

private:
    // Opens the work file for output; false, with the reason, when it cannot be.
    bool open(Utf16Writer &output);
    Result settle(bool parsed, bool changed, Utf16Writer &output);
    // Lets go of the hold of a fresh work file, for every copy of this object.
    void release();

    QString m_path;
    QString m_projectFile;
    QString m_shown;
    QString m_error;
    QString m_refused; // why no work file could be made, for every write
    std::shared_ptr<WorkFileLock> m_hold; // of a fresh work file
};
