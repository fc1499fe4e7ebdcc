/*
 * Keeps a one-column QTreeWidget of TreeNodes together with an index from key to node, and draws
 * each node's icon from picture numbers into the tree's image list. A key enters or leaves the
 * tree through that index: NewNode reserves it before the node exists, setKey moves it, and Take
 * and Remove free the keys of a whole subtree. The icon for a node with its own selected or
 * expanded picture is combined once for each set of numbers, and kept until the image list is
 * replaced.
 */
#include "platform/ui/TreeView.h"

#include <QDragMoveEvent>
#include <QHeaderView>
#include <QMouseEvent>

bool TreeNode::setKey(const QString &key)
{
    TreeView *view = tree();
    // Outside a tree only the field changes, and no other node's key is checked against it.
    if (!view) {
        m_key = key;
        return true;
    }
    // Checked before the index, where the node would find its own key and fail.
    if (key == m_key)
        return true;
    if (!key.isEmpty() && view->m_keys.contains(key))
        return false;
    // The old key is freed first; an empty one was never in the index, so removing it changes
    // nothing, and an empty new key is not entered.
    view->m_keys.remove(m_key);
    m_key = key;
    if (!key.isEmpty())
        view->m_keys.insert(key, this);
    return true;
}

void TreeNode::setImage(int image)
{
    m_image = image;
    showPictures();
}

void TreeNode::setSelectedImage(int image)
{
    m_selectedImage = image;
    showPictures();
}

void TreeNode::setExpandedImage(int image)
{
    m_expandedImage = image;
    showPictures();
}

void TreeNode::setUntranslated(bool untranslated)
{
    m_untranslated = untranslated;
    // Only the italic flag of column 0's font changes; the rest of that font stays.
    QFont shown = font(0);
    shown.setItalic(untranslated);
    setFont(0, shown);
    setToolTip(0, untranslated ? QStringLiteral("Not translated yet: the title of the main language is shown.") : QString());
}

void TreeNode::showPictures()
{
    // A node not in a tree has no image list to draw from, so its icon stays as it was.
    if (TreeView *view = tree())
        setIcon(0, view->picture(m_image, m_selectedImage, m_expandedImage));
}

TreeNode *TreeNode::Next() const
{
    QTreeWidgetItem *owner = parent();
    const int index = owner ? owner->indexOfChild(const_cast<TreeNode *>(this)) : treeWidget()->indexOfTopLevelItem(const_cast<TreeNode *>(this));
    // Past the last child Qt gives null, so the last node has no Next.
    QTreeWidgetItem *next = owner ? owner->child(index + 1) : treeWidget()->topLevelItem(index + 1);
    return static_cast<TreeNode *>(next);
}

TreeNode *TreeNode::Previous() const
{
    QTreeWidgetItem *owner = parent();
    const int index = owner ? owner->indexOfChild(const_cast<TreeNode *>(this)) : treeWidget()->indexOfTopLevelItem(const_cast<TreeNode *>(this));
    // The first node (0), or one not found (-1), has none before it.
    if (index <= 0)
        return nullptr;
    return static_cast<TreeNode *>(owner ? owner->child(index - 1) : treeWidget()->topLevelItem(index - 1));
}

TreeNode *TreeNode::Root() const
{
    const TreeNode *node = this;
    while (node->Parent())
        node = node->Parent();
    return const_cast<TreeNode *>(node);
}

QString TreeNode::FullPath() const
{
    QStringList texts;
    for (const TreeNode *node = this; node; node = node->Parent())
        texts.prepend(node->text());
    return texts.join(QLatin1Char('\\'));
}

TreeView *TreeNode::tree() const
{
    return static_cast<TreeView *>(treeWidget());
}

TreeView::TreeView(QWidget *parent)
    : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    // Long titles are shown whole, with a scroll bar, as a tree view does.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Every row is a picture and one line of text: laying out a large tree
    // need not measure each.
    setUniformRowHeights(true);
}

void TreeView::setImageList(const QList<QIcon> &pictures)
{
    // The same list again keeps the icons combined from it.
    if (m_pictures.isSharedWith(pictures))
        return;
    // Icons combined from the old list hold its pixmaps, so they go with it.
    m_pictures = pictures;
    m_combined.clear();
}

QIcon TreeView::picture(int image) const
{
    // Numbers run from 1: 3 gives the third picture, while 0 or any number past the list gives a
    // null icon.
    return image >= 1 && image <= m_pictures.size() ? m_pictures[image - 1] : QIcon();
}

QIcon TreeView::picture(int image, int selected, int expanded) const
{
    // A node with no pictures of its own gets the plain one, which is not cached.
    if (!selected && !expanded)
        return picture(image);
    // Each number takes 16 bits: image 2, selected 5, expanded 0 gives 2<<32 | 5<<16.
    const quint64 key = quint64(quint16(image)) << 32 | quint64(quint16(selected)) << 16 | quint16(expanded);
    auto found = m_combined.constFind(key);
    if (found != m_combined.constEnd())
        return *found;
    QIcon combined;
    // Copies each size the source offers into the given mode and state; a source that offers none
    // is drawn at 16 by 16.
    const auto add = [&](int number, QIcon::Mode mode, QIcon::State state) {
        const QIcon source = picture(number);
        QList<QSize> sizes = source.availableSizes();
        if (sizes.isEmpty())
            sizes << QSize(16, 16);
        for (const QSize &size : sizes)
            combined.addPixmap(source.pixmap(size), mode, state);
    };
    // Image 4, selected 0, expanded 7 gives 4 closed and 7 open, and the same 4 and 7 when
    // selected.
    const int open = expanded ? expanded : image;
    add(image, QIcon::Normal, QIcon::Off);
    add(open, QIcon::Normal, QIcon::On);
    add(selected ? selected : image, QIcon::Selected, QIcon::Off);
    add(selected ? selected : open, QIcon::Selected, QIcon::On);
    // Kept so the next node with the same three numbers gets this icon without combining again.
    return m_combined.insert(key, combined).value();
}

TreeNode *TreeView::NewNode(const QString &key, const QString &text, int image, int selected, int expanded)
{
    // One look-up takes the key: its slot is filled below, nothing else
    // being added to the hash before.
    TreeNode **slot = nullptr;
    if (!key.isEmpty()) {
        // Indexing inserts a null entry for a new key; a size unchanged means the key was there
        // already, and then nothing is added or built.
        const qsizetype before = m_keys.size();
        slot = &m_keys[key];
        if (m_keys.size() == before)
            return nullptr;
    }
    // The node is whole before it enters the tree: each change after that is
    // one more the view has to hear of.
    auto *node = new TreeNode;
    node->setText(text);
    // Set directly: the node has no tree yet, so setKey would not reach the index, and the slot is
    // already reserved for it.
    node->m_key = key;
    node->m_image = image;
    node->m_selectedImage = selected;
    node->m_expandedImage = expanded;
    node->setIcon(0, picture(image, selected, expanded));
    // Only nodes made while check boxes are on get one; turning them on later leaves existing
    // nodes without.
    if (m_checkBoxes)
        node->setCheckState(0, Qt::Unchecked);
    if (slot)
        *slot = node;
    return node;
}

TreeNode *TreeView::Add(TreeNode *relative, Relationship relationship, const QString &key, const QString &text, int image,
                        int selected, int expanded)
{
    // A taken key places nothing.
    TreeNode *node = NewNode(key, text, image, selected, expanded);
    if (!node)
        return nullptr;
    // With no relative the node goes last at top level, whatever the relationship; Child makes it
    // relative's last child, First and Last put it first or last among relative's siblings, Next
    // and Previous just after or before relative.
    QTreeWidgetItem *owner = relative ? relative->parent() : nullptr;
    if (!relative) {
        addTopLevelItem(node);
    } else if (relationship == Child || relationship == First || relationship == Last) {
        QTreeWidgetItem *target = relationship == Child ? relative : owner;
        const bool first = relationship == First;
        if (target)
            first ? target->insertChild(0, node) : target->addChild(node);
        else
            first ? insertTopLevelItem(0, node) : addTopLevelItem(node);
    } else {
        // Relative at index 2: Next inserts at 3, Previous at 2, moving relative to 3.
        const int index = (owner ? owner->indexOfChild(relative) : indexOfTopLevelItem(relative)) + (relationship == Next ? 1 : 0);
        if (owner)
            owner->insertChild(index, node);
        else
            insertTopLevelItem(index, node);
    }
    return node;
}

void TreeView::forgetKeys(TreeNode *node)
{
    if (!node->m_key.isEmpty())
        m_keys.remove(node->m_key);
    // Children's keys go too, down the whole subtree.
    for (int i = 0; i < node->childCount(); ++i)
        forgetKeys(node->Child(i));
}

void TreeView::Remove(TreeNode *node)
{
    // A null node is ignored; otherwise the subtree is taken out with its keys freed, then
    // deleted.
    if (node)
        delete Take(node);
}

TreeNode *TreeView::Take(TreeNode *node)
{
    // The whole subtree's keys leave the index; each node still holds its own key field.
    forgetKeys(node);
    if (QTreeWidgetItem *owner = node->parent())
        owner->removeChild(node);
    else
        takeTopLevelItem(indexOfTopLevelItem(node));
    return node;
}

void TreeView::Clear()
{
    // clear() deletes the items, so the index goes too or it would point at deleted nodes.
    m_keys.clear();
    clear();
}

QList<TreeNode *> TreeView::topLevelNodes() const
{
    QList<TreeNode *> nodes;
    for (int i = 0; i < topLevelItemCount(); ++i)
        nodes << static_cast<TreeNode *>(topLevelItem(i));
    return nodes;
}

void TreeView::mousePressEvent(QMouseEvent *event)
{
    QTreeWidget::mousePressEvent(event);
    emit MouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void TreeView::ScrollDuringDrag(const QDragMoveEvent &event)
{
    // The view's own drag handling keeps the pointer's place for its
    // auto-scroll; its verdict on the drop, given to a copy, is not ours.
    QDragMoveEvent probe(event.position().toPoint(), event.possibleActions(), event.mimeData(), event.buttons(), event.modifiers());
    QTreeWidget::dragMoveEvent(&probe);
}
