/*
 * Maps the topic converter's attribute codes to their XML attribute names; any code the enum
 * leaves out, such as 2 or 4, falls to the default and yields UnknownAttribute.
 */
#include "editor/AttributeCode.h"

namespace AttributeCode {

QString xmlAttributeName(int code)
{
    switch (code) {
    case Id:
        return QStringLiteral("id");
    case Output:
        return QStringLiteral("output");
    case File:
        return QStringLiteral("file");
    // Both format codes write the same attribute, so the name alone does not tell which code
    // produced it.
    case ImageFormat:
    case ListFormat:
        return QStringLiteral("format");
    case Scale:
        return QStringLiteral("scale");
    case Ref:
        return QStringLiteral("ref");
    case WebLabel:
        return QStringLiteral("weblabel");
    case Name:
        return QStringLiteral("name");
    case Border:
        return QStringLiteral("border");
    case Align:
        return QStringLiteral("align");
    case Lang:
        return QStringLiteral("lang");
    case ColNumber:
        return QStringLiteral("colnumber");
    case Width:
        return QStringLiteral("width");
    case TransId:
        return QStringLiteral("transid");
    default:
        return UnknownAttribute;
    }
}

} // namespace AttributeCode
