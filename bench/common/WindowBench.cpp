#include "common/WindowBench.h"

#include <QByteArray>
#include <QtGlobal>

namespace WindowBench {

void prepareEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    if (qEnvironmentVariableIsEmpty("VELLUMOR_PROGRAM_DIR"))
        qputenv("VELLUMOR_PROGRAM_DIR", QByteArray(VELLUMOR_BUILD_PROGRAM_DIR));
}

} // namespace WindowBench
