/*
 * Fails each sync, reporting a full disk through error and returning false.
 */
#include "support/FailingSync.h"

bool FailingSync::sync(QFile &, QString *error)
{
    *error = QStringLiteral("No space left on device");
    return false;
}
