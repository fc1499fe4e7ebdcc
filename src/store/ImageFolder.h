#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

// The image folder of one project, for a run that looks up many images
// (the verifier): the folder is resolved once, each distinct stored "file"
// value looked up once whatever the number of its uses, and each folder of
// images listed once instead of a look at every image: a book names
// thousands, most in a few folders, many of them missing.
class ImageFolder
{
public:
    // projectFolder ends in "/".
    explicit ImageFolder(const QString &projectFolder = {});

    // What is where a stored "file" value points.
    enum class Image {
        There,   // a plain file inside the image folder (ImagePath::exists)
        Refused, // something that does not count: a folder, a link leading out, a path outside
        Absent,  // nothing at all, not even a link
    };

    // What is where file points, remembered per value; from the folder's
    // listing where there is one.
    Image find(QStringView file);
    bool exists(QStringView file) { return find(file) == Image::There; }

private:
    // One folder of images as it was when first looked into.
    struct Listing
    {
        enum State { Absent, Listed, Unlisted }; // Unlisted: its names can not be read
        State state = Absent;
        QString canonicalPath;
        // Whether the folder's plain files are inside the image folder
        // (it is the image folder or lies inside it, links resolved).
        bool inside = false;
        QHash<QString, bool> names; // each entry: whether it is a plain file (no link)
    };

    // Where the values of one folder part lead: the part's path, clean, and
    // whether the names in it are inside the image folder.
    struct FolderPart
    {
        QString path;
        bool inside = false;
    };

    Image lookUp(QStringView file);
    // The value resolved whole.
    Image lookUpPath(QStringView file);
    Image inFolder(const QString &folderPath, const QString &name);
    const FolderPart &folderPart(QStringView part);
    // Of the file name in the folder at folderPath (resolved), in its listing.
    bool there(const Listing &folder, const QString &folderPath, const QString &name) const;
    static bool absent(const Listing &folder, const QString &folderPath, const QString &name);
    static QString joined(const QString &folderPath, const QString &name);
    const Listing &listing(const QString &folder);

    QString m_projectFolder;
    QString m_absoluteFolder; // the project folder, absolute, ending in "/"
    QString m_imageFolder;
    QString m_canonicalFolder;
    // Keyed by views of the strings kept in m_keys: a value met again is
    // found in the parser's buffer as it stands.
    QHash<QStringView, Image> m_found;
    QHash<QStringView, FolderPart> m_parts; // by the value up to its last separator
    QStringList m_keys;
    QHash<QString, Listing> m_listings;
};
