#include "output/ImageCopier.h"

#include "output/OutputFolder.h"
#include "output/cSAXImageLister.h"
#include "store/BookElements.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <stdexcept>

namespace {

// Ends the copying.
struct Failure
{
};

// The cover's types, as the cover's browse dialog offers them.
bool isImageType(const QFileInfo &file)
{
    static const QStringList types{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
                                   QStringLiteral("png"), QStringLiteral("bmp"),  QStringLiteral("tif"),
                                   QStringLiteral("tiff")};
    return types.contains(file.suffix().toLower());
}

class Copier
{
public:
    Copier(const QString &projectFolder, const QString &language)
        : m_output(projectFolder + QStringLiteral("output"))
        , m_images(QDir::cleanPath(projectFolder + QStringLiteral("img/") + language))
        , m_projectFolder(projectFolder)
    {
    }

    bool refused() const { return m_refused; }

    // Empties (or makes) outSubfolder "/img/<language>".
    void prepare(const QString &outSubfolder, const QString &language)
    {
        if (!OutputFolder::makePath(m_output, m_projectFolder, m_projectFolder)
            || !OutputFolder::isInside(m_output, m_projectFolder)
            || !OutputFolder::isPlainName(language))
            throw Failure();
        m_target = QDir::cleanPath(m_projectFolder + outSubfolder + QStringLiteral("/img/") + language);
        if (!OutputFolder::removeTree(m_target, m_output) || !OutputFolder::makePath(m_target, m_output, m_projectFolder))
            throw Failure();
    }

    // item: the project folder followed by the image's reference.
    void copyImage(const QString &item)
    {
        const QString reference = item.mid(m_projectFolder.size()).replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString source = QDir::cleanPath(m_projectFolder + reference);
        const QFileInfo info(source);
        const bool present = info.exists() || info.isSymLink();
        if (QDir::isAbsolutePath(reference) || (present && !isImageFile(info, source))) {
            m_refused = true;
            return;
        }
        if (present)
            place(source, m_target + source.mid(m_images.size()));
    }

    void copyCover(const QString &cover)
    {
        const QFileInfo info(cover);
        if (cover.isEmpty() || (!info.exists() && !info.isSymLink()))
            return;
        if (!info.isFile() || !isImageType(info)) {
            m_refused = true;
            return;
        }
        place(cover, m_target + QLatin1Char('/') + info.fileName());
    }

private:
    // A regular file inside the project's image folder of the language,
    // not reached through a link.
    bool isImageFile(const QFileInfo &info, const QString &source) const
    {
        return source.startsWith(m_images + QLatin1Char('/')) && !info.isSymLink() && info.isFile()
            && OutputFolder::isInside(source, m_images);
    }

    // Copies source to target, replacing an earlier copy.
    void place(const QString &source, const QString &target)
    {
        const QFileInfo existing(target);
        if (existing.exists() && existing.canonicalFilePath() == QFileInfo(source).canonicalFilePath()) {
            m_refused = true;
            return;
        }
        if (!OutputFolder::makePath(existing.path(), m_output, m_projectFolder)
            || ((existing.exists() || existing.isSymLink()) && !QFile::remove(target)) || !QFile::copy(source, target))
            throw Failure();
    }

    QString m_output;
    QString m_images;
    QString m_projectFolder;
    QString m_target;
    bool m_refused = false;
};

} // namespace

void ImageCopier::CopyImages(const QString &projectFolder, const QString &docBookFile, const QString &outSubfolder,
                             const QString &language, const QString &coverImage, const RunLog &addMessage)
{
    Copier copier(projectFolder, language);
    bool failed = false;
    try {
        cSAXImageLister lister;
        lister.ProjectFolder(projectFolder);
        if (!BookElements::readWholeBook(docBookFile, lister))
            throw Failure();
        copier.prepare(outSubfolder, language);
        for (const QString &item : lister.AllImages().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            copier.copyImage(item);
        copier.copyCover(coverImage);
    } catch (const Failure &) {
        failed = true;
    } catch (const std::exception &) {
        failed = true;
    }
    if (failed || copier.refused())
        addMessage(QStringLiteral("Error while copying images!"), true, true);
}
