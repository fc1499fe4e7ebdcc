/*
 * Maps the assigned state of tree nodes onto the picture numbers of Picture, builds a form node's
 * text, and collects a form's group. group walks neighbours with the same Tag, so it relies on a
 * sorted tree where equal Tags stand together.
 */
#include "services/ContextHelpTree.h"

#include "platform/ui/TreeView.h"
#include "services/cContextHelp.h"
#include "store/tree/BookTreePictures.h"

namespace ContextHelpTree {

QList<QIcon> pictures()
{
    // The main tree's first six: books, blue and pink pages, plain and framed.
    return BookTreePictures::mainTree().mid(0, AssignedSelected);
}

bool isAssigned(const TreeNode *node)
{
    // Only the plain image is compared; the selected picture is set separately by markAssigned.
    return node->Image() == Assigned;
}

void markAssigned(TreeNode *node, bool assigned)
{
    node->setImage(assigned ? Assigned : Unassigned);
    node->setSelectedImage(assigned ? AssignedSelected : UnassignedSelected);
}

QString formText(const cContextHelp &record)
{
    return record.ID() + QStringLiteral(", ") + record.Caption() + QStringLiteral(" (") + record.Tag()
        + QLatin1Char(')');
}

QList<TreeNode *> group(TreeNode *form)
{
    QList<TreeNode *> members{form};
    // Each walk stops at the first node with another Tag, or at the end of the list of siblings.
    for (TreeNode *node = form->Previous(); node && node->Tag == form->Tag; node = node->Previous())
        members.append(node);
    for (TreeNode *node = form->Next(); node && node->Tag == form->Tag; node = node->Next())
        members.append(node);
    return members;
}

} // namespace ContextHelpTree
