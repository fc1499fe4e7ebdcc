#include "store/tree/cTreeView.h"

#include "platform/ui/TreeView.h"

cTreeView::cTreeView(const ProgramProfile &profile)
    : m_profile(profile)
{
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
    if (m_tree)
        m_tree->Clear();
}

void cTreeView::OneLevelUp()
{
    // The root is told by identity: a chapter titled like the book still closes.
    if (m_current && m_current != m_root)
        m_current = m_current->Parent();
}

TreeNode *cTreeView::addChild(TreeNode *parent, const QString &tag, const QString &key, const QString &text, int image,
                              int selected, int expanded)
{
    TreeNode *node = m_tree->Add(parent, TreeView::Child, key, text, image);
    if (!node)
        return nullptr;
    node->Tag = tag;
    // Each picture set anew is a change the view handles: a node has none but
    // its image to begin with.
    if (selected)
        node->setSelectedImage(selected);
    if (expanded)
        node->setExpandedImage(expanded);
    return node;
}

TreeNode *cTreeView::AddBook(const QString &title)
{
    if (!m_ready)
        return nullptr;
    TreeNode *book = m_tree->Add(nullptr, TreeView::Last, {}, title, m_profile.treePictures.book);
    book->Tag = QStringLiteral("book");
    book->setExpanded(true);
    m_root = m_current = book;
    return book;
}

TreeNode *cTreeView::AddChapter(const QString &title, bool expanded, const QString &key)
{
    if (!m_root)
        return nullptr;
    const ProgramProfile::TreePictures &p = m_profile.treePictures;
    TreeNode *chapter = addChild(m_current, QStringLiteral("chapter"), key, title, p.chapter, 0, p.chapterOpen);
    if (!chapter)
        return nullptr;
    chapter->setExpanded(expanded);
    m_current = chapter;
    return chapter;
}

TreeNode *cTreeView::AddSubChapter(const QString &title, const QString &key)
{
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
        topic->setExpanded(true);
    return anchor;
}

TreeNode *cTreeView::TopLevelChapter(TreeNode *node)
{
    while (node && node->Parent() && node->Parent()->Parent())
        node = node->Parent();
    return node && node->Parent() ? node : nullptr;
}

QString cTreeView::ChapterTitle(TreeNode *node)
{
    const TreeNode *chapter = TopLevelChapter(node);
    return chapter ? chapter->text() : QString();
}
