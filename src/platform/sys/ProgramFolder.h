#pragma once

#include <QString>

// The program folder is the running executable's folder (VELLUMOR_PROGRAM_DIR
// overrides it). Files the programs write there on Windows live in the user's
// configuration folder instead, seeded from the program folder's defaults.
namespace ProgramFolder {

QString path();
// A read-only installation file of the program folder.
QString file(const QString &name);
// A writable file of the user's configuration folder; on first use the
// program folder's default, when there is one, is copied there.
QString userFile(const QString &name);
// Names the user configuration folder "vellumor" for both programs.
void setUpApplication();

} // namespace ProgramFolder
