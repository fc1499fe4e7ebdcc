/*
 * Turns one journal entry into the JSON object the page applies, writing only the fields its kind
 * uses, with the shared fields filled in by the fall-through cases.
 */
#include "platform/htmledit/HtmlMutation.h"

#include <QStringList>

namespace {

// Indexed by Kind, so the order must follow the enum exactly: Create is 0 and SetText is 6.
const QStringList kinds = {QStringLiteral("create"), QStringLiteral("append"), QStringLiteral("insert"), QStringLiteral("remove"), QStringLiteral("setAttribute"), QStringLiteral("removeAttribute"), QStringLiteral("setText")};

} // namespace

QJsonObject HtmlMutation::toJson() const
{
    QJsonObject entry{{QStringLiteral("op"), kinds.at(kind)}};
    switch (kind) {
    case Create:
        entry.insert(QStringLiteral("id"), node);
        entry.insert(QStringLiteral("type"), nodeType);
        // Type 1 writes "tag" from name; any other type writes "text" from value.
        entry.insert(nodeType == 1 ? QStringLiteral("tag") : QStringLiteral("text"), nodeType == 1 ? name : value);
        break;
    case Insert:
        entry.insert(QStringLiteral("before"), before);
        // Insert adds "before", then shares Append's parent and node fields.
        [[fallthrough]];
    case Append:
        entry.insert(QStringLiteral("parent"), parent);
        entry.insert(QStringLiteral("node"), node);
        break;
    case Remove:
        entry.insert(QStringLiteral("node"), node);
        break;
    case SetAttribute:
        entry.insert(QStringLiteral("value"), value);
        // SetAttribute adds "value", then shares RemoveAttribute's node and name fields.
        [[fallthrough]];
    case RemoveAttribute:
        entry.insert(QStringLiteral("node"), node);
        entry.insert(QStringLiteral("name"), name);
        break;
    case SetText:
        entry.insert(QStringLiteral("node"), node);
        entry.insert(QStringLiteral("text"), value);
        break;
    }
    return entry;
}
