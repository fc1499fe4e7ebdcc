#include "common/WindowBench.h"

#include "platform/sys/ProcessMemory.h"

#include <QByteArray>
#include <QtGlobal>

#include <unistd.h>

namespace WindowBench {

void prepareEnvironment()
{
    // Commands run under the allocator's policy the programs set.
    ProcessMemory::keepLargeBlocks();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    if (qEnvironmentVariableIsEmpty("VELLUMOR_PROGRAM_DIR"))
        qputenv("VELLUMOR_PROGRAM_DIR", QByteArray(VELLUMOR_BUILD_PROGRAM_DIR));
    // The web engine's sandbox refuses to run as root.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", QByteArrayLiteral("1"));
}

} // namespace WindowBench
