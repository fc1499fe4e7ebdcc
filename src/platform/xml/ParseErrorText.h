#pragma once

#include "platform/xml/XmlParseError.h"

#include <QString>

// A parse error for a message: "\"name\", line L, column C: reason", or the
// reason alone when the error has no position (the file cannot be read or is
// empty), which names the file itself.
QString describeParseError(const XmlParseError &error, const QString &name);
