#include "store/ImageFolder.h"

#include "store/ImagePath.h"

#include <QFileInfo>

ImageFolder::ImageFolder(const QString &projectFolder)
    : m_projectFolder(projectFolder)
    , m_canonicalFolder(QFileInfo(ImagePath::folder(projectFolder)).canonicalFilePath())
{
}

bool ImageFolder::exists(const QString &file)
{
    const auto known = m_exists.constFind(file);
    if (known != m_exists.cend())
        return known.value();
    const QFileInfo info(ImagePath::resolve(m_projectFolder, file));
    // Links that lead outside the image folder do not count.
    const bool found = !info.filePath().isEmpty() && info.isFile()
        && ImagePath::isInside(info.canonicalFilePath(), m_canonicalFolder);
    m_exists.insert(file, found);
    return found;
}
