/*
 * Classifies a picture as Usable, Missing or Refused before an output shows it, and supplies the
 * text for a refusal. ofTopic joins a reference to the project folder and then requires the
 * cleaned path to lie under the image folder as a regular file that is not a link. ofCover accepts
 * any existing file whose suffix names a picture type.
 */
#include "output/PictureFile.h"

#include "output/OutputFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// A link whose target is gone still counts as present, because exists() follows links; such a link
// is then Refused rather than Missing.
bool present(const QFileInfo &info)
{
    return info.exists() || info.isSymLink();
}

// The cover's types, as the cover's browse dialog offers them.
bool isPictureType(const QFileInfo &file)
{
    static const QStringList types{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
                                   QStringLiteral("png"), QStringLiteral("bmp"),  QStringLiteral("tif"),
                                   QStringLiteral("tiff")};
    return types.contains(file.suffix().toLower());
}

} // namespace

namespace PictureFile {

Verdict ofTopic(const QString &reference, const QString &projectFolder, const QString &imagesFolder, QString *source)
{
    // Backslashes become slashes before cleanPath, so "img\en\..\..\x.png" folds like
    // "img/en/../../x.png", lands outside the image folder and is Refused. source is filled even
    // when the answer is Refused.
    const QString relative = QString(reference).replace(QLatin1Char('\\'), QLatin1Char('/'));
    *source = QDir::cleanPath(projectFolder + relative);
    const QFileInfo info(*source);
    if (QDir::isAbsolutePath(relative))
        return Refused;
    if (!present(info))
        return Missing;
    // The appended "/" keeps a sibling folder such as "img/en2/a.png" from passing as inside
    // "img/en"; OutputFolder::isInside must agree as well.
    const bool usable = source->startsWith(imagesFolder + QLatin1Char('/')) && !info.isSymLink() && info.isFile()
                        && OutputFolder::isInside(*source, imagesFolder);
    return usable ? Usable : Refused;
}

Verdict ofCover(const QString &path)
{
    const QFileInfo info(path);
    if (!present(info))
        return Missing;
    return info.isFile() && isPictureType(info) ? Usable : Refused;
}

QString refusal(const QString &imagesFolder)
{
    return QStringLiteral("not a file of ") + imagesFolder;
}

QString coverRefusal()
{
    return QStringLiteral("not a picture file");
}

} // namespace PictureFile
