/*
 * Turns the SAX events of a book into nodes of a cTreeView. Each container except onelang pushes
 * an Open entry. Its titles are collected until the first element that is not a title, or until
 * the container ends; settle runs at those points, before the next element is handled. Choice of
 * text: the title in the tree's language; else the fallback language's title, with the node marked
 * untranslated; else, for a topic that had a title in either, "(no title: id)". A container gets a
 * node only when its parent has one.
 */
#include "store/tree/cSAXTreeBuilder.h"

#include "platform/ui/TreeView.h"
#include "platform/xml/XmlEcho.h"
#include "store/BookElements.h"
#include "store/mCommon.h"
#include "store/tree/BookTreePictures.h"
#include "store/tree/cTreeView.h"

namespace {

const QString OneLang = QStringLiteral("onelang");
const QString Topic = QStringLiteral("topic");
const QString UntitledTopic = QStringLiteral("(no title: %1)");

} // namespace

bool cSAXTreeBuilder::BuildMainTree(TreeView &tree, const QString &bookFile, cSAXTreeBuilder &builder)
{
    cTreeView filler;
    // A local cTreeView, set up with the main tree's pictures and emptied, fills the tree while
    // the whole book is read.
    filler.SetTree(&tree, BookTreePictures::mainTree());
    filler.ClearTree();
    builder.SetTreeView(&filler);
    return BookElements::readWholeBook(bookFile, builder);
}

bool cSAXTreeBuilder::BuildMainTree(TreeView &tree, const QString &bookFile)
{
    cSAXTreeBuilder builder;
    return BuildMainTree(tree, bookFile, builder);
}

QString cSAXTreeBuilder::language() const
{
    // With no language set, mCommon::CurrentLanguage is read at each call.
    return m_language.value_or(mCommon::CurrentLanguage);
}

bool cSAXTreeBuilder::insideNode() const
{
    return !m_open.isEmpty() && m_open.last().node;
}

QString cSAXTreeBuilder::fallbackTitle() const
{
    return m_open.isEmpty() ? QString() : m_open.last().fallback;
}

void cSAXTreeBuilder::startElement(const QString &, const QString &localName, const QString &,
                                   const SaxAttributes &attributes)
{
    try {
        const bool title = BookElements::isElement(localName, u"title");
        // The titles come first: whatever follows them needs its container's node.
        if (!title)
            settle();
        if (title) {
            // Only a container's own titles count: those inside a onelang block, or outside any
            // container, are passed over.
            if (!m_container.isEmpty() && m_container != OneLang)
                startTitle(attributes);
        } else if (BookElements::isContainer(localName)) {
            startContainer(localName, attributes);
        }
        // The hook runs for every element, titles included.
        elementStarted(localName, attributes);
    } catch (...) {
        // The parse ends here, and the tree keeps what was read.
        if (m_treeView)
            m_treeView->PlaceApart();
        throw;
    }
}

bool cSAXTreeBuilder::wantsElements() const
{
    // This is false only while the current container is a onelang block.
    return !BookElements::isElement(m_container, u"onelang");
}

void cSAXTreeBuilder::startEntity(const QString &name)
{
    // A top-level chapter that starts while this is set takes it as its identifier.
    m_entity = name;
}

void cSAXTreeBuilder::endEntity(const QString &)
{
    m_entity.clear();
}

void cSAXTreeBuilder::keepChapter(const TreeNode &shown)
{
    // Settling first makes sure the enclosing book's node exists before the kept chapter is added
    // under it.
    settle();
    if (!m_treeView || !insideNode())
        return;
    TreeNode *node = m_treeView->AddChapter(shown.text(), false, shown.Key());
    if (!node)
        return;
    node->setUntranslated(shown.Untranslated());
    // The kept chapter gets no children here, so the tree steps back to the book level at once.
    m_treeView->OneLevelUp();
}

void cSAXTreeBuilder::startContainer(const QString &localName, const SaxAttributes &attributes)
{
    m_container = localName;
    m_ids.note(localName, attributes);
    if (readsIdentifier(localName))
        m_identifier = BookElements::required(attributes, u"id").toString();
    else if (localName == QLatin1String("chapter") && m_open.size() == 1)
        m_identifier = m_entity;
    if (localName != OneLang)
        m_open.append({localName, m_identifier, m_open.isEmpty() || (m_open.last().node && m_open.last().reachable)});
}

void cSAXTreeBuilder::startTitle(const SaxAttributes &attributes)
{
    m_inTitle = true;
    m_titleText.clear();
    // Only what the title is taken for is kept, not the attributes' texts.
    const QStringView titleLanguage = BookElements::required(attributes, u"lang");
    m_titleInLanguage = titleLanguage == language();
    // With no fallback language set, no title counts as a fallback.
    m_titleInFallback = m_fallback && titleLanguage == *m_fallback;
    // Only topic titles are asked for a state, and there it is required.
    m_titleComplete = m_container == Topic && BookElements::required(attributes, u"state") == u"complete";
}

void cSAXTreeBuilder::characters(QStringView chars)
{
    // A title's text is taken whole, however the parser splits it.
    if (m_inTitle)
        m_titleText += chars;
}

void cSAXTreeBuilder::endElement(const QString &, const QString &localName, const QString &)
{
    if (m_inTitle && BookElements::isElement(localName, u"title")) {
        keepTitle();
        m_inTitle = false;
    } else if (BookElements::isContainer(localName)) {
        m_container.clear();
        // A onelang was never pushed, so nothing is popped.
        if (localName == OneLang)
            return;
        settle();
        // Only a book, chapter or subchapter that got a node steps the tree back a level.
        if (localName != Topic && m_open.last().node)
            m_treeView->OneLevelUp();
        m_open.removeLast();
    }
}

void cSAXTreeBuilder::keepTitle()
{
    const QString text = XmlEcho::trimmedText(m_titleText);
    Open &open = m_open.last();
    // Once the node is placed, any later title is ignored.
    if (open.settled)
        return;
    // A blank title still marks the container as titled. Example: topic "t7" whose only title is
    // blank is shown as "(no title: t7)".
    open.titled = open.titled || m_titleInLanguage || m_titleInFallback;
    if (m_titleInLanguage && open.title.isEmpty())
        open.complete = m_titleComplete;
    if (text.trimmed().isEmpty())
        return;
    if (m_titleInLanguage && open.title.isEmpty()) {
        open.title = text;
        open.complete = m_titleComplete;
    }
    // The first title in the fallback language that is not blank is kept.
    if (m_titleInFallback && open.fallback.isEmpty())
        open.fallback = text;
}

void cSAXTreeBuilder::addNode()
{
    Open &open = m_open.last();
    open.settled = true;
    // The node is untranslated when it has no title in the language but has a fallback title.
    const bool untranslated = open.title.isEmpty() && !open.fallback.isEmpty();
    QString text = untranslated ? open.fallback : open.title;
    // A topic whose title is empty is still there to be opened and titled.
    if (text.isEmpty() && open.titled && open.element == Topic)
        text = UntitledTopic.arg(open.identifier);
    // The entry is settled even when no node is made, so later titles cannot add one.
    if (!m_treeView || text.isEmpty() || !open.reachable)
        return;
    // addChapter and addTopic read m_identifier, so it is set to this container's identifier.
    m_identifier = open.identifier;
    TreeNode *node = nullptr;
    if (open.element == QLatin1String("book"))
        node = m_treeView->AddBook(text);
    else if (open.element == QLatin1String("chapter"))
        node = addChapter(text, false);
    else if (open.element == QLatin1String("subchapter"))
        node = addChapter(text, true);
    else if (open.element == Topic)
        node = addTopic(text, !untranslated && open.complete);
    open.node = node != nullptr;
    if (node && untranslated)
        node->setUntranslated(true);
}

bool cSAXTreeBuilder::readsIdentifier(const QString &element) const
{
    return element == Topic || element == QLatin1String("subchapter");
}

TreeNode *cSAXTreeBuilder::addChapter(const QString &title, bool subchapter)
{
    // A subchapter's identifier comes from its id attribute; a top-level chapter's comes from its
    // entity name.
    return subchapter ? m_treeView->AddSubChapter(title, m_identifier) : m_treeView->AddChapter(title, false, m_identifier);
}

TreeNode *cSAXTreeBuilder::addTopic(const QString &title, bool complete)
{
    return m_treeView->AddTopic(title, complete, m_identifier);
}

void cSAXTreeBuilder::elementStarted(const QString &, const SaxAttributes &)
{
}
