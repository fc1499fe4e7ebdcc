#pragma once

#include "platform/error/VellumorError.h"

// A DOM operation that the page would refuse (a node appended into its own
// subtree, a child of a text node, a bad name, a malformed snapshot). Callers
// that run a chain of operations catch it to end the chain, as a script error
// would end it in the browser.
class HtmlDomError : public VellumorError
{
public:
    explicit HtmlDomError(const QString &description, int number = InvalidArgument)
        : VellumorError(number, description)
    {
    }
};
