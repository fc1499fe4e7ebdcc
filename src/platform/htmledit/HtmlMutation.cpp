#include "platform/htmledit/HtmlMutation.h"

#include <QStringList>

namespace {

const QStringList kinds = {"create", "append", "insert", "remove", "setAttribute", "removeAttribute", "setText"};

} // namespace

QJsonObject HtmlMutation::toJson() const
{
    QJsonObject entry{{"op", kinds.at(kind)}};
    switch (kind) {
    case Create:
        entry.insert("id", node);
        entry.insert("type", nodeType);
        entry.insert(nodeType == 1 ? "tag" : "text", nodeType == 1 ? name : value);
        break;
    case Insert:
        entry.insert("before", before);
        [[fallthrough]];
    case Append:
        entry.insert("parent", parent);
        entry.insert("node", node);
        break;
    case Remove:
        entry.insert("node", node);
        break;
    case SetAttribute:
        entry.insert("value", value);
        [[fallthrough]];
    case RemoveAttribute:
        entry.insert("node", node);
        entry.insert("name", name);
        break;
    case SetText:
        entry.insert("node", node);
        entry.insert("text", value);
        break;
    }
    return entry;
}
