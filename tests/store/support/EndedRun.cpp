/*
 * Runs, as the given user in a second process of the test program, the steps that create a project
 * write's work files and locks, then kills that process while it holds them. It then reports the
 * new entries left beside and below the project file. The parent lists the entries first, starts
 * the child and waits until the child signals ready, then lets it go on to its kill and collects
 * its answer. Last it lists the entries again, drops those seen before and the two project lock
 * files, and sorts the rest.
 */
#include "support/EndedRun.h"

#include "platform/fs/FileReplace.h"
#include "platform/fs/WorkFileLock.h"
#include "store/ImagePath.h"
#include "store/ProjectLock.h"
#include "store/RunRecord.h"
#include "store/WorkFile.h"
#include "store/cProject.h"
#include "support/SecondProcess.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <vector>

namespace {

// Every file and folder beside and below the project file, through the
// folders linked there too.
QStringList entriesBeside(const QString &projectFile)
{
    QStringList found;
    // Hidden and system entries are listed too, and linked folders are followed.
    QDirIterator entries(QFileInfo(projectFile).absolutePath(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (entries.hasNext())
        found << entries.next();
    return found;
}

// Some bytes in it, as a write cut short leaves them.
void partlyWritten(const QString &path)
{
    QFile file(path);
    // Opening WriteOnly truncates the file; if it cannot be opened it is left as it is.
    if (file.open(QIODevice::WriteOnly))
        file.write("partial");
}

} // namespace

namespace EndedRun {

QStringList leave(const QString &projectFile, int kinds, const QString &program, const ChildAsUser::User &user)
{
    const QStringList before = entriesBeside(projectFile);
    const QString folder = cProject::ProjectFolderOf(projectFile);
    SecondProcess run(
        [&](const SecondProcess::Ready &ready) {
            // When a program name is given, the project lock is taken first; if it cannot be
            // taken, the child answers "not taken" and makes nothing.
            if (!program.isEmpty() && !ProjectLock::take(projectFile, program))
                return QByteArray("not taken");
            // The run record scope is made before any work file, so the record comes first.
            const RunRecord::Scope record{ProjectPath(projectFile)};
            std::vector<WorkFileLock> held;
            const auto beside = [&](const QString &target) {
                // Each lock goes into held, so none is released before the kill.
                held.push_back(FileReplace::reserveBeside(target, projectFile, 0200, nullptr));
                partlyWritten(held.back().path());
            };
            if (kinds & Rewrite)
                beside(folder + QStringLiteral("chapter1.xml"));
            if (kinds & ProjectFileWork)
                beside(projectFile);
            // A fresh work file is always created and is removed again unless FreshWork is asked
            // for.
            WorkFile fresh = WorkFile::freshBeside(folder + QStringLiteral("chapter1.xml"));
            if (kinds & FreshWork)
                partlyWritten(fresh.path());
            else
                fresh.remove();
            if (kinds & Pictures)
                for (const QFileInfo &language : QDir(folder + QStringLiteral("img")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
                    held.push_back(WorkFileLock::make(language.absoluteFilePath() + QLatin1Char('/') + ImagePath::importWorkTemplate()));
            if (kinds & StagedFolder) {
                const QString staged = FileReplace::freeNameBeside(folder + QStringLiteral("img/fr"));
                if (QDir().mkpath(staged))
                    held.emplace_back(staged);
            }
            // SIGKILL runs no destructors, so the locks, the record scope and the work file stay
            // as made.
            ready();
            // Killed here, holding all it made.
            ::raise(SIGKILL);
            // Reached only if the kill did not happen.
            return QByteArray("not killed");
        },
        user);
    run.start();
    run.waitReady();
    run.letGo();
    run.answer();
    QStringList left = entriesBeside(projectFile);
    left.removeIf([&](const QString &path) { return before.contains(path); });
    // The live file is the records' own, and the lock file the holders'.
    left.removeIf([&](const QString &path) {
        return path == ProjectLock::livePathFor(projectFile) || path == ProjectLock::pathFor(projectFile);
    });
    left.sort();
    return left;
}

} // namespace EndedRun
