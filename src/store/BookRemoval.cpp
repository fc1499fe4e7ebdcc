/*
 * Stages a book's deletion as one StagedRewrite. The project is loaded and joined to the change,
 * and the deletion is refused while it has chapters or other programs hold it. Otherwise the book
 * file, the emptied image folders, the project folder and the project file are staged, and commit
 * applies them together. Each returned string is a message for the user, and an empty one means
 * the book is gone or the load failed.
 */
#include "store/BookRemoval.h"

#include "platform/dialogs/MessageText.h"
#include "store/ProjectLock.h"
#include "store/StagedRewrite.h"
#include "store/cProject.h"
#include "store/cStack.h"

#include <QDir>
#include <QFileInfo>

namespace BookRemoval {

namespace {

// What a folder holds, hidden entries too.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool isPlain(const QFileInfo &entry)
{
    // Symbolic links and special files are not plain, so they are never removed and never block a
    // listing check by being followed.
    return !entry.isSymLink() && (entry.isDir() || entry.isFile());
}

// Stages the removal of the folders Insert Book made in projectFolder, each
// only while it holds nothing but what goes with it.
void removeMadeFolders(StagedRewrite &change, const QString &projectFolder, const QStringList &going,
                       const QStringList &languages)
{
    const QString images = projectFolder + QStringLiteral("img");
    // Language folders are struck from this list as their removal is staged. An empty list then
    // means img holds nothing that stays.
    QStringList imagesLeft = entriesOf(images);
    for (const QString &language : languages) {
        const QFileInfo folder(images + QLatin1Char('/') + language);
        if (cProject::IsSinglePathComponent(language) && isPlain(folder) && folder.isDir()
            && entriesOf(folder.filePath()).isEmpty()) {
            change.remove(folder.filePath());
            imagesLeft.removeOne(language);
        }
    }
    // For example, if the project folder holds only the book file and an img folder that is staged
    // to go, nothing is left and the folder itself goes.
    QStringList left = entriesOf(projectFolder);
    for (const QString &name : going)
        left.removeOne(name);
    if (isPlain(QFileInfo(images)) && QFileInfo(images).isDir() && imagesLeft.isEmpty()) {
        change.remove(images);
        left.removeOne(QStringLiteral("img"));
    }
    if (left.isEmpty())
        change.remove(QDir::cleanPath(projectFolder));
}

} // namespace

QString heldElsewhere(const QString &projectFile)
{
    const ProjectLock::Holders holders = ProjectLock::holdersOf(projectFile);
    // Holders not yet judged count as others, so an uncertain holder also keeps the book.
    const QList<ProjectLock::Holder> others = holders.others() + holders.unjudged;
    if (others.isEmpty())
        return {};
    return QStringLiteral("The book can not be deleted: another program uses the project.\r\n\r\n")
           + ProjectLock::named(others);
}

QString remove(const QString &projectFile)
{
    cProject project;
    if (!project.Load(projectFile))
        return {};
    StagedRewrite change(projectFile, QStringLiteral("Deleting the book"));
    // Joining comes before the checks below, so they read the project under the change's lock.
    project.JoinChange(change);
    cStack chapters;
    project.getChapterFiles(chapters);
    if (chapters.Count() > 0)
        return QStringLiteral("Book is not empty and may be not deleted!");
    if (const QString held = heldElsewhere(projectFile); !held.isEmpty())
        return held;
    const QString projectFolder = project.GetProjectFolder();
    const QFileInfo book(project.getBookFile());
    QStringList going;
    // The book file goes only when it is a plain file in the project folder itself.
    if (isPlain(book) && book.isFile() && book.absolutePath() == QFileInfo(projectFolder).absolutePath()) {
        change.remove(book.filePath());
        going << book.fileName();
    }
    cStack languages;
    project.getLanguages(languages);
    removeMadeFolders(change, projectFolder, going, languages.popOrder());
    change.remove(projectFile);
    // commit applies every staged removal, and on failure its errorString gives the reason shown
    // to the user.
    if (change.commit())
        return {};
    return MessageText::withReason(QStringLiteral("The book can not be deleted."), change.errorString());
}

} // namespace BookRemoval
