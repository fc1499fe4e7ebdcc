#pragma once

#include <QIcon>
#include <QList>
#include <QString>

class cContextHelp;
class TreeNode;

// What the topics tree and the forms tree of the mapping window share: the
// pictures of their image list, which also tell whether a topic or form is
// assigned, and the groups of forms that share a context-help number.
namespace ContextHelpTree {

enum Picture { ClosedBook = 1, OpenBook, Unassigned, UnassignedSelected, Assigned, AssignedSelected };

// The six pictures, numbered as above.
QList<QIcon> pictures();

bool isAssigned(const TreeNode *node);
// Gives node the pictures of an assigned or an unassigned topic or form.
void markAssigned(TreeNode *node, bool assigned);

// The text of a form's node: number, caption and name.
QString formText(const cContextHelp &record);
// The group of a form: the node and its neighbours in the sorted forms tree
// with the same number (Tag); the node first, then those before it going
// back, then those after it.
QList<TreeNode *> group(TreeNode *form);

} // namespace ContextHelpTree
