#pragma once

#include <QJsonObject>
#include <QString>

// One entry of a document's journal: a primitive DOM change made through the
// C++ API, addressed by node ids. Compound operations are journalled as the
// primitives they are made of (replaceNode = insert + remove; removeNode(false)
// = an insert per child + remove), so the page applies each entry with one
// native DOM call.
//
// JSON form of each kind (all ids are integers):
//   {"op":"create","id":7,"type":1,"tag":"p"}          element, tag lower case
//   {"op":"create","id":8,"type":3,"text":"Hello"}     text node
//   {"op":"append","parent":5,"node":7}                appendChild (moves an attached node)
//   {"op":"insert","parent":5,"node":7,"before":6}     insertBefore (moves an attached node)
//   {"op":"remove","node":7}                           detach with its content
//   {"op":"setAttribute","node":7,"name":"class","value":"anchor"}
//   {"op":"removeAttribute","node":7,"name":"class"}
//   {"op":"setText","node":8,"text":"Hello"}           data of a text or comment node
struct HtmlMutation
{
    enum Kind { Create, Append, Insert, Remove, SetAttribute, RemoveAttribute, SetText };

    Kind kind = Create;
    int node = 0;       // the node created, moved, removed or changed
    int parent = 0;     // Append, Insert
    int before = 0;     // Insert: the reference child
    int nodeType = 0;   // Create: 1 element, 3 text
    QString name;       // Create: tag (lower case); attribute name
    QString value;      // attribute value; text

    QJsonObject toJson() const;
    bool operator==(const HtmlMutation &) const = default;
};
