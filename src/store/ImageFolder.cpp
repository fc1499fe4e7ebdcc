#include "store/ImageFolder.h"

#include "store/ImagePath.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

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

ImageFolder::Image ImageFolder::find(const QString &file)
{
    // One hashing of the value whether it is known or not.
    std::optional<Image> &known = m_found[file];
    if (!known)
        known = lookUp(file); // lookUp leaves m_found alone
    return *known;
}

// One resolution of the value, and one look at its folder, serve both questions.
ImageFolder::Image ImageFolder::lookUp(const QString &file)
{
    const QString path = ImagePath::resolveIn(m_absoluteFolder, m_imageFolder, file);
    if (path.isEmpty())
        return nothingAt(QDir::cleanPath(m_projectFolder + ImagePath::localPath(file))) ? Image::Absent : Image::Refused;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const Listing &folder = listing(path.left(slash));
    if (there(folder, path, slash))
        return Image::There;
    return absent(folder, path, slash) ? Image::Absent : Image::Refused;
}

bool ImageFolder::there(const Listing &folder, const QString &path, qsizetype slash) const
{
    if (folder.state == Listing::Absent)
        return false;
    if (folder.state == Listing::Unlisted)
        return plainFileInside(path, m_canonicalFolder);
    const QString name = path.mid(slash + 1);
    const auto entry = folder.names.constFind(name);
    if (entry == folder.names.cend())
        return false;
    // A link, or what is no plain file, is looked at on its own.
    if (!entry.value())
        return plainFileInside(path, m_canonicalFolder);
    return ImagePath::isInside(folder.canonicalPath + QLatin1Char('/') + name, m_canonicalFolder);
}

bool ImageFolder::absent(const Listing &folder, const QString &path, qsizetype slash)
{
    if (folder.state == Listing::Unlisted)
        return nothingAt(path);
    return !folder.names.contains(path.mid(slash + 1));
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
