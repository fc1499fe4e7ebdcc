#pragma once

#include "common/ChildAsUser.h"

#include <QString>
#include <QStringList>

// A run of a program (a process of this test program) that makes the files
// a write of a project makes, the way the programs make them (its mark
// recorded first), and is killed while it holds them: what it leaves is
// what a program killed amid its writes leaves.
namespace EndedRun {

enum Kind {
    Rewrite = 1,         // a chapter file's work file beside it
    FreshWork = 2,       // a streamed rewrite's work file in the project folder
    ProjectFileWork = 4, // the project file's work file beside it
    Pictures = 8,        // a picture's copy into each language's image folder there is
    StagedFolder = 16,   // a new language's image folder, staged
    All = 31,
};

// Runs it on the project of projectFile, as user, holding the project as
// program (not at all when program is empty); the files and folders it
// left, absolute, sorted.
QStringList leave(const QString &projectFile, int kinds = All, const QString &program = {},
                  const ChildAsUser::User &user = {});

} // namespace EndedRun
