#pragma once

#include <stdexcept>

// A conversion step that cannot go on (a builder without the node it needs,
// index entries that are not well-formed); carries the description shown.
class ConversionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
