/*
 * Runs one cSAXOutputVerifier over the whole book for all requested languages, going through
 * PacedRead when a progress callback is given. Each language's findings are then copied into a
 * ProjectVerification, in the order of the languages. Only mCommon::CurrentLanguage also has its
 * image folder compared against the list of images it uses.
 */
#include "services/ProjectVerification.h"

#include "platform/xml/PacedRead.h"
#include "store/BookElements.h"
#include "store/cProject.h"
#include "store/cSAXOutputVerifier.h"
#include "store/mCommon.h"

#include <QDir>

namespace {

// A file counts as used when its name occurs anywhere in the list (letter
// case counts), so a name that ends another image's name is not listed.
std::optional<QStringList> redundant(const cProject &project, const QString &allImages)
{
    // The folder is img/<language>/ under the project folder, with a trailing slash, so each name
    // joined to it becomes a full path.
    const QString path =
        project.GetProjectFolder() + QStringLiteral("img/") + mCommon::CurrentLanguage + QLatin1Char('/');
    const QDir folder(path);
    // A missing or unreadable folder gives nothing, which verify turns into imageFolderRead false,
    // and hasFindings counts that as a finding.
    if (!folder.exists() || !folder.isReadable())
        return std::nullopt;
    QStringList files;
    // Hidden files are included, and the entries come sorted by name.
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (!allImages.contains(name))
            files.append(path + name);
    return files;
}

} // namespace

std::optional<QList<ProjectVerification>> ProjectVerification::verify(const cProject &project, const QStringList &languages,
                                                                      const Progress &progress)
{
    cSAXOutputVerifier verifier;
    verifier.Languages(languages);
    verifier.ProjectFolder(project.GetProjectFolder());
    PacedRead paced(verifier, progress);
    // PacedRead wraps the verifier only when there is a callback; otherwise the book is fed
    // straight to the verifier.
    if (!BookElements::readWholeBook(project.getBookFile(), progress ? static_cast<SaxContentHandler &>(paced) : verifier))
        return std::nullopt;
    QList<ProjectVerification> results;
    for (qsizetype i = 0; i < languages.size(); ++i) {
        // Found() is indexed here by each language's position in languages.
        const cSAXOutputVerifier::Findings &found = verifier.Found().at(i);
        ProjectVerification result;
        result.unfinishedTopics = found.uncompleted;
        result.topicsWithoutBlock = found.withoutBlock;
        result.missingImages = found.missingImages;
        result.allImages = found.allImages;
        if (languages.at(i) == mCommon::CurrentLanguage) {
            const std::optional<QStringList> files = redundant(project, result.allImages);
            result.imageFolderRead = files.has_value();
            result.redundantImages = files.value_or(QStringList());
        }
        results << result;
    }
    return results;
}

bool ProjectVerification::hasFindings() const
{
    return unfinishedTopics > 0 || topicsWithoutBlock > 0 || !missingImages.isEmpty() || !redundantImages.isEmpty() || !imageFolderRead;
}
