/*
 * Runs the help build from the command line: exactly three arguments go to HelpBuild, whose
 * success gives exit code 0 and failure 1, while a wrong argument count prints the usage and gives
 * 2.
 */
#include "HelpBuild/ConsoleDialogs.h"
#include "HelpBuild/HelpBuild.h"
#include "platform/sys/ProgramFolder.h"

#include <QApplication>
#include <QTextStream>

// vellumor_helpbuild PROJECT LANGUAGE WORK_FOLDER, with VELLUMOR_PROGRAM_DIR naming the program folder.
int main(int argc, char *argv[])
{
    // A headless build needs no display, but a platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ProgramFolder::setUpApplication();
    ConsoleDialogs dialogImplementation;
    setDefaultDialogs(&dialogImplementation);
    Dialogs::setProgramTitle(QStringLiteral("Author"));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4) {
        QTextStream(stderr) << "usage: vellumor_helpbuild PROJECT LANGUAGE WORK_FOLDER" << Qt::endl;
        return 2;
    }
    return HelpBuild(arguments.at(1), arguments.at(2), arguments.at(3)).run() ? 0 : 1;
}
