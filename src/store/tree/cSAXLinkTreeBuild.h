#pragma once

#include "store/tree/cSAXTreeBuilder.h"

// The book tree of the link dialog: chapters and subchapters expanded and
// without keys, and under each topic the anchors of its block in the
// current language, as link targets.
class cSAXLinkTreeBuild : public cSAXTreeBuilder
{
public:
    // The topics' blocks in the tree's language are read too, for their
    // anchors; those in other languages are passed over.
    bool wantsElements() const override { return cSAXTreeBuilder::wantsElements() || m_inLanguage; }
    // Of that block only its anchors: nothing else in it makes a node.
    QStringView soughtElement() const override { return m_inLanguage ? QStringView(u"anchor") : QStringView(); }
    void endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;

protected:
    bool readsIdentifier(const QString &element) const override;
    TreeNode *addChapter(const QString &title, bool subchapter) override;
    void elementStarted(const QString &element, const SaxAttributes &attributes) override;

private:
    // Inside a block in the tree's language.
    bool m_inLanguage = false;
};
