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

ImageFolder::Image ImageFolder::find(QStringView file)
{
    if (const auto known = m_found.constFind(file); known != m_found.cend())
        return known.value();
    const Image image = lookUp(file); // lookUp leaves m_found alone
    m_values.append(file.toString());
    m_found.insert(QStringView(m_values.constLast()), image);
    return image;
}

// One resolution of the value, and one look at its folder, serve both questions.
ImageFolder::Image ImageFolder::lookUp(QStringView file)
{
    QString path = ImagePath::resolveIn(m_absoluteFolder, m_imageFolder, file);
    if (path.isEmpty())
        return nothingAt(QDir::cleanPath(m_projectFolder + ImagePath::localPath(file))) ? Image::Absent : Image::Refused;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    path.truncate(slash); // now the folder's path, kept as the listing's key
    const Listing &folder = listing(path);
    if (there(folder, path, name))
        return Image::There;
    return absent(folder, path, name) ? Image::Absent : Image::Refused;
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
