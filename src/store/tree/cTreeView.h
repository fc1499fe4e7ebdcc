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
    TreeNode *AddTopic(const QString &title, bool complete, const QString &key);
    // Under the last child of the current node (the topic added last), which
    // is then expanded.
    TreeNode *AddAnchor(const QString &text, const QString &key);

    // The top-level chapter holding node (node itself when it is one);
    // null for the book node.
    static TreeNode *TopLevelChapter(TreeNode *node);
    // The title of that chapter, "" for the book node: the tree's own answer
    // to which chapter file holds a node, right also for titles with "\".
    static QString ChapterTitle(TreeNode *node);

private:
    TreeNode *addChild(TreeNode *parent, const QString &tag, const QString &key, const QString &text, int image,
                       int selected, int expanded);

    const ProgramProfile &m_profile;
    TreeView *m_tree = nullptr;
    TreeNode *m_root = nullptr;
    TreeNode *m_current = nullptr;
    bool m_ready = false;
};
