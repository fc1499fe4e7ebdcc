#pragma once

#include <QString>
#include <QStringList>

class cProject;

// Builds one language of the programs' help from the help project: a copy
// of the project in a work folder is verified (any finding fails the build)
// and built by the output code as compiled HTML Help and framed HTML; the
// compiled file goes into the program folder under both programs' names,
// the framed copy into its "help/<language>" folder with the page of each
// context number.
class HelpBuild
{
public:
    // The program folder is the one the output code runs from (ProgramFolder).
    HelpBuild(const QString &projectFile, const QString &language, const QString &workFolder);

    // False, after saying why on the error output, when the help was not built.
    bool run();

private:
    bool copyProject();
    bool verify(const cProject &project);
    bool build(cProject &project, const QString &kind);
    bool placeCompiled(const cProject &project);
    bool placeFrames(const cProject &project);
    bool fail(const QString &reason);

    QString m_projectFile;
    QString m_language;
    QString m_programFolder;
    QString m_workFolder;
    QString m_copy;
    QStringList m_log;
};
