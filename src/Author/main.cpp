/*
 * Hands startup to runProgram with frmMain as the window, named Author.
 */
#include "Author/frmMain.h"
#include "platform/ui/ProgramStart.h"

int main(int argc, char *argv[])
{
    return runProgram<author::frmMain>(argc, argv, QStringLiteral("Author"));
}
