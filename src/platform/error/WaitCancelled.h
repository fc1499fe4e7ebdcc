#pragma once

#include "platform/error/VellumorError.h"

// The user cancelled a wait for another program's lock: the command that
// waited ends before it changed anything. Its boundary says nothing more;
// where it is shown all the same, its message says what happened.
class WaitCancelled : public VellumorError
{
public:
    // The classic runtime's "User interrupt occurred".
    static constexpr int Number = 18;

    explicit WaitCancelled(const QString &file);

    // Whether error is one.
    static bool is(const std::exception &error);
};
