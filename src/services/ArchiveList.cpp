/*
 * Builds and reads the ";"-joined item lists that a backup or an export packs. ofProject gathers a
 * project's chapter files, its context map when present, the book file, the image folder and the
 * project file. projectFileOf and missingFile check such a list, and files expands it into archive
 * inputs. files keeps the items that exist, takes the deepest folder shared by their parents as
 * the base, and then names each file or empty folder relative to that base, so each name appears
 * once.
 */
#include "services/ArchiveList.h"

#include "store/cProject.h"
#include "store/cStack.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace ArchiveList {
namespace {

const QChar Separator = QLatin1Char(';');

// The folder an item lies in; a folder item's own parent, so its name is kept.
QString parentOf(const QString &item)
{
    // Cleaning after making the path absolute collapses "." and "..", and it also drops a folder
    // item's closing "/". So "/p/img/" gives "/p" rather than "/p/img".
    return QFileInfo(QDir::cleanPath(QFileInfo(item).absoluteFilePath())).absolutePath();
}

// The deepest folder that holds every one of folders.
QString commonFolder(const QStringList &folders)
{
    // Starts from the first folder's steps and cuts them back to the prefix each folder shares.
    // For "/a/b/c" and "/a/b/d" the steps "", "a" and "b" remain, which join as "/a/b". folders
    // must not be empty, as first() requires.
    QStringList common = folders.first().split(QLatin1Char('/'));
    for (const QString &folder : folders) {
        const QStringList steps = folder.split(QLatin1Char('/'));
        qsizetype same = 0;
        while (same < common.size() && same < steps.size() && common.at(same) == steps.at(same))
            ++same;
        common.resize(same);
    }
    const QString joined = common.join(QLatin1Char('/'));
    // Folders that share only the root leave the single empty step, which joins to "", so "/" is
    // returned instead.
    return joined.isEmpty() ? QStringLiteral("/") : joined;
}

bool isEmptyFolder(const QString &path)
{
    // Hidden is in the filter, so a folder that holds only hidden entries still counts as holding
    // something.
    return QFileInfo(path).isDir() && QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// The files below folder, and the folders that hold nothing (with a
// closing "/"), which would otherwise not come back from the archive.
QStringList entriesBelow(const QString &folder)
{
    QStringList found;
    // The item itself may be an empty folder, and the iterator below never returns its starting
    // folder.
    if (isEmptyFolder(folder))
        found << folder + QLatin1Char('/');
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Folders that hold something add no entry, because their files come through the recursive
        // walk.
        if (it.fileInfo().isFile())
            found << path;
        else if (isEmptyFolder(path))
            found << path + QLatin1Char('/');
    }
    // Sorting gives the same entry order whatever order the file system lists entries in.
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

QString ofProject(const cProject &project)
{
    QStringList items;
    cStack chapters;
    project.getChapterFiles(chapters);
    while (chapters.Count() > 0)
        items << chapters.Pop();
    const QString folder = project.GetProjectFolder();
    const QString contextMap = folder + QStringLiteral("helpcontextid.xml");
    if (QFileInfo(contextMap).isFile())
        items << contextMap;
    // The image folder is given with a closing "/", so files and missingFile treat it as a folder.
    // The project file stays last so that projectFileOf finds it.
    items << project.getBookFile() << folder + QStringLiteral("img/") << project.GetProjectFile();
    return items.join(Separator);
}

QString projectFileOf(const QString &list)
{
    const QString last = list.section(Separator, -1);
    // section with -1 takes the text after the last ";". A list whose last item is not a ".vlp"
    // path (letter case not counting) gives "".
    return last.endsWith(QLatin1String(".vlp"), Qt::CaseInsensitive) ? last : QString();
}

QList<ZipInput> files(const QString &list)
{
    QStringList items;
    QStringList folders;
    for (const QString &item : list.split(Separator, Qt::SkipEmptyParts)) {
        const QFileInfo info(item);
        // Items that are neither file nor folder are dropped here and add no parent, so they
        // cannot widen the base.
        if (info.isFile() || info.isDir()) {
            items << item;
            folders << parentOf(item);
        }
    }
    if (items.isEmpty())
        return {};
    const QDir base(commonFolder(folders));
    QList<ZipInput> inputs;
    QSet<QString> named;
    const auto add = [&](const QString &path) {
        const bool folder = path.endsWith(QLatin1Char('/'));
        // cleanPath removes a folder's closing "/", so it is put back after the relative name is
        // formed.
        const QString name = base.relativeFilePath(QDir::cleanPath(QFileInfo(path).absoluteFilePath()))
                             + (folder ? QStringLiteral("/") : QString());
        // named keeps only the first input for each name, so a file listed itself and also reached
        // below a listed folder is added once.
        if (!named.contains(name)) {
            named.insert(name);
            // Folder entries carry no source path.
            inputs << ZipInput{name, folder ? QString() : path};
        }
    };
    for (const QString &item : std::as_const(items)) {
        if (QFileInfo(item).isFile())
            add(item);
        else
            for (const QString &path : entriesBelow(item))
                add(path);
    }
    return inputs;
}

QString missingFile(const QString &list)
{
    for (const QString &item : list.split(Separator, Qt::SkipEmptyParts))
        if (!item.endsWith(QLatin1Char('/')) && !item.endsWith(QLatin1Char('\\')) && !QFileInfo(item).isFile())
            return item;
    return {};
}

} // namespace ArchiveList
