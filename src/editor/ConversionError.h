#pragma once

#include "platform/error/VellumorError.h"

// A conversion step that cannot go on (a builder without the node it needs,
// index entries that are not well-formed); carries the description shown.
class ConversionError : public VellumorError
{
public:
    explicit ConversionError(const QString &description, int number = InvalidArgument)
        : VellumorError(number, description)
    {
    }
};
