#include "store/NewProject.h"

#include "platform/fs/FileAttributes.h"
#include "platform/fs/FileReplace.h"
#include "platform/fs/FolderWriteLock.h"
#include "store/ChangeJournal.h"
#include "store/StagedRewrite.h"
#include "store/StoreError.h"
#include "store/cBook.h"
#include "store/cProject.h"
#include "store/cStack.h"
#include "store/mTemplates.h"

#include <QDir>
#include <QFileInfo>

namespace NewProject {

namespace {

void makeFolder(const QString &folder)
{
    if (!QDir().mkdir(folder))
        throw StoreError(StoreError::FileError, QStringLiteral("Folder \"") + folder + QStringLiteral("\" can not be created!"));
}

void check(bool done, const StagedRewrite &change)
{
    if (!done)
        throw StoreError(StoreError::FileError, change.errorString());
}

} // namespace

void write(const cBook &book)
{
    // Both texts are made (and their names checked) before anything is written.
    const QString bookText = mTemplates::NewBookText(book);
    const QString projectText = mTemplates::NewProjectText(book);
    const QString projectFile = book.ProjectFile();
    // Held for the whole run: another creation in the folder sweeps nothing
    // of this one away, and this one sweeps only while no other runs.
    const FolderWriteLock creating(projectFile);
    if (creating.held())
        ChangeJournal::removeUnfinishedCreations(QFileInfo(projectFile).absolutePath());
    StagedRewrite change(projectFile, QStringLiteral("Creating the project \"%1\"").arg(book.Title()));
    check(change.stage(projectFile, projectText + QStringLiteral("\r\n")) == WorkFile::Staged, change);
    const QString folder = change.stageFolder(QDir::cleanPath(cProject::ProjectFolderOf(projectFile)));
    check(!folder.isEmpty(), change);
    makeFolder(folder + QStringLiteral("img"));
    for (const QString &language : QStringList{book.MainLangAbbrev()} + book.LangAbrevs()->popOrder())
        makeFolder(folder + QStringLiteral("img/") + language);
    const QString bookFile = book.BookFile().replace(QLatin1Char(' '), QLatin1Char('_')).toLower();
    mTemplates::WriteNewFile(folder + bookFile, bookText);
    // The project's files are made as its folder is, which the user's umask made.
    for (const QString &file : {change.current(projectFile), folder + bookFile})
        FileReplace::shareMode(file, folder, FileAttributes::writeBits(folder));
    check(change.commit(), change);
}

} // namespace NewProject
