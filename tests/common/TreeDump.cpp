/*
 * Turns a tree view into text. It walks each top-level node depth-first, writing a parent's line
 * before its children's, one line per node.
 */
#include "common/TreeDump.h"

#include "platform/ui/TreeView.h"

#include <QStringList>

namespace TreeDump {

namespace {

void dumpNode(const TreeNode *node, QStringList &lines)
{
    QString picture = QString::number(node->Image());
    // SelectedImage takes priority over ExpandedImage, and zero counts as no second picture. For
    // example, Image 3, SelectedImage 0 and ExpandedImage 4 give "3/4".
    if (const int second = node->SelectedImage() ? node->SelectedImage() : node->ExpandedImage())
        picture += QLatin1Char('/') + QString::number(second);
    const QString key = node->Key().isEmpty() ? QStringLiteral("-") : node->Key();
    QStringList fields{node->Tag, key, picture, node->FullPath()};
    if (node->Untranslated())
        fields << QStringLiteral("untranslated");
    lines << fields.join(QLatin1Char(' '));
    for (int i = 0; i < node->Children(); ++i)
        dumpNode(node->Child(i), lines);
}

} // namespace

QString dump(const TreeView &tree)
{
    QStringList lines;
    for (const TreeNode *node : tree.topLevelNodes())
        dumpNode(node, lines);
    // An empty tree gives an empty string; otherwise every line, the last included, ends with a
    // newline.
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace TreeDump
