#include "common/WindowBench.h"

#include "platform/sys/ProcessMemory.h"

#include <QByteArray>
#include <QtGlobal>

namespace WindowBench {

void prepareEnvironment()
{
    // Commands run under the allocator's policy the programs set.
    ProcessMemory::keepLargeBlocks();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    if (qEnvironmentVariableIsEmpty("VELLUMOR_PROGRAM_DIR"))
        qputenv("VELLUMOR_PROGRAM_DIR", QByteArray(VELLUMOR_BUILD_PROGRAM_DIR));
}

} // namespace WindowBench
