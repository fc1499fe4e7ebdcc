#pragma once

#include "platform/error/VellumorError.h"

// A DOM operation the document refuses (a node from another document, a
// child that is not a child, a change inside an entity reference).
class XmlDomError : public VellumorError
{
public:
    explicit XmlDomError(const QString &description, int number = InvalidArgument)
        : VellumorError(number, description)
    {
    }
};
