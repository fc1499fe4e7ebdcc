/*
 * Starts the Translator program with frmMain as its main window.
 */
#include "Translator/frmMain.h"
#include "platform/ui/ProgramStart.h"

int main(int argc, char *argv[])
{
    return runProgram<translator::frmMain>(argc, argv, QStringLiteral("Translator"));
}
