#pragma once

#include "services/cPair.h"
#include "store/tree/cSAXTreeBuilder.h"

#include <QList>

class TreeView;

// Builds the mapping window's topics tree from the whole book in the
// current language (chapters expanded, no keys, every topic a blue page)
// and turns the context records of its topics into pairs: a record names
// its form by name, a key of the forms tree; its number is not consulted.
// A record is tied to the topic it stands in, and only when that topic has
// a node; a record naming no form of the tree is passed over.
class cSAXHelpContextTopic : public cSAXTreeBuilder
{
public:
    void SetMatches(QList<cPair> &pairs) { m_pairs = &pairs; }
    void SetFormsTreeView(TreeView *forms) { m_forms = forms; }

    void endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;
    void characters(QStringView chars) override;
    bool wantsText() const override;

protected:
    bool readsIdentifier(const QString &element) const override;
    TreeNode *addChapter(const QString &title, bool subchapter) override;
    TreeNode *addTopic(const QString &title, bool complete) override;
    void elementStarted(const QString &element, const SaxAttributes &attributes) override;

private:
    void tieRecord();

    QList<cPair> *m_pairs = nullptr;
    TreeView *m_forms = nullptr;
    bool m_inTopic = false;
    bool m_inRecord = false;
    QString m_role;
    QString m_name;
};
