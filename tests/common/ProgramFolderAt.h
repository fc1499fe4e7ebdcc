#pragma once

#include <QByteArray>
#include <QString>

// Points the program folder elsewhere for the lifetime of the object, so a
// test reads its own "langs.xml" and never touches the build's folder.
class ProgramFolderAt
{
public:
    explicit ProgramFolderAt(const QString &folder);
    ~ProgramFolderAt();
    ProgramFolderAt(const ProgramFolderAt &) = delete;
    ProgramFolderAt &operator=(const ProgramFolderAt &) = delete;

private:
    QByteArray m_old;
};
