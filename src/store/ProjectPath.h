#pragma once

#include <QString>

// A path that a file of a project names (its change journal, its lock
// file) is taken only where it stays inside the project: below the folder
// that holds the project file, written relative to it, with no "." or ".."
// step, no "\" or NUL, and no step that is a symbolic link. A file of the
// project may come from anyone (a project received from someone else), so
// nothing it names may lead a program to touch a file outside the project.
class ProjectPath
{
public:
    explicit ProjectPath(const QString &projectFile);

    // The folder that holds the project file, absolute and clean.
    QString folder() const { return m_folder; }
    // The absolute path that relative names; "" when it is refused.
    QString resolve(const QString &relative) const;
    // Whether an absolute path lies inside in the same way.
    bool contains(const QString &absolute) const;
    // absolute written relative to the folder; "" when it does not lie inside.
    QString relative(const QString &absolute) const;

private:
    // Every step that exists is a plain file or folder, never a link.
    bool withoutLinks(const QString &relative) const;

    QString m_folder;
};
