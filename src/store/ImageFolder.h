#pragma once

#include <QHash>
#include <QString>

// The image folder of one project, for a run that looks up many images
// (the verifier): the folder is resolved once, and each distinct stored
// "file" value once, whatever the number of its uses.
class ImageFolder
{
public:
    // projectFolder ends in "/".
    explicit ImageFolder(const QString &projectFolder = {});

    // ImagePath::exists, remembered per value.
    bool exists(const QString &file);

private:
    QString m_projectFolder;
    QString m_canonicalFolder;
    QHash<QString, bool> m_exists;
};
