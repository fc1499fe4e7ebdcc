#pragma once

#include "platform/xml/XmlParseError.h"

#include <QString>

// A parse error for a message: "name, line L, column C: reason", or
// "name: reason" when the error has no position (the file cannot be read).
QString describeParseError(const XmlParseError &error, const QString &name);
