#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPersistentModelIndex>
#include <QTreeWidget>
#include <QTreeWidgetItem>

class TreeView;

// A tree node as the book trees use it: a Tag naming its kind, a Key unique
// in its tree (or empty), a picture from the tree's image list (with its own
// pictures, when given, for the selected and the expanded node), a check box.
class TreeNode : public QTreeWidgetItem
{
public:
    QString Tag;

    QString text() const { return QTreeWidgetItem::text(0); }
    void setText(const QString &text) { QTreeWidgetItem::setText(0, text); }
    QString Key() const { return m_key; }
    // Fails (false) when another node of the tree has the key.
    bool setKey(const QString &key);
    int Image() const { return m_image; }
    void setImage(int image);
    // 0: none; the node then shows Image.
    int SelectedImage() const { return m_selectedImage; }
    void setSelectedImage(int image);
    int ExpandedImage() const { return m_expandedImage; }
    void setExpandedImage(int image);
    // A node standing in for a title not yet translated: it shows another
    // language's title, in italics, with a tool tip that says so.
    bool Untranslated() const { return m_untranslated; }
    void setUntranslated(bool untranslated);
    bool Checked() const { return checkState(0) == Qt::Checked; }
    void setChecked(bool checked) { setCheckState(0, checked ? Qt::Checked : Qt::Unchecked); }

    TreeNode *Parent() const { return static_cast<TreeNode *>(parent()); }
    TreeNode *Child(int index) const { return static_cast<TreeNode *>(child(index)); }
    int Children() const { return childCount(); }
    TreeNode *Next() const;
    TreeNode *Previous() const;
    TreeNode *Root() const;
    // The texts from the top-level node down to this one, joined with "\".
    QString FullPath() const;
    TreeView *tree() const;

private:
    friend class TreeView;
    void showPictures();

    QString m_key;
    int m_image = 0;
    int m_selectedImage = 0;
    int m_expandedImage = 0;
    bool m_untranslated = false;
};

class TreeView : public QTreeWidget
{
    Q_OBJECT
public:
    // Where a new node goes relative to the given one.
    enum Relationship { First, Last, Next, Previous, Child };

    explicit TreeView(QWidget *parent = nullptr);

    // Pictures are numbered from 1, as the node's Image refers to them.
    void setImageList(const QList<QIcon> &pictures);
    const QList<QIcon> &pictures() const { return m_pictures; }
    QIcon picture(int image) const;
    // One icon showing image, selected in the Selected mode and expanded in
    // the On (open) state; 0 stands for image.
    QIcon picture(int image, int selected, int expanded) const;
    void setCheckBoxes(bool on) { m_checkBoxes = on; }

    // Adds a node; relative none adds a top-level node last. Returns nullptr
    // when the key is taken. The selected and expanded pictures are as
    // TreeNode's (0: none).
    TreeNode *Add(TreeNode *relative, Relationship relationship, const QString &key, const QString &text, int image = 0,
                  int selected = 0, int expanded = 0);
    // A node of this tree not placed in it yet, its key taken (nullptr when
    // the key is taken already). A subtree built on it outside the view and
    // then placed whole costs the view one update instead of one per node.
    TreeNode *NewNode(const QString &key, const QString &text, int image, int selected = 0, int expanded = 0);
    TreeNode *node(const QString &key) const { return m_keys.value(key); }
    // Removes the node with its whole subtree.
    void Remove(TreeNode *node);
    // Takes the node with its whole subtree out of the tree, their keys
    // freed; the caller owns it.
    TreeNode *Take(TreeNode *node);
    void Clear();
    TreeNode *selectedNode() const { return static_cast<TreeNode *>(currentItem()); }
    // Where node stands, followed through changes of the tree around it;
    // invalid once the node is taken out or moved.
    QPersistentModelIndex placeOf(TreeNode *node) const { return indexFromItem(node); }
    // The node at a place; null for an invalid one.
    TreeNode *nodeAt(const QPersistentModelIndex &place) const
    {
        return place.isValid() ? static_cast<TreeNode *>(itemFromIndex(place)) : nullptr;
    }
    QList<TreeNode *> topLevelNodes() const;
    // Scrolls while a drag that the window handles itself hovers near an
    // edge, as the view does for the drags it takes.
    void ScrollDuringDrag(const QDragMoveEvent &event);

signals:
    // A mouse press at position (viewport coordinates), raised after the
    // tree has selected or expanded what the press hit.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &position);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    friend class TreeNode;
    void forgetKeys(TreeNode *node);

    QHash<QString, TreeNode *> m_keys;
    QList<QIcon> m_pictures;
    mutable QHash<quint64, QIcon> m_combined; // by image, selected and expanded picture
    bool m_checkBoxes = false;
};
