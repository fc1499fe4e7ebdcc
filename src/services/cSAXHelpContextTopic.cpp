#include "services/cSAXHelpContextTopic.h"

#include "platform/ui/TreeView.h"
#include "platform/xml/XmlEcho.h"
#include "services/ContextHelpTree.h"
#include "store/tree/cTreeView.h"

namespace {

const QString Context = QStringLiteral("context");
const QString Topic = QStringLiteral("topic");

} // namespace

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
    return treeView()->AddTopic(title, true, {});
}

void cSAXHelpContextTopic::elementStarted(const QString &element, const SaxAttributes &)
{
    if (element == Topic) {
        m_inTopic = true;
    } else if (element == Context) {
        m_inRecord = true;
        m_name.clear();
    } else if (m_inRecord && (element == QLatin1String("id") || element == QLatin1String("name"))) {
        m_role = element;
    }
}

void cSAXHelpContextTopic::characters(QStringView chars)
{
    cSAXTreeBuilder::characters(chars);
    if (m_role == QLatin1String("name")) {
        const QString text = XmlEcho::trimmedText(chars);
        if (!text.isEmpty())
            m_name = text;
    }
}

bool cSAXHelpContextTopic::wantsText() const
{
    return cSAXTreeBuilder::wantsText() || m_role == QLatin1String("name");
}

void cSAXHelpContextTopic::endElement(const QString &namespaceURI, const QString &localName, const QString &qName)
{
    cSAXTreeBuilder::endElement(namespaceURI, localName, qName);
    if (localName == Topic) {
        m_inTopic = false;
    } else if (localName == Context) {
        tieRecord();
        m_inRecord = false;
        m_role.clear();
    } else if (localName == QLatin1String("id") || localName == QLatin1String("name")) {
        m_role.clear();
    }
}

// Inside a topic that has its node, that node is the last child of the
// current node: topics hold no chapters.
void cSAXHelpContextTopic::tieRecord()
{
    TreeNode *form = m_forms ? m_forms->node(m_name) : nullptr;
    if (!form || !m_inTopic || !insideNode())
        return;
    TreeNode *parent = treeView()->CurrentNode();
    TreeNode *topic = parent->Child(parent->Children() - 1);
    m_pairs->append(cPair(form, topic));
    ContextHelpTree::markAssigned(topic, true);
    for (TreeNode *member : ContextHelpTree::group(form))
        ContextHelpTree::markAssigned(member, true);
}
