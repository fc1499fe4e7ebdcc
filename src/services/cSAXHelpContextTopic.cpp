/*
 * Builds the topics tree through cSAXTreeBuilder and feeds the same SAX events into an embedded
 * ContextRecords. When a record completes, it can be tied to the topic node most recently added.
 * Topic nodes get their identifiers from m_records.topic(). Start tags reach m_records through
 * elementStarted; end tags reach it after the tree builder has handled them.
 */
#include "services/cSAXHelpContextTopic.h"

#include "platform/ui/TreeView.h"
#include "services/ContextHelpTree.h"
#include "store/tree/cTreeView.h"

bool cSAXHelpContextTopic::readsIdentifier(const QString &) const
{
    return false;
}

TreeNode *cSAXHelpContextTopic::addChapter(const QString &title, bool)
{
    return treeView()->AddChapter(title, true);
}

TreeNode *cSAXHelpContextTopic::addTopic(const QString &title, bool)
{
    TreeNode *node = treeView()->AddTopic(title, true, {});
    // Identifiers are collected only when SetTopicIds has supplied a hash.
    if (m_topicIds)
        m_topicIds->insert(node, m_records.topic());
    return node;
}

void cSAXHelpContextTopic::elementStarted(const QString &element, const SaxAttributes &attributes)
{
    m_records.startElement({}, element, {}, attributes);
}

void cSAXHelpContextTopic::characters(QStringView chars)
{
    cSAXTreeBuilder::characters(chars);
    m_records.characters(chars);
}

bool cSAXHelpContextTopic::wantsText() const
{
    return cSAXTreeBuilder::wantsText() || m_records.wantsText();
}

void cSAXHelpContextTopic::endElement(const QString &namespaceURI, const QString &localName, const QString &qName)
{
    cSAXTreeBuilder::endElement(namespaceURI, localName, qName);
    // Comparing the record count before and after forwarding the end tag shows whether this tag
    // finished a record. Only then is the newest record tied to a form, by its name.
    const qsizetype read = m_records.records().size();
    m_records.endElement(namespaceURI, localName, qName);
    if (m_records.records().size() > read)
        tieRecord(m_records.records().constLast().name);
}

// Inside a topic that has its node, that node is the last child of the
// current node: topics hold no chapters.
void cSAXHelpContextTopic::tieRecord(const QString &name)
{
    TreeNode *form = m_forms ? m_forms->node(name) : nullptr;
    // A name missing from the forms tree, or no forms tree at all, leaves the record untied; it is
    // still kept in Records().
    if (!form || !insideNode())
        return;
    TreeNode *parent = treeView()->CurrentNode();
    TreeNode *topic = parent->Child(parent->Children() - 1);
    m_pairs->append(cPair(form, topic));
    // The topic, the form and every member of the form's group are marked assigned.
    ContextHelpTree::markAssigned(topic, true);
    for (TreeNode *member : ContextHelpTree::group(form))
        ContextHelpTree::markAssigned(member, true);
}
