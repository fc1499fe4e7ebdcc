#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class cProject;

// What verifying one language of a project finds: its unfinished topics,
// those without any block in it and its missing images, and for the main
// language the images it uses and the files of its image folder that no
// topic uses. The verification dialog shows it; the build of the programs'
// own help refuses a help that has any.
class ProjectVerification
{
public:
    int unfinishedTopics = 0;
    // Topics with no block in the language at all.
    int topicsWithoutBlock = 0;
    // Lists of the verifier: each entry followed by CR LF.
    QString missingImages;
    QString allImages;
    // Full paths; main language only.
    QStringList redundantImages;
    // False when the main language's image folder could not be read.
    bool imageFolderRead = true;

    // Called now and then while the book is read (PacedRead), with the
    // chapters begun so far; an exception it throws ends the verification.
    using Progress = std::function<void(int chaptersBegun)>;

    // Each of the languages, in their order, from one read of the book;
    // nothing when it could not be read whole (the user has been shown a
    // parse error). Raises what the read raises (StoreError).
    static std::optional<QList<ProjectVerification>> verify(const cProject &project, const QStringList &languages,
                                                           const Progress &progress = {});
    // Whether anything needs the writer's attention; an unread image folder does.
    bool hasFindings() const;
};
