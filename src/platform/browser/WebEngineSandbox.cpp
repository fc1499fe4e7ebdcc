/*
 * Sets the web engine's sandbox switch in the environment when the program runs as root, unless
 * the switch is already set.
 */
#include "platform/browser/WebEngineSandbox.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>
#include <unistd.h>

namespace WebEngineSandbox {

void allowRoot()
{
    // Tests the effective user, so an existing value of the switch is kept and nothing is printed.
    if (::geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", QByteArrayLiteral("1"));
    std::fputs("Running as root: the web engine's sandbox is turned off (QTWEBENGINE_DISABLE_SANDBOX=1).\n", stderr);
}

} // namespace WebEngineSandbox
