#pragma once

#include "platform/xml/SaxContentHandler.h"
#include "store/BookIds.h"
#include "platform/xml/SaxLexicalHandler.h"

#include <QList>
#include <QString>
#include <optional>

class cTreeView;
class TreeNode;
class TreeView;

// Reads the book file with its chapters expanded and adds a node to a
// cTreeView for every book, chapter, subchapter and topic titled in the
// language: Author's builder takes CurrentLanguage, Translator's the
// language it is given.
//
// An element without a title in the language gets no node, and neither does
// anything inside it, unless a fallback language is given: the element then
// takes its title in that language, and its node is marked untranslated
// (a topic so added counts as not complete). A topic whose title there is
// empty (or blanks) is added under "(no title: " and its id ")", so that it
// can be opened and given one. A node is added once the
// element's titles have been read, before anything inside it. A missing
// attribute that a node needs, or an identifier given twice (BookIds),
// raises StoreError, which ends the parse and leaves the nodes added so far.
//
// A top-level chapter's node is keyed by the chapter's identifier: the name
// of the book file's entity that holds the chapter, which is the identifier
// of its entry in the project file (cProject::getChapterFile finds its file
// by it). Subchapters and topics are keyed by their id attributes.
class cSAXTreeBuilder : public SaxContentHandler, public SaxLexicalHandler
{
public:
    // The book of bookFile as Author's book tree shows it (CurrentLanguage,
    // the main tree's pictures), built into tree by builder: false after a
    // parse error, which the user is shown (once no lock is held).
    static bool BuildMainTree(TreeView &tree, const QString &bookFile, cSAXTreeBuilder &builder);
    static bool BuildMainTree(TreeView &tree, const QString &bookFile);

    // The filler (not owned); must be set before the parse.
    void SetTreeView(cTreeView *treeView) { m_treeView = treeView; }
    void Language(const QString &language) { m_language = language; }
    void FallbackLanguage(const QString &language) { m_fallback = language; }

    void startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const SaxAttributes &attributes) override;
    void endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;
    void characters(QStringView chars) override;
    bool wantsText() const override { return m_inTitle; }
    // A topic's text in one language ("onelang") holds nothing a node is
    // made or named from: it is passed over.
    bool wantsElements() const override;
    void startEntity(const QString &name) override;
    void endEntity(const QString &name) override;

    // Whether the element read last is the book's, so that a chapter goes
    // right into it.
    bool inBook() const { return m_open.size() == 1; }
    // A top-level chapter left as the tree shows it, not read (a book read
    // without that chapter's file): its node as shown, without what is
    // inside it; the caller puts back what the shown node holds.
    void keepChapter(const TreeNode &shown);

protected:
    QString language() const;
    cTreeView *treeView() const { return m_treeView; }
    // True inside the innermost book, chapter, subchapter or topic while it has a node.
    bool insideNode() const;
    // The title in the fallback language of the element whose node is being
    // added ("" without one).
    QString fallbackTitle() const;

    // What the link tree does its own way.
    virtual bool readsIdentifier(const QString &element) const;
    virtual TreeNode *addChapter(const QString &title, bool subchapter);
    virtual TreeNode *addTopic(const QString &title, bool complete);
    virtual void elementStarted(const QString &element, const SaxAttributes &attributes);

    QString m_identifier;

private:
    // One per open book, chapter, subchapter and topic.
    struct Open
    {
        QString element;
        QString identifier;
        bool reachable;       // every element around it has a node
        bool settled = false; // its node has been added, or never will be
        bool node = false;    // it has got its node
        QString title{};      // its first title in the language, with its state
        bool complete = false;
        QString fallback{};   // its first title in the fallback language
        bool titled = false;  // it has a title in either language, if empty
    };

    void startContainer(const QString &localName, const SaxAttributes &attributes);
    void startTitle(const SaxAttributes &attributes);
    void keepTitle();
    // Adds the innermost element's node from the titles it has shown, once
    // (asked at nearly every element, hence inline).
    void settle()
    {
        if (!m_open.isEmpty() && !m_open.constLast().settled)
            addNode();
    }
    void addNode();

    cTreeView *m_treeView = nullptr;
    // The entity being read, which names the chapter it holds.
    QString m_entity;
    std::optional<QString> m_language;
    std::optional<QString> m_fallback;
    bool m_inTitle = false;
    QString m_container;
    bool m_titleInLanguage = false;
    bool m_titleInFallback = false;
    bool m_titleComplete = false; // a topic's title in the state "complete"
    QString m_titleText;
    QList<Open> m_open;
    BookIds m_ids;
};
