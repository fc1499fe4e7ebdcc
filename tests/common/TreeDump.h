#pragma once

#include <QString>

class TreeView;

// Book trees as text, for comparing with the fixtures' dumps.
namespace TreeDump {

// "tag key picture fullpath" per node in tree order, one line each; picture
// is the node's Image, then "/" and its selected or expanded picture when it
// has one; "-" for an empty key; " untranslated" after a node that shows
// another language's title for want of its own.
QString dump(const TreeView &tree);

} // namespace TreeDump
