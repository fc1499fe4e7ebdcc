#pragma once

#include <QString>

// The attribute codes of the topic converter; the value travels as text beside the code.
namespace AttributeCode {

enum : int {
    Id = 1,
    Output = 3,
    File = 5,
    ImageFormat = 6,
    Scale = 7,
    Ref = 8,
    WebLabel = 9,
    Name = 10,
    ListFormat = 11,
    Border = 12,
    Align = 13,
    Lang = 14,
    ColNumber = 15,
    Width = 16,
    TransId = 17,
};

// Set by either builder for a code it does not map.
inline const QString UnknownAttribute = QStringLiteral("unknown_attrib");

// The topic XML attribute of a code; "unknown_attrib" for a code without one.
QString xmlAttributeName(int code);

} // namespace AttributeCode
