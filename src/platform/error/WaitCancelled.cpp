/*
 * Builds the cancelled-wait error, numbered 18, with a message naming the file, and recognizes it
 * by dynamic type.
 */
#include "platform/error/WaitCancelled.h"

WaitCancelled::WaitCancelled(const QString &file)
    : VellumorError(Number, QStringLiteral("The wait for the file %1, which another program holds, was cancelled. "
                                           "Nothing was changed.")
                                .arg(file))
{
}

bool WaitCancelled::is(const std::exception &error)
{
    // A class derived from WaitCancelled counts too.
    return dynamic_cast<const WaitCancelled *>(&error) != nullptr;
}
