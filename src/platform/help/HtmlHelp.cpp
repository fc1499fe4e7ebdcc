/*
 * Chooses between the compiled help and the framed HTML copy, and checks that the chosen file
 * exists before the installed viewer gets it; a missing file is reported by message box instead.
 */
#include "platform/help/HtmlHelp.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/help/HelpViewer.h"
#include "platform/help/InstalledHelp.h"

#include <QFileInfo>

namespace HtmlHelp {

namespace {

bool present(const QString &file)
{
    if (QFileInfo(file).isFile())
        return true;
    dialogs().msgBox(QStringLiteral("The help file \"%1\" does not exist!").arg(file), Dialogs::Exclamation);
    return false;
}

} // namespace

void show(const QString &compiledFile, qint32 contextId, bool compiledPreferred)
{
    const InstalledHelp help(compiledFile);
    // The compiled branch returns even when its file is missing, so this choice never falls back
    // to the HTML copy.
    if (compiledPreferred && helpViewer().compiledViewerRegistered()) {
        const QString file = help.compiledFile();
        if (present(file))
            helpViewer().openCompiled(file);
        return;
    }
    if (present(help.contentsPage()))
        helpViewer().showPage(help.page(contextId));
}

} // namespace HtmlHelp
