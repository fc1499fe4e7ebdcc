#pragma once

#include "platform/sys/ProgramProfile.h"

#include <QIcon>
#include <QList>
#include <QString>

class TreeNode;
class TreeView;

// Fills a book tree around a current node that moves down when a chapter
// opens and back up when it closes. Both programs use it; they differ in the
// pictures of their image lists and in the Tag of subchapter nodes, which
// their profiles give.
// A fresh cTreeView serves each build.
class cTreeView
{
public:
    // The profile gives the pictures and the Tag of subchapter nodes.
    explicit cTreeView(const ProgramProfile &profile = ProgramProfile::author());
    // A chapter still built apart enters the view: the tree keeps what was read.
    ~cTreeView();
    cTreeView(const cTreeView &) = delete;
    cTreeView &operator=(const cTreeView &) = delete;

    TreeNode *CurrentNode() const { return m_current; }
    void SetTree(TreeView *tree, const QList<QIcon> &images);
    // Removes every node; the filler then has no root until AddBook.
    void ClearTree();
    // The current node's parent becomes current; at the root nothing changes.
    void OneLevelUp();
    // Each Add answers the node added, or null when nothing was added.
    TreeNode *AddBook(const QString &title);
    TreeNode *AddChapter(const QString &title, bool expanded = false, const QString &key = {});
    // A chapter node keyed by the subchapter's identifier, tagged as the
    // profile says: "chapter" in Author, "subchapter" in Translator.
    TreeNode *AddSubChapter(const QString &title, const QString &key);
    // An expanded chapter without a key that, at the top level, is built
    // apart from the view and enters it whole when it closes (OneLevelUp),
    // or when the parse ends early (PlaceApart, or this filler going): the
    // view hears of one node per chapter instead of one per node. Until then
    // the chapter's nodes are not in the view, so only a builder that does
    // not look for them there during the build adds chapters so.
    TreeNode *AddChapterApart(const QString &title);
    // The chapter being built apart, if any, enters the view.
    void PlaceApart();
    TreeNode *AddTopic(const QString &title, bool complete, const QString &key);
    // Under the last child of the current node (the topic added last), which
    // is then expanded.
    TreeNode *AddAnchor(const QString &text, const QString &key);

    // The top-level chapter holding node (node itself when it is one);
    // null for the book node.
    static TreeNode *TopLevelChapter(TreeNode *node);
    // The identifier of that chapter (its Key), "" for the book node: which
    // chapter file holds a node, whatever the chapter's title is now.
    static QString ChapterID(TreeNode *node);
    // The id attribute of node's element in its chapter file: its Key, but
    // "" for a top-level chapter, whose element carries none.
    static QString ElementID(TreeNode *node);

private:
    // Null parent: a node not yet in the view.
    TreeNode *addChild(TreeNode *parent, const QString &tag, const QString &key, const QString &text, int image,
                       int selected, int expanded);
    TreeNode *addChapter(TreeNode *parent, const QString &title, bool expanded, const QString &key);
    // Expands node now, or once it is in the view.
    void expand(TreeNode *node);

    const ProgramProfile &m_profile;
    TreeView *m_tree = nullptr;
    TreeNode *m_root = nullptr;
    TreeNode *m_current = nullptr;
    TreeNode *m_apart = nullptr;    // the top-level chapter built outside the view
    QList<TreeNode *> m_toExpand;   // its nodes to expand once it is placed
    bool m_ready = false;
};
