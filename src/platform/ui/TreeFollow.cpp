#include "platform/ui/TreeFollow.h"

#include "platform/ui/TreeView.h"

#include <QList>
#include <QPair>

#include <algorithm>

namespace {

QTreeWidgetItem *rootOf(const TreeView &tree)
{
    return const_cast<TreeView &>(tree).invisibleRootItem();
}

// The item holding node: its parent, or the tree's invisible root.
QTreeWidgetItem *holderOf(const TreeNode *node)
{
    return node->parent() ? node->parent() : rootOf(*node->tree());
}

TreeNode *childOf(const QTreeWidgetItem *holder, int index)
{
    return static_cast<TreeNode *>(holder->child(index));
}

// Whether a child of holder from index on bears text.
bool borne(const QTreeWidgetItem *holder, int from, const QString &text)
{
    for (int i = from; i < holder->childCount(); ++i)
        if (childOf(holder, i)->text() == text)
            return true;
    return false;
}

// The node of tree that stands for wanted, the child at index of
// wantedHolder: without a key, a child of holder, one from from on.
TreeNode *standIn(const TreeView &tree, QTreeWidgetItem *holder, int from, int index, const TreeNode *wanted,
                  const QTreeWidgetItem *wantedHolder)
{
    if (!wanted->Key().isEmpty())
        return tree.node(wanted->Key());
    const auto alike = [wanted](const TreeNode *node) { return node->Key().isEmpty() && node->Tag == wanted->Tag; };
    for (int i = from; i < holder->childCount(); ++i)
        if (TreeNode *node = childOf(holder, i); alike(node) && node->text() == wanted->text())
            return node;
    TreeNode *inPlace = index < holder->childCount() ? childOf(holder, index) : nullptr;
    if (inPlace && alike(inPlace) && !borne(wantedHolder, index + 1, inPlace->text()))
        return inPlace;
    return nullptr;
}

class Follower
{
public:
    Follower(TreeView &shown, const TreeView &built, std::vector<std::unique_ptr<TreeNode>> &gone, const QSet<QString> &kept)
        : m_shown(shown)
        , m_built(built)
        , m_gone(gone)
        , m_kept(kept)
    {
    }

    bool run()
    {
        // The selected node and those above it: the nearest that stays is selected after.
        QList<TreeNode *> selected;
        for (TreeNode *node = m_shown.selectedNode(); node; node = node->Parent())
            selected << node;
        m_shown.setUpdatesEnabled(false);
        dropUnwanted(rootOf(m_shown));
        place(rootOf(m_shown), rootOf(m_built));
        prune(rootOf(m_shown), rootOf(m_built));
        const auto stays = std::find_if(selected.cbegin(), selected.cend(),
                                        [this](const TreeNode *node) { return node->tree() == &m_shown; });
        TreeNode *current = stays == selected.cend() ? nullptr : *stays;
        if (!selected.isEmpty() && m_shown.selectedNode() != current)
            m_shown.setCurrentItem(current);
        m_shown.setUpdatesEnabled(true);
        return m_changed;
    }

private:
    // Takes out first the keyed nodes built has none for, with nothing below
    // them that it has: what follows them then stays in place, not moved.
    void dropUnwanted(QTreeWidgetItem *holder)
    {
        for (int i = holder->childCount() - 1; i >= 0; --i) {
            TreeNode *node = childOf(holder, i);
            if (!node->Key().isEmpty() && !m_built.node(node->Key()) && !holdsWanted(node))
                drop(node);
            else if (!isKept(node))
                dropUnwanted(node);
        }
    }

    bool holdsWanted(const QTreeWidgetItem *item) const
    {
        for (int i = 0; i < item->childCount(); ++i) {
            const TreeNode *child = childOf(item, i);
            if ((!child->Key().isEmpty() && m_built.node(child->Key())) || holdsWanted(child))
                return true;
        }
        return false;
    }

    void drop(TreeNode *node)
    {
        m_gone.emplace_back(m_shown.Take(node));
        m_changed = true;
    }

    // The children of model in order under holder, each by its stand-in
    // (moved there) or a new node; what else holder has is left after them.
    void place(QTreeWidgetItem *holder, const QTreeWidgetItem *model)
    {
        for (int i = 0; i < model->childCount(); ++i) {
            const TreeNode *wanted = childOf(model, i);
            // The children before i have their places already.
            TreeNode *node = standIn(m_shown, holder, i, i, wanted, model);
            const bool made = !node;
            if (made) {
                node = m_shown.NewNode(wanted->Key(), wanted->text(), wanted->Image(), wanted->SelectedImage(),
                                       wanted->ExpandedImage());
                holder->insertChild(i, node);
                m_changed = true;
            } else if (holderOf(node) != holder || holder->indexOfChild(node) != i) {
                moveTo(node, holder, i);
            }
            if (!made && isKept(wanted))
                continue;
            take(node, wanted);
            place(node, wanted);
            if (made)
                node->setExpanded(wanted->isExpanded());
        }
    }

    // Moves node with its subtree, each node kept expanded or not.
    void moveTo(TreeNode *node, QTreeWidgetItem *holder, int index)
    {
        QList<QPair<QTreeWidgetItem *, bool>> expanded;
        collect(node, expanded);
        QTreeWidgetItem *from = holderOf(node);
        from->takeChild(from->indexOfChild(node));
        holder->insertChild(index, node);
        for (const auto &[item, open] : std::as_const(expanded))
            item->setExpanded(open);
        m_changed = true;
    }

    static void collect(QTreeWidgetItem *item, QList<QPair<QTreeWidgetItem *, bool>> &expanded)
    {
        expanded.append({item, item->isExpanded()});
        for (int i = 0; i < item->childCount(); ++i)
            collect(item->child(i), expanded);
    }

    // node shows what wanted shows.
    void take(TreeNode *node, const TreeNode *wanted)
    {
        const auto change = [this](bool differs, const auto &apply) {
            if (differs) {
                apply();
                m_changed = true;
            }
        };
        change(node->Tag != wanted->Tag, [&] { node->Tag = wanted->Tag; });
        change(node->text() != wanted->text(), [&] { node->setText(wanted->text()); });
        change(node->Image() != wanted->Image(), [&] { node->setImage(wanted->Image()); });
        change(node->SelectedImage() != wanted->SelectedImage(), [&] { node->setSelectedImage(wanted->SelectedImage()); });
        change(node->ExpandedImage() != wanted->ExpandedImage(), [&] { node->setExpandedImage(wanted->ExpandedImage()); });
        change(node->Untranslated() != wanted->Untranslated(), [&] { node->setUntranslated(wanted->Untranslated()); });
    }

    // Once every node of built has its place: what is left after them goes.
    void prune(QTreeWidgetItem *holder, const QTreeWidgetItem *model)
    {
        const int wanted = model->childCount();
        while (holder->childCount() > wanted)
            drop(childOf(holder, wanted));
        for (int i = 0; i < wanted; ++i)
            if (!isKept(childOf(model, i)))
                prune(holder->child(i), model->child(i));
    }

    bool isKept(const TreeNode *node) const { return !node->Key().isEmpty() && m_kept.contains(node->Key()); }

    TreeView &m_shown;
    const TreeView &m_built;
    std::vector<std::unique_ptr<TreeNode>> &m_gone;
    const QSet<QString> &m_kept;
    bool m_changed = false;
};

} // namespace

namespace TreeFollow {

bool follow(TreeView &shown, const TreeView &built, std::vector<std::unique_ptr<TreeNode>> &gone,
            const QSet<QString> &kept)
{
    return Follower(shown, built, gone, kept).run();
}

TreeNode *counterpart(const TreeView &tree, const TreeNode *node)
{
    if (!node->Key().isEmpty())
        return tree.node(node->Key());
    const TreeNode *parent = node->Parent();
    QTreeWidgetItem *holder = parent ? counterpart(tree, parent) : rootOf(tree);
    if (!holder)
        return nullptr;
    const QTreeWidgetItem *own = holderOf(node);
    return standIn(tree, holder, 0, own->indexOfChild(const_cast<TreeNode *>(node)), node, own);
}

} // namespace TreeFollow
