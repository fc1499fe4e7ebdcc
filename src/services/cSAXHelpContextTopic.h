#pragma once

#include "services/ContextRecords.h"
#include "services/cPair.h"
#include "store/tree/cSAXTreeBuilder.h"

#include <QHash>
#include <QList>

class TreeView;

// Builds the mapping window's topics tree from the whole book in the
// current language (chapters expanded, no keys, every topic a blue page)
// and turns the context records of its topics into pairs: a record names
// its form by name, a key of the forms tree; its number is not consulted.
// A record is tied to the topic it stands in, and only when that topic has
// a node; a record naming no form of the tree is passed over. Every record
// read, and the identifier of each topic node, are kept for the window's
// OK, which changes only the records of the forms it changed.
class cSAXHelpContextTopic : public cSAXTreeBuilder
{
public:
    void SetMatches(QList<cPair> &pairs) { m_pairs = &pairs; }
    void SetFormsTreeView(TreeView *forms) { m_forms = forms; }
    // Receives the identifier of each topic node.
    void SetTopicIds(QHash<const TreeNode *, QString> &ids) { m_topicIds = &ids; }
    // Every record of the book, tied or not.
    const QList<ContextRecords::Record> &Records() const { return m_records.records(); }

    void endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;
    void characters(QStringView chars) override;
    bool wantsText() const override;
    // The topics' blocks are read too, for the records in them.
    bool wantsElements() const override { return true; }

protected:
    bool readsIdentifier(const QString &element) const override;
    TreeNode *addChapter(const QString &title, bool subchapter) override;
    TreeNode *addTopic(const QString &title, bool complete) override;
    void elementStarted(const QString &element, const SaxAttributes &attributes) override;

private:
    void tieRecord(const QString &name);

    QList<cPair> *m_pairs = nullptr;
    TreeView *m_forms = nullptr;
    QHash<const TreeNode *, QString> *m_topicIds = nullptr;
    ContextRecords m_records;
};
