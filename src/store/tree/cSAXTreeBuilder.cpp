#include "store/tree/cSAXTreeBuilder.h"

#include "platform/xml/XmlEcho.h"
#include "store/BookElements.h"
#include "store/mCommon.h"
#include "store/tree/cTreeView.h"

namespace {

const QString Title = QStringLiteral("title");
const QString OneLang = QStringLiteral("onelang");
const QString Topic = QStringLiteral("topic");

} // namespace

QString cSAXTreeBuilder::language() const
{
    return m_language.value_or(mCommon::CurrentLanguage);
}

bool cSAXTreeBuilder::insideNode() const
{
    return !m_open.isEmpty() && m_open.last().node;
}

void cSAXTreeBuilder::startElement(const QString &, const QString &localName, const QString &,
                                   const SaxAttributes &attributes)
{
    if (BookElements::isContainer(localName)) {
        m_container = localName;
        if (readsIdentifier(localName))
            m_identifier = BookElements::required(attributes, u"id").toString();
        if (localName != OneLang)
            m_open.append({false, m_open.isEmpty() || (m_open.last().node && m_open.last().reachable)});
    } else if (localName == Title && !m_container.isEmpty() && m_container != OneLang) {
        startTitle(attributes);
    }
    elementStarted(localName, attributes);
}

void cSAXTreeBuilder::startTitle(const SaxAttributes &attributes)
{
    m_inTitle = true;
    m_titleText.clear();
    m_titleLanguage = BookElements::required(attributes, u"lang").toString();
    if (m_container == Topic)
        m_titleState = BookElements::required(attributes, u"state").toString();
}

void cSAXTreeBuilder::characters(QStringView chars)
{
    // A title's text is taken whole, however the parser splits it.
    if (m_inTitle)
        m_titleText += chars;
}

void cSAXTreeBuilder::endElement(const QString &, const QString &localName, const QString &)
{
    if (localName == Title && m_inTitle) {
        addNode();
        m_inTitle = false;
        m_titleLanguage.clear();
        m_titleState.clear();
    } else if (BookElements::isContainer(localName)) {
        m_container.clear();
        if (localName == OneLang)
            return;
        if (localName != Topic && m_open.last().node)
            m_treeView->OneLevelUp();
        m_open.removeLast();
    }
}

void cSAXTreeBuilder::addNode()
{
    if (!m_treeView || m_titleLanguage != language())
        return;
    const QString text = XmlEcho::trimmedText(m_titleText);
    Open &open = m_open.last();
    if (text.isEmpty() || open.node || !open.reachable)
        return;
    TreeNode *node = nullptr;
    if (m_container == QLatin1String("book"))
        node = m_treeView->AddBook(text);
    else if (m_container == QLatin1String("chapter"))
        node = addChapter(text, false);
    else if (m_container == QLatin1String("subchapter"))
        node = addChapter(text, true);
    else if (m_container == Topic)
        node = addTopic(text, m_titleState == QLatin1String("complete"));
    open.node = node != nullptr;
}

bool cSAXTreeBuilder::readsIdentifier(const QString &element) const
{
    return element == Topic || element == QLatin1String("subchapter");
}

TreeNode *cSAXTreeBuilder::addChapter(const QString &title, bool subchapter)
{
    return subchapter ? m_treeView->AddSubChapter(title, m_identifier) : m_treeView->AddChapter(title);
}

TreeNode *cSAXTreeBuilder::addTopic(const QString &title, bool complete)
{
    return m_treeView->AddTopic(title, complete, m_identifier);
}

void cSAXTreeBuilder::elementStarted(const QString &, const SaxAttributes &)
{
}
