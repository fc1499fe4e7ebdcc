#include "services/ProjectVerification.h"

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
    const QString path =
        project.GetProjectFolder() + QStringLiteral("img/") + mCommon::CurrentLanguage + QLatin1Char('/');
    const QDir folder(path);
    if (!folder.exists() || !folder.isReadable())
        return std::nullopt;
    QStringList files;
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (!allImages.contains(name))
            files.append(path + name);
    return files;
}

} // namespace

std::optional<ProjectVerification> ProjectVerification::verify(const cProject &project, const QString &abbreviation)
{
    cSAXOutputVerifier verifier;
    verifier.Language(abbreviation);
    verifier.ProjectFolder(project.GetProjectFolder());
    if (!BookElements::readWholeBook(project.getBookFile(), verifier))
        return std::nullopt;
    ProjectVerification result;
    result.unfinishedTopics = verifier.UncompletedTopics();
    result.topicsWithoutBlock = verifier.TopicsWithoutBlock();
    result.missingImages = verifier.MissingImages();
    result.allImages = verifier.AllImages();
    if (abbreviation == mCommon::CurrentLanguage) {
        const std::optional<QStringList> files = redundant(project, result.allImages);
        result.imageFolderRead = files.has_value();
        result.redundantImages = files.value_or(QStringList());
    }
    return result;
}

bool ProjectVerification::hasFindings() const
{
    return unfinishedTopics > 0 || topicsWithoutBlock > 0 || !missingImages.isEmpty() || !redundantImages.isEmpty() || !imageFolderRead;
}
