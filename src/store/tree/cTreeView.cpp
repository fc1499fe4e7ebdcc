/*
 * Fills a TreeView around a current node. AddBook makes the root and the current node, AddChapter
 * and AddSubChapter move the current node down to the chapter they add, AddTopic and AddAnchor add
 * nodes under it without moving it, and OneLevelUp moves back up. SetTree must come first, since
 * AddBook adds nothing before it. A top-level chapter from AddChapterApart is made with no parent.
 * PlaceApart later attaches it under the root and expands the nodes held in m_toExpand;
 * OneLevelUp, AddBook and the destructor call it, while ClearTree removes that chapter instead.
 */
#include "store/tree/cTreeView.h"

#include "platform/ui/TreeView.h"

cTreeView::cTreeView(const ProgramProfile &profile)
    : m_profile(profile)
{
}

cTreeView::~cTreeView()
{
    PlaceApart();
}

void cTreeView::SetTree(TreeView *tree, const QList<QIcon> &images)
{
    m_tree = tree;
    m_tree->setImageList(images);
    m_ready = true;
}

void cTreeView::ClearTree()
{
    // The nodes are gone, so no root or current node is left to add under.
    m_root = m_current = nullptr;
    m_toExpand.clear();
    if (m_tree) {
        m_tree->Remove(m_apart);
        m_tree->Clear();
    }
    m_apart = nullptr;
}

void cTreeView::OneLevelUp()
{
    // The root is told by identity: a chapter titled like the book still closes.
    if (!m_current || m_current == m_root)
        return;
    if (m_current == m_apart)
        PlaceApart();
    m_current = m_current->Parent();
}

TreeNode *cTreeView::addChild(TreeNode *parent, const QString &tag, const QString &key, const QString &text, int image,
                              int selected, int expanded)
{
    // With a null parent, NewNode makes a node outside the view; this is how AddChapterApart
    // starts a top-level chapter. Otherwise the node goes in as a child of parent.
    TreeNode *node = parent ? m_tree->Add(parent, TreeView::Child, key, text, image, selected, expanded)
                            : m_tree->NewNode(key, text, image, selected, expanded);
    if (node)
        node->Tag = tag;
    return node;
}

void cTreeView::expand(TreeNode *node)
{
    // A node outside the view cannot keep its expanded state yet.
    if (node->treeWidget())
        node->setExpanded(true);
    else
        m_toExpand << node;
}

TreeNode *cTreeView::AddBook(const QString &title)
{
    if (!m_ready)
        return nullptr;
    PlaceApart(); // it belongs under the book before this one
    TreeNode *book = m_tree->Add(nullptr, TreeView::Last, {}, title, m_profile.treePictures.book);
    book->Tag = QStringLiteral("book");
    book->setExpanded(true);
    m_root = m_current = book;
    return book;
}

TreeNode *cTreeView::AddChapter(const QString &title, bool expanded, const QString &key)
{
    return addChapter(m_current, title, expanded, key);
}

TreeNode *cTreeView::AddChapterApart(const QString &title)
{
    // A chapter is only kept apart when it goes directly under the book. Nested deeper, it is
    // added under the current node like AddChapter, expanded and without a key.
    const bool topLevel = m_root && m_current == m_root;
    TreeNode *chapter = addChapter(topLevel ? nullptr : m_current, title, true, {});
    if (topLevel)
        m_apart = chapter;
    return chapter;
}

void cTreeView::PlaceApart()
{
    if (!m_apart)
        return;
    m_root->addChild(m_apart);
    m_apart = nullptr;
    for (TreeNode *node : std::as_const(m_toExpand))
        node->setExpanded(true);
    m_toExpand.clear();
}

TreeNode *cTreeView::addChapter(TreeNode *parent, const QString &title, bool expanded, const QString &key)
{
    // With no root (before AddBook or after ClearTree), nothing is added and the current node
    // stays as it is.
    if (!m_root)
        return nullptr;
    const ProgramProfile::TreePictures &p = m_profile.treePictures;
    TreeNode *chapter = addChild(parent, QStringLiteral("chapter"), key, title, p.chapter, 0, p.chapterOpen);
    if (!chapter)
        return nullptr;
    if (expanded)
        expand(chapter);
    // The chapter becomes current, so what follows goes inside it until OneLevelUp closes it.
    m_current = chapter;
    return chapter;
}

TreeNode *cTreeView::AddSubChapter(const QString &title, const QString &key)
{
    // A subchapter is a collapsed chapter under the current node whose Tag is then replaced by the
    // profile's.
    TreeNode *chapter = AddChapter(title, false, key);
    if (chapter)
        chapter->Tag = m_profile.subchapterTag;
    return chapter;
}

TreeNode *cTreeView::AddTopic(const QString &title, bool complete, const QString &key)
{
    if (!m_root)
        return nullptr;
    const ProgramProfile::TreePictures &p = m_profile.treePictures;
    const int image = complete ? p.topicComplete : p.topicUncomplete;
    const int selected = complete ? p.topicCompleteSelected : p.topicUncompleteSelected;
    // A topic never becomes current, so AddAnchor finds it as the current node's last child.
    return addChild(m_current, QStringLiteral("topic"), key, title, image, selected, 0);
}

TreeNode *cTreeView::AddAnchor(const QString &text, const QString &key)
{
    if (!m_root || !m_current->Children())
        return nullptr;
    TreeNode *topic = m_current->Child(m_current->Children() - 1);
    const ProgramProfile::TreePictures &p = m_profile.treePictures;
    TreeNode *anchor = addChild(topic, QStringLiteral("anchor"), key, text, p.anchor, p.anchorSelected, 0);
    // The topic opens with its first anchor.
    if (anchor && topic->Children() == 1)
        expand(topic);
    return anchor;
}

TreeNode *cTreeView::TopLevelChapter(TreeNode *node)
{
    // Climbs until the parent is the book, which has no parent. For example, topic, then
    // subchapter, then chapter, then book stops at the chapter. The book itself gives null.
    while (node && node->Parent() && node->Parent()->Parent())
        node = node->Parent();
    return node && node->Parent() ? node : nullptr;
}

QString cTreeView::ChapterID(TreeNode *node)
{
    const TreeNode *chapter = TopLevelChapter(node);
    return chapter ? chapter->Key() : QString();
}

QString cTreeView::ElementID(TreeNode *node)
{
    // Only a top-level chapter gives "". Every other node, the book included, gives its own Key.
    return TopLevelChapter(node) == node ? QString() : node->Key();
}
