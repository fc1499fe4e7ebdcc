#include "common/ProjectFiles.h"

#include "common/TestSupport.h"

#include <QDir>
#include <QDirIterator>

namespace ProjectFiles {

QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), TestSupport::readAll(path));
    }
    return files;
}

QString utf16Text(const QString &path)
{
    const QByteArray bytes = TestSupport::readAll(path);
    if (!bytes.startsWith("\xff\xfe"))
        return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

QByteArray utf16Bytes(const QString &text)
{
    return QByteArray("\xff\xfe")
        + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
}

} // namespace ProjectFiles
