#pragma once

#include <QString>
#include <QStringList>

// A project's paths, resolved once from its project file into one value,
// which every lock, journal and sweep of the project takes: the project
// file; the journal, lock and live files beside it; the project folder (the
// book's), its image folder and each language's image folder. The project's
// own folders may be symbolic links a user made to keep them on another
// disk: they are the project's, wherever they lead.
//
// It alone answers whether a path a file of the project names (its change
// journal, its lock file) lies inside the project. Such a path is taken
// only relative to the project file's folder, with no "." or ".." step, no
// "\" or NUL, and only where it resolves, links followed, inside the
// project's folders as they resolve now: a link inside the project that
// leads elsewhere, or nowhere, is refused, naming it. A file of the project
// may come from anyone (a project received from someone else), so nothing
// it names may lead a program to touch a file outside the project.
class ProjectPath
{
public:
    explicit ProjectPath(const QString &projectFile);

    // The project file, absolute and clean.
    QString projectFile() const { return m_projectFile; }
    // The folder that holds the project file, absolute and clean.
    QString folder() const { return m_folder; }
    // The project folder, absolute and clean (no "/" at its end).
    QString projectFolder() const { return m_projectFolder; }
    // The change journal, the lock file and the live file: hidden beside the project file.
    QString journalFile() const { return besideProjectFile(QStringLiteral("journal")); }
    QString lockFile() const { return besideProjectFile(QStringLiteral("lock")); }
    QString liveFile() const { return besideProjectFile(QStringLiteral("live")); }
    // The folders a write of the project makes its work files in, those
    // there now: the project file's folder, the project folder, its image
    // folder and the image folder of each language.
    QStringList workFolders() const;

    // The absolute path that relative names; "" when it is refused, with
    // why in refusal (if given).
    QString resolve(const QString &relative, QString *refusal = nullptr) const;
    // Whether an absolute path lies inside in the same way.
    bool contains(const QString &absolute) const;
    // absolute written relative to the folder; "" when it does not lie inside.
    QString relative(const QString &absolute) const;

private:
    QString besideProjectFile(const QString &kind) const;

    QString m_projectFile;
    QString m_folder;
    QString m_projectFolder;
};
