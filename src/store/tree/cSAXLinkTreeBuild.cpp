/*
 * Narrows the main tree builder for link targets: only topics read their id, and chapters and
 * subchapters are added apart with their title alone. m_inLanguage is set at the start of a
 * onelang block whose lang is the tree's language and cleared at its end; while it is set, each
 * anchor becomes a node under its topic.
 */
#include "store/tree/cSAXLinkTreeBuild.h"

#include "store/BookElements.h"
#include "store/tree/cTreeView.h"

bool cSAXLinkTreeBuild::readsIdentifier(const QString &element) const
{
    return element == QLatin1String("topic");
}

// The subchapter flag is ignored: chapters and subchapters both go through AddChapterApart.
TreeNode *cSAXLinkTreeBuild::addChapter(const QString &title, bool)
{
    // Nothing looks at the tree before the parse ends.
    return treeView()->AddChapterApart(title);
}

void cSAXLinkTreeBuild::elementStarted(const QString &element, const SaxAttributes &attributes)
{
    if (BookElements::isElement(element, u"onelang")) {
        // A block in any other language sets this to false.
        m_inLanguage = BookElements::required(attributes, u"lang") == language();
    } else if (m_inLanguage && BookElements::isElement(element, u"anchor")) {
        const QString id = BookElements::required(attributes, u"id").toString();
        const QString name = BookElements::required(attributes, u"name").toString();
        // Inside the block the innermost open element is its topic.
        if (insideNode())
            treeView()->AddAnchor(name, id);
    }
}

void cSAXLinkTreeBuild::endElement(const QString &namespaceURI, const QString &localName, const QString &qName)
{
    // Cleared before the base handles the end, so a onelang end never leaves the flag set.
    if (BookElements::isElement(localName, u"onelang"))
        m_inLanguage = false;
    cSAXTreeBuilder::endElement(namespaceURI, localName, qName);
}
