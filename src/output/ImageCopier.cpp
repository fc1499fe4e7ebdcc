/*
 * Copies the images a DocBook book shows, and its cover, into the HTML output's image folder.
 * CopyImages lists the book's image references with cSAXImageLister, then has Copier plan each one
 * and the cover. Copier keeps (source, target) pairs, deduplicated by target, and counts refusals;
 * copy then empties and remakes the target folder and copies the plan. Planning has to come before
 * copy. Any Failure or std::exception ends the work and joins the problems list. CopyImages then
 * logs every problem and sums up how many images were not copied.
 */
#include "output/ImageCopier.h"

#include "output/OutputFolder.h"
#include "output/PictureFile.h"
#include "output/cSAXImageLister.h"
#include "platform/error/VellumorError.h"
#include "store/BookElements.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <QUrl>
#include <stdexcept>

namespace {

// Ends the copying: the file and why.
struct Failure
{
    // The whole text reported for the failure, file included.
    QString message;
};

class Copier
{
public:
    // With projectFolder "/p/", outSubfolder "output/html" and language "en", m_images is
    // "/p/img/en" and m_target is "/p/output/html/img/en".
    Copier(const QString &projectFolder, const QString &outSubfolder, const QString &language)
        : m_output(projectFolder + QStringLiteral("output"))
        , m_images(QDir::cleanPath(projectFolder + QStringLiteral("img/") + language))
        , m_projectFolder(projectFolder)
        , m_target(QDir::cleanPath(projectFolder + outSubfolder + QStringLiteral("/img/") + language))
        , m_language(language)
    {
    }

    // item: the project folder followed by the image's reference, escaped
    // by URI rules as the pages link it. An image used twice is copied once.
    void planImage(const QString &item)
    {
        // Strips the project folder and decodes URI escapes: "/p/img/en/a%20b.png" becomes
        // "img/en/a b.png".
        const QString reference = QUrl::fromPercentEncoding(item.mid(m_projectFolder.size()).toUtf8());
        QString source;
        // A Missing verdict is neither refused nor planned, so it adds no problem.
        const PictureFile::Verdict verdict = PictureFile::ofTopic(reference, m_projectFolder, m_images, &source);
        if (verdict == PictureFile::Refused)
            refuse(QString(reference).replace(QLatin1Char('\\'), QLatin1Char('/')), PictureFile::refusal(m_images));
        else if (verdict == PictureFile::Usable)
            plan(source, m_target + source.mid(m_images.size()));
    }

    void planCover(const QString &cover)
    {
        // An empty cover counts as missing and is skipped without a problem.
        const PictureFile::Verdict verdict = cover.isEmpty() ? PictureFile::Missing : PictureFile::ofCover(cover);
        if (verdict == PictureFile::Refused)
            refuse(cover, PictureFile::coverRefusal());
        else if (verdict == PictureFile::Usable)
            plan(cover, m_target + QLatin1Char('/') + QFileInfo(cover).fileName());
    }

    // Empties (or makes) the language's folder, then copies what is
    // planned, in order.
    void copy()
    {
        QString error;
        // The language becomes a path component, so it is checked before anything is made or
        // removed.
        if (!OutputFolder::isPlainName(m_language))
            throw Failure{m_target + QStringLiteral(": the language is no folder name")};
        // In this order: make the output folder, empty the target, then make the target again. The
        // first error ends the copying as a Failure.
        if (!OutputFolder::makePath(m_output, m_projectFolder, m_projectFolder, &error)
            || !OutputFolder::removeTree(m_target, m_output, &error)
            || !OutputFolder::makePath(m_target, m_output, m_projectFolder, &error))
            throw Failure{error};
        for (const Copy &copy : std::as_const(m_plan)) {
            // A target that is its source (an output folder inside the image folder) would be lost.
            const QFileInfo existing(copy.target);
            // A target resolving to the same file as its source is skipped as a problem; it counts
            // as not copied.
            if (existing.exists() && existing.canonicalFilePath() == QFileInfo(copy.source).canonicalFilePath()) {
                m_problems << copy.source + QStringLiteral(": it would be copied onto itself");
                continue;
            }
            // Makes the image's own subfolder first, since planImage keeps the subfolders below
            // the image folder.
            if (!OutputFolder::makePath(existing.path(), m_output, m_projectFolder, &error)
                || !OutputFolder::copyFile(copy.source, copy.target, &error))
                throw Failure{error};
            ++m_copied;
        }
    }

    // The files to copy, and those refused.
    qsizetype total() const { return m_plan.size() + m_refused; }
    qsizetype copied() const { return m_copied; }
    // Each file not copied, with why.
    QStringList &problems() { return m_problems; }

private:
    struct Copy
    {
        QString source;
        QString target;
    };

    void plan(const QString &source, const QString &target)
    {
        // Linear search by target: an image used twice is planned once, and a cover with the same
        // file name as an image already planned for the top of the folder is not planned.
        for (const Copy &planned : std::as_const(m_plan))
            if (planned.target == target)
                return;
        m_plan.append({source, target});
    }

    void refuse(const QString &file, const QString &reason)
    {
        ++m_refused;
        m_problems << file + QStringLiteral(": ") + reason;
    }

    QString m_output;
    QString m_images;
    QString m_projectFolder;
    QString m_target;
    QString m_language;
    QList<Copy> m_plan;
    qsizetype m_refused = 0;
    qsizetype m_copied = 0;
    QStringList m_problems;
};

} // namespace

QString ImageCopier::CopyImages(const QString &projectFolder, const QString &docBookFile, const QString &outSubfolder,
                                const QString &language, const QString &coverImage, const RunLog &addMessage)
{
    Copier copier(projectFolder, outSubfolder, language);
    // Tells a failure while listing, when no counts are known, from one while planning or copying.
    bool listed = false;
    try {
        cSAXImageLister lister;
        lister.ProjectFolder(projectFolder);
        if (!BookElements::readWholeBook(docBookFile, lister))
            throw Failure{docBookFile + QStringLiteral(": the images it shows could not be read")};
        listed = true;
        // The lister joins references with CRLF; empty pieces are skipped.
        for (const QString &item : lister.AllImages().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            copier.planImage(item);
        copier.planCover(coverImage);
        copier.copy();
    } catch (const Failure &failure) {
        copier.problems() << failure.message;
    } catch (const std::exception &error) {
        copier.problems() << docBookFile + QStringLiteral(": ") + VellumorError::describe(error);
    }
    const QStringList &problems = copier.problems();
    if (problems.isEmpty())
        return QString();
    addMessage(QStringLiteral("Error while copying images!"), true, true);
    for (const QString &problem : problems)
        addMessage(QStringLiteral("    ") + problem, true, true);
    if (!listed)
        return QStringLiteral("the images were not copied: ") + problems.last();
    // A failure is appended last, so it is the problem named; total 7 with 5 copied gives "2 of 7
    // images were not copied: ...".
    return QStringLiteral("%1 of %2 images were not copied: %3")
        .arg(copier.total() - copier.copied())
        .arg(copier.total())
        .arg(problems.last());
}
