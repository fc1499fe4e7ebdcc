#pragma once

#include <stdexcept>

// A DOM operation that the page would refuse (a node appended into its own
// subtree, a child of a text node, a bad name, a malformed snapshot). Callers
// that run a chain of operations catch it to end the chain, as a script error
// would end it in the browser.
class HtmlDomError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
