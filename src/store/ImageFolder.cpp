#include "store/ImageFolder.h"

#include "store/ImagePath.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace {

// Links that lead outside the image folder do not count.
bool plainFileInside(const QString &path, const QString &canonicalFolder)
{
    const QFileInfo info(path);
    return info.isFile() && ImagePath::isInside(info.canonicalFilePath(), canonicalFolder);
}

bool nothingAt(const QString &path)
{
    const QFileInfo info(path);
    return !info.exists() && !info.isSymLink();
}

} // namespace

ImageFolder::ImageFolder(const QString &projectFolder)
    : m_projectFolder(projectFolder)
    , m_absoluteFolder(ImagePath::absoluteFolder(projectFolder))
    , m_imageFolder(ImagePath::folder(projectFolder))
    , m_canonicalFolder(QFileInfo(m_imageFolder).canonicalFilePath())
{
}

ImageFolder::Image ImageFolder::find(QStringView file)
{
    if (const auto known = m_found.constFind(file); known != m_found.cend())
        return known.value();
    const Image image = lookUp(file); // lookUp leaves m_found alone
    m_keys.append(file.toString());
    m_found.insert(QStringView(m_keys.constLast()), image);
    return image;
}

// Most values are a folder part met before ("img\\en\\") and a plain
// name: the part's resolution stands for all of them.
ImageFolder::Image ImageFolder::lookUp(QStringView file)
{
    const qsizetype slash = std::max(file.lastIndexOf(u'/'), file.lastIndexOf(u'\\'));
    const QStringView name = file.sliced(slash + 1);
    if (slash < 0 || name.isEmpty() || name == u"." || name == u"..")
        return lookUpPath(file);
    const FolderPart &part = folderPart(file.first(slash + 1));
    if (!part.inside)
        return lookUpPath(file);
    return inFolder(part.path, name.toString());
}

// One resolution of the value, and one look at its folder, serve both questions.
ImageFolder::Image ImageFolder::lookUpPath(QStringView file)
{
    QString path = ImagePath::resolveIn(m_absoluteFolder, m_imageFolder, file);
    if (path.isEmpty())
        return nothingAt(QDir::cleanPath(m_projectFolder + ImagePath::localPath(file))) ? Image::Absent : Image::Refused;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    path.truncate(slash);
    return inFolder(path, name);
}

ImageFolder::Image ImageFolder::inFolder(const QString &folderPath, const QString &name)
{
    const Listing &folder = listing(folderPath);
    if (there(folder, folderPath, name))
        return Image::There;
    return absent(folder, folderPath, name) ? Image::Absent : Image::Refused;
}

// A plain name adds one step to the part's clean path, and no "/" after the
// image folder's own: the value is inside exactly when that path with a
// "/" is.
const ImageFolder::FolderPart &ImageFolder::folderPart(QStringView part)
{
    if (const auto known = m_parts.constFind(part); known != m_parts.cend())
        return known.value();
    FolderPart resolved;
    const QString local = ImagePath::localPath(part);
    if (!QDir::isAbsolutePath(local)) {
        resolved.path = QDir::cleanPath(m_absoluteFolder + local);
        resolved.inside = ImagePath::isInside(resolved.path + QLatin1Char('/'), m_imageFolder);
    }
    m_keys.append(part.toString());
    return m_parts.insert(QStringView(m_keys.constLast()), resolved).value();
}

QString ImageFolder::joined(const QString &folderPath, const QString &name)
{
    return folderPath + QLatin1Char('/') + name;
}

bool ImageFolder::there(const Listing &folder, const QString &folderPath, const QString &name) const
{
    if (folder.state == Listing::Absent)
        return false;
    if (folder.state == Listing::Unlisted)
        return plainFileInside(joined(folderPath, name), m_canonicalFolder);
    const auto entry = folder.names.constFind(name);
    if (entry == folder.names.cend())
        return false;
    // A link, or what is no plain file, is looked at on its own.
    if (!entry.value())
        return plainFileInside(joined(folderPath, name), m_canonicalFolder);
    return folder.inside;
}

bool ImageFolder::absent(const Listing &folder, const QString &folderPath, const QString &name)
{
    if (folder.state == Listing::Unlisted)
        return nothingAt(joined(folderPath, name));
    return !folder.names.contains(name);
}

const ImageFolder::Listing &ImageFolder::listing(const QString &folder)
{
    const auto known = m_listings.constFind(folder);
    if (known != m_listings.cend())
        return known.value();
    Listing listing;
    const QFileInfo info(folder);
    if (info.isDir()) {
        listing.state = info.isReadable() ? Listing::Listed : Listing::Unlisted;
        listing.canonicalPath = info.canonicalFilePath();
        // What a name of it adds holds no "/": inside as its folder is.
        listing.inside = ImagePath::isInside(listing.canonicalPath + QLatin1Char('/'), m_canonicalFolder);
    }
    if (listing.state == Listing::Listed) {
        // The entry's kind comes with its name: no look at each file.
        QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (entries.hasNext()) {
            entries.next();
            const QFileInfo entry = entries.fileInfo();
            listing.names.insert(entry.fileName(), !entry.isSymLink() && entry.isFile());
        }
    }
    return m_listings.insert(folder, listing).value();
}
