/*
 * Turns a project file into its fixed paths and checks relative paths that project files name.
 * resolve accepts only plain relative steps under the project file's folder. It finds the deepest
 * of the project's own folders that the path passes through and takes that folder's real location
 * as the root. Below that root, each step that exists is checked with lstat, and any symbolic link
 * must lead somewhere and stay inside the root. relative and contains use resolve, so an absolute
 * path counts as inside only when its rest passes the same test.
 */
#include "store/ProjectPath.h"

#include "platform/fs/FolderListing.h"
#include "store/cProject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace {

const QString Images = QStringLiteral("img");

// Plain steps, "/" between them.
bool plainSteps(const QString &path)
{
    if (path.isEmpty() || QDir::isAbsolutePath(path) || path.contains(QChar()) || path.contains(QLatin1Char('\\')))
        return false;
    const QStringList steps = path.split(QLatin1Char('/'));
    for (const QString &step : steps)
        if (step.isEmpty() || step == QLatin1String(".") || step == QLatin1String(".."))
            return false;
    return true;
}

// Where path leads, links followed all the way; "" when it leads nowhere.
QString realPath(const QString &path)
{
    // realpath writes into a caller buffer of PATH_MAX bytes; a null return (missing target, loop,
    // error) gives "".
    char real[PATH_MAX];
    return ::realpath(QFile::encodeName(path).constData(), real) ? QFile::decodeName(real) : QString();
}

bool isLink(const QString &path)
{
    struct stat entry;
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0 && S_ISLNK(entry.st_mode);
}

bool within(const QString &path, const QString &folder)
{
    // The "/" case avoids testing against "//"; a bare prefix such as "/a/bc" for folder "/a/b" is
    // not within.
    return path == folder || path.startsWith(folder == QLatin1String("/") ? folder : folder + QLatin1Char('/'));
}

} // namespace

ProjectPath::ProjectPath(const QString &projectFile)
    : m_projectFile(QDir::cleanPath(QFileInfo(projectFile).absoluteFilePath()))
    , m_folder(QFileInfo(m_projectFile).absolutePath())
    , m_projectFolder(QDir::cleanPath(cProject::ProjectFolderOf(m_projectFile)))
{
}

QString ProjectPath::besideProjectFile(const QString &kind) const
{
    // For "/p/Book.proj" and "lock" this gives "/p/.Book.proj.lock".
    return m_folder + QStringLiteral("/.") + QFileInfo(m_projectFile).fileName() + QLatin1Char('.') + kind;
}

QStringList ProjectPath::workFolders() const
{
    const QString images = m_projectFolder + QLatin1Char('/') + Images;
    QStringList folders{m_folder, m_projectFolder, images};
    // Only language folders present at the time of the call are listed; a missing image folder
    // adds none.
    for (const QFileInfo &language : folderListing().entries(images))
        if (language.isDir())
            folders << language.absoluteFilePath();
    return folders;
}

QString ProjectPath::resolve(const QString &relative, QString *refusal) const
{
    const auto refused = [&](const QString &why) {
        if (refusal)
            *refusal = why;
        return QString();
    };
    if (!plainSteps(relative))
        return refused(QStringLiteral("it is no plain path inside the project's folder %1").arg(m_folder));
    const QStringList steps = relative.split(QLatin1Char('/'));
    // The deepest of the project's own folders on the way: the project
    // folder, its image folder, a language's; each may lead anywhere.
    qsizetype own = 0;
    // For a project folder named Book, "Book/img/en/a.png" gives own 3, "Book/img" gives 2,
    // "Book/x" gives 1, and a path outside Book gives 0.
    if (steps.first() == QFileInfo(m_projectFolder).fileName())
        own = steps.size() > 1 && steps.at(1) == Images ? std::min<qsizetype>(steps.size(), 3) : 1;
    // With own 0 the joined path ends in "/", which realPath resolves to the project file's folder
    // itself.
    const QString ownFolder = QStringList{m_folder, steps.mid(0, own).join(QLatin1Char('/'))}.join(QLatin1Char('/'));
    const QString absolute = QDir::cleanPath(m_folder + QLatin1Char('/') + relative);
    const QString root = realPath(ownFolder);
    if (root.isEmpty())
        // A folder of the project that is not there holds nothing; a link to nowhere leads nowhere.
        return isLink(ownFolder) ? refused(QStringLiteral("\"%1\" is a symbolic link that leads nowhere").arg(ownFolder)) : absolute;
    // Below it, every link stays inside it.
    QString reached = root;
    for (qsizetype step = own; step < steps.size(); ++step) {
        const QString next = reached + QLatin1Char('/') + steps.at(step);
        struct stat entry;
        // A step that does not exist ends the walk: nothing below it can be a link, so the path is
        // accepted.
        if (::lstat(QFile::encodeName(next).constData(), &entry) != 0)
            break;
        if (!S_ISLNK(entry.st_mode)) {
            reached = next;
            continue;
        }
        const QString shown = steps.mid(0, step + 1).join(QLatin1Char('/'));
        const QString target = realPath(next);
        if (target.isEmpty())
            return refused(QStringLiteral("\"%1\" is a symbolic link that leads nowhere").arg(shown));
        if (!within(target, root))
            return refused(QStringLiteral("\"%1\" is a symbolic link that leads out of the project, to %2").arg(shown, target));
        // Later steps are looked up under the link's real target, so a second link is judged where
        // the first one leads.
        reached = target;
    }
    return absolute;
}

bool ProjectPath::contains(const QString &absolute) const
{
    return !relative(absolute).isEmpty();
}

QString ProjectPath::relative(const QString &absolute) const
{
    // The folder itself is not inside, since no relative step names it.
    if (!QDir::isAbsolutePath(absolute) || absolute == m_folder || !within(absolute, m_folder))
        return {};
    const QString rest = absolute.mid(m_folder == QLatin1String("/") ? 1 : m_folder.size() + 1);
    // The rest must also pass resolve, so a path reached through a link leading outside the
    // project gives "".
    return resolve(rest).isEmpty() ? QString() : rest;
}
