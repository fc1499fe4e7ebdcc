#pragma once

#include <QHash>
#include <QString>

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

    // ImagePath::exists, remembered per value.
    bool exists(const QString &file);
    // Nothing at all, not even a link, is where file points: from the
    // folder's listing where there is one.
    bool absent(const QString &file);

private:
    // One folder of images as it was when first looked into.
    struct Listing
    {
        enum State { Absent, Listed, Unlisted }; // Unlisted: its names can not be read
        State state = Absent;
        QString canonicalPath;
        QHash<QString, bool> names; // each entry: whether it is a plain file (no link)
    };

    bool lookUp(const QString &path);
    const Listing &listing(const QString &folder);

    QString m_projectFolder;
    QString m_imageFolder;
    QString m_canonicalFolder;
    QHash<QString, bool> m_exists;
    QHash<QString, Listing> m_listings;
};
