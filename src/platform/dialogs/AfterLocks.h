#pragma once

#include "platform/dialogs/Dialogs.h"

#include <QString>

// A message of a reader that may run while this process holds a lock of a
// project's file (a parse error found while a change reads or stages its
// files): shown once the process holds no lock, so that no other program
// waits while a person reads it.
namespace AfterLocks {

void msgBox(const QString &text, int style = Dialogs::OKOnly, const QString &caption = {});

} // namespace AfterLocks
