/*
 * Reads a folder into sorted maps from relative path to contents, so tests can compare a project
 * before and after a change. Variants prefix each file's mode and add folder entries. Project
 * files are handled as UTF-16 behind a leading byte order mark, and helpers strip stamp and
 * transid attributes so that two folders can compare equal without them.
 */
#include "common/ProjectFiles.h"

#include "common/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <sys/stat.h>

namespace ProjectFiles {

QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // Hidden files and files in subfolders are included; folders themselves are not.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), TestSupport::readAll(path));
    }
    return files;
}

QStringList workFiles(const QString &folder)
{
    // Only the top level is searched, for file names starting with vellumor.
    return QDir(folder).entryList({QStringLiteral("vellumor*")}, QDir::Files);
}

QMap<QString, QByteArray> snapshotWithModes(const QString &folder)
{
    QMap<QString, QByteArray> files = snapshot(folder);
    for (auto file = files.begin(); file != files.end(); ++file) {
        struct stat info;
        ::stat(QFile::encodeName(folder + QLatin1Char('/') + file.key()).constData(), &info);
        // The permission bits come first, in octal: st_mode 0100644 puts "644 " before the
        // contents.
        file.value().prepend(QByteArray::number(info.st_mode & 07777, 8) + ' ');
    }
    return files;
}

QMap<QString, QByteArray> snapshotWithFolders(const QString &folder)
{
    QMap<QString, QByteArray> found = snapshotWithModes(folder);
    QDirIterator folders(folder, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // Folders appear as keys ending in / with empty contents, so an empty folder still shows up.
    while (folders.hasNext())
        found.insert(QDir(folder).relativeFilePath(folders.next()) + QLatin1Char('/'), {});
    return found;
}

QMap<QString, unsigned> modes(const QString &folder)
{
    QMap<QString, unsigned> found;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        struct stat info;
        // lstat reports a link itself, not its target, and any entry lstat fails on is left out.
        if (::lstat(QFile::encodeName(path).constData(), &info) == 0)
            found.insert(QDir(folder).relativeFilePath(path) + (S_ISDIR(info.st_mode) ? QStringLiteral("/") : QString()),
                         info.st_mode & 07777);
    }
    return found;
}

QMap<QString, QByteArray> snapshotWithoutStamps(const QString &folder)
{
    static const QRegularExpression stamp(QStringLiteral(" stamp=\"[^\"]*\""));
    QMap<QString, QByteArray> files = snapshotWithFolders(folder);
    for (QByteArray &bytes : files) {
        // For a folder entry the value is empty, so indexOf gives -1 and mode 0, the text is empty
        // and the entry is kept as is; contents without the mark are also left alone.
        const qsizetype mode = bytes.indexOf(' ') + 1;
        const QString text = utf16Decoded(bytes.mid(mode));
        if (!text.isEmpty())
            bytes = bytes.left(mode) + utf16Bytes(QString(text).replace(stamp, QString()));
    }
    return files;
}

bool removeTransIds(const QString &projectFolder)
{
    static const QRegularExpression transId(QStringLiteral(" transid=\"[0-9]+trans\""));
    const QDir folder(projectFolder);
    for (const QString &name : folder.entryList({QStringLiteral("chapter*.xml")}, QDir::Files)) {
        const QString file = folder.filePath(name);
        // Stops at the first chapter file that cannot be written back, so later files stay
        // unchanged.
        if (!TestSupport::writeAll(file, utf16Bytes(utf16Text(file).remove(transId))))
            return false;
    }
    return true;
}

QString utf16Text(const QString &path)
{
    return utf16Decoded(TestSupport::readAll(path));
}

QString utf16Decoded(const QByteArray &bytes)
{
    // Bytes without the two-byte mark decode as empty; an odd byte count drops the last byte, so 7
    // bytes give 2 characters.
    if (!bytes.startsWith("\xff\xfe"))
        return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

QByteArray utf16Bytes(const QString &text)
{
    // The mark goes first, then the string's code units exactly as they lie in memory.
    return QByteArray("\xff\xfe")
        + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
}

QString NewProjectDocType()
{
    // A fixed XML declaration and internal DTD for a project root element, returned as one string.
    return QStringLiteral(
        "<?xml version=\"1.0\"?><!DOCTYPE project [<!ELEMENT project (version, files, languages,topicid,subchapterid,chapterid,anchorid,lock?)>"
        "<!ELEMENT version (#PCDATA)><!ELEMENT files (book, chapter*)><!ELEMENT book (#PCDATA)><!ELEMENT chapter (title, id, file)>"
        "<!ELEMENT title (#PCDATA)><!ELEMENT id (#PCDATA)><!ELEMENT file (#PCDATA)><!ELEMENT languages (main, language*)>"
        "<!ELEMENT main (name, abrev)><!ELEMENT name (#PCDATA)><!ELEMENT abrev (#PCDATA)><!ELEMENT language (name, abrev)>"
        "<!ELEMENT topicid (#PCDATA)><!ELEMENT subchapterid (#PCDATA)><!ELEMENT chapterid (#PCDATA)><!ELEMENT anchorid (#PCDATA)>"
        "<!ELEMENT lock (id, stamp, description)><!ELEMENT stamp (#PCDATA)><!ELEMENT description (#PCDATA)>]>");
}

QString NewBookDocType()
{
    return QStringLiteral(
        "<?xml version=\"1.0\"?><!DOCTYPE book [<!ELEMENT book (title*,author,version,date,time)><!ELEMENT title (#PCDATA)>"
        "<!ELEMENT author (#PCDATA)><!ELEMENT version (#PCDATA)><!ELEMENT date (#PCDATA)><!ELEMENT time (#PCDATA)>"
        "<!ATTLIST title lang CDATA #REQUIRED>]>");
}

} // namespace ProjectFiles
