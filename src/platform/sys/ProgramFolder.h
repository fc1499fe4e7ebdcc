#pragma once

#include <QString>

// The program folder is the running executable's folder (VELLUMOR_PROGRAM_DIR
// overrides it). Files the programs write there on Windows live in the user's
// configuration folder instead, seeded from the program folder's defaults.
namespace ProgramFolder {

QString path();
// A read-only installation file of the program folder.
QString file(const QString &name);
// The folder of the user's writable files: the user's configuration folder;
// where that cannot be written (no home, a home that is not the user's) a
// private temporary folder of the user's, whose files do not outlive it.
QString userFolder();
// A writable file of userFolder(); on first use it is seeded from the
// user's configuration folder, else from the program folder's default.
QString userFile(const QString &name);
// Once per process, while userFolder() is the private folder: the sentence
// that says the settings will not be kept; "" otherwise.
QString notKeptNotice();
// Names the user configuration folder "vellumor" for both programs.
void setUpApplication();

} // namespace ProgramFolder
