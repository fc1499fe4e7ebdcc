#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Free procedures both programs share.
namespace mCommon {

// The language the program shows and edits: the open project's main
// language, "" while no project is open.
extern QString CurrentLanguage;

// More than this many bytes must be free before a project file is written.
constexpr qint64 FreeSpaceThreshold = 1048576;

// A private per-user temporary folder (mode 0700), ending in "/".
QString GetTempDir();
// Runs program (no window, no shell) and returns when it has ended, keeping
// the event loop running; the exit code is not looked at.
void WaitForProcess(const QString &program, const QStringList &arguments, const QString &workingFolder = {});
// "&", "<", ">" escaped, in this order; quotes stay as they are.
QString EscapeXml(const QString &text);
// url without a leading "file://" followed by baseFolder.
QString StripFileUrl(const QString &url, const QString &baseFolder);
// The program's help file, set at start-up, and whether the settings ask
// for it rather than the framed copy beside it. ShowHelp opens the page of
// the context number in the help window, the contents for 0 (HtmlHelp).
void SetHelpFile(const QString &path);
QString HelpFile();
void PreferCompiledHelp(bool preferred);
void ShowHelp(quintptr windowHandle, qint32 contextId = 0);
// Paths have no short form here: the path itself. A path whose folder does
// not exist raises StoreError, as a tool's output path would fail.
QString GetShortPath(const QString &path);
// False, after telling the user, when text holds "&", "<" or ">".
bool CheckMarkupChars(const QString &text, const QString &label);
// A title of nothing but blanks is no title: it would show as nothing in
// the tree, the contents, the index and the help's window.
bool IsEmptyTitle(const QString &title);
// The second "\"-separated part of a book-tree path: the top-level chapter
// title. A path without "\" raises StoreError::SubscriptOutOfRange.
// A title holding "\" defeats the split: callers that hold the node ask
// cTreeView::ChapterID(node) (store/tree) for the chapter's identifier.
QString GetPathPart2(const QString &path);
// True when more than FreeSpaceThreshold bytes are free on the file system
// holding path; a path that cannot be queried counts as full.
bool HasFreeSpace(const QString &path);
// "There is not enough free space on the drive (<mount point>)! Can not continue!"
QString FreeSpaceMessage(const QString &path);
// The HTML Help compiler: chmcmd found on PATH, or "".
QString FindHelpCompiler();
// The TrueType file fontconfig gives for a face named as the Windows fonts
// keys name it ("Arial Bold Italic (TrueType)"): that family, or its
// metric-compatible Liberation family, in that style; "" when there is none
// (fontconfig's fallback to another family or style is not taken).
QString FindFontFile(const QString &faceName);
// The first of fontconfig's font folders that holds anything, ending in "/";
// "" when there is none.
QString GetFontsFolder();
// The checks before a project file is opened: a missing file is refused, and
// a file marked in use, or listed in its lock by another program that may
// still run, opens only when the user says it is free; then a
// change that an earlier run left incomplete is recovered. False: leave the
// project closed.
bool MayOpenProject(const QString &path);
// Marks the project of path in use by program (ProjectLock::take) and
// releases it again (ProjectLock::release); a mark this user may not set or
// clear is told. False, after its message, when this program cannot add
// itself to the lock: the project is not to be opened.
bool TakeProject(const QString &path, const QString &program);
void ReleaseProject(const QString &path);
// Finishes or rolls back a change cut short in the project of path that
// nobody works on any more (ChangeJournal::recover), whoever else holds the
// project, and tells the user which, and what the change was, then removes
// the work files of runs that ended early; false, after a message, when
// the change could be neither finished nor rolled back, or when it was the
// deletion of the project, now finished.
bool RecoverInterruptedChange(const QString &path);
// The project a program's command line names: its one argument, made absolute
// against the folder the program started in (pages, captions and the recent
// list need the full path); empty for none or several arguments.
QString CommandLineProject(const QStringList &commandLine);
// The current date in the system's short form.
QString CurrentDate();
// The current time in the system's form, with seconds.
QString CurrentTime();
// The current date, a blank and the current time.
QString CurrentStamp();

} // namespace mCommon
