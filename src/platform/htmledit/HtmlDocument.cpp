/*
 * Keeps every node in a map keyed by id that owns it, with the tree linked through parents and
 * children. Most reads and creations call sync first, which asks the bound mirror to refresh a
 * document marked stale. Each creation records a mutation that also marks node ids unconfirmed,
 * and the first mutation of a journal tells the mirror. Nodes dropped from the tree stay owned
 * until releaseDetached frees them.
 */
#include "platform/htmledit/HtmlDocument.h"

#include "platform/htmledit/HtmlDomError.h"
#include "platform/htmledit/HtmlMirror.h"
#include "platform/htmledit/HtmlParser.h"
#include "platform/htmledit/HtmlSerializer.h"
#include "platform/htmledit/HtmlSnapshot.h"

#include <QJsonArray>

#include <algorithm>
#include <utility>

HtmlDocument::HtmlDocument()
    : HtmlDocument(QString())
{
}

HtmlDocument::HtmlDocument(const QString &html)
{
    setHtml(html);
}

HtmlDocument::~HtmlDocument() = default;

void HtmlDocument::setHtml(const QString &html)
{
    // The unconfirmed set is emptied too: the new text is the truth, so nothing remains for the
    // page to send again.
    m_root = HtmlParser::parse(*this, html);
    m_journal.clear();
    m_unconfirmed.clear();
    m_stale = false;
}

QString HtmlDocument::html() const
{
    sync();
    return HtmlSerializer::inner(*m_root);
}

HtmlNode *HtmlDocument::documentNode() const
{
    sync();
    return m_root;
}

HtmlNode *HtmlDocument::documentElement() const
{
    sync();
    for (HtmlNode *child : m_root->m_children) {
        if (child->m_type == HtmlNode::Element)
            return child;
    }
    return nullptr;
}

HtmlNode *HtmlDocument::body() const
{
    HtmlNode *html = documentElement();
    if (!html)
        return nullptr;
    for (HtmlNode *child : html->m_children) {
        if (child->m_type == HtmlNode::Element && child->m_name == QLatin1String("body"))
            return child;
    }
    return nullptr;
}

HtmlNode *HtmlDocument::nodeById(int id) const
{
    sync();
    return find(id);
}

HtmlNode *HtmlDocument::find(int id) const
{
    const auto found = m_nodes.find(id);
    return found == m_nodes.end() ? nullptr : found->second.get();
}

HtmlNode *HtmlDocument::createElement(const QString &name)
{
    sync();
    const QString tag = name.toLower();
    // A name must start with a letter and hold only letters, digits and '-': "H1" becomes "h1" and
    // passes, while "1p" or "my_tag" throws.
    const bool valid = !tag.isEmpty() && tag.front().isLetter()
                       && std::all_of(tag.begin(), tag.end(), [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('-'); });
    if (!valid)
        throw HtmlDomError(QStringLiteral("Invalid element name \"%1\".").arg(name));
    HtmlNode *node = newNode(HtmlNode::Element);
    node->m_name = tag;
    record({HtmlMutation::Create, node->m_id, 0, 0, HtmlNode::Element, tag, {}});
    return node;
}

HtmlNode *HtmlDocument::createTextNode(const QString &text)
{
    sync();
    HtmlNode *node = newNode(HtmlNode::Text);
    node->m_text = text;
    record({HtmlMutation::Create, node->m_id, 0, 0, HtmlNode::Text, {}, text});
    return node;
}

HtmlAttribute HtmlDocument::createAttribute(const QString &name) const
{
    return {name.toLower(), {}};
}

QJsonObject HtmlDocument::snapshot() const
{
    sync();
    return HtmlSnapshot::write(*this);
}

void HtmlDocument::loadSnapshot(const QJsonObject &snapshot)
{
    HtmlSnapshot::load(*this, snapshot);
    // The journal is dropped only after the load, so a malformed snapshot that throws keeps the
    // journal as well as the document.
    m_journal.clear();
    m_stale = false;
}

QJsonObject HtmlDocument::journalJson() const
{
    QJsonArray ops;
    for (const HtmlMutation &mutation : m_journal)
        ops.append(mutation.toJson());
    // nextId goes with the ops so that the page numbers its own new nodes above every id the
    // journal created.
    return {{QStringLiteral("version"), m_version}, {QStringLiteral("nextId"), m_nextId}, {QStringLiteral("ops"), ops}};
}

QJsonObject HtmlDocument::takeJournal()
{
    QJsonObject journal = journalJson();
    m_journal.clear();
    return journal;
}

void HtmlDocument::clearJournal()
{
    m_journal.clear();
}

void HtmlDocument::setMirror(HtmlMirror *mirror)
{
    m_mirror = mirror;
}

void HtmlDocument::markStale()
{
    m_stale = true;
}

// Reads made while refreshing see the document as it is; a refresh that
// fails leaves it stale, so no later read takes the old state for the page's.
void HtmlDocument::refresh()
{
    m_stale = false;
    if (!m_mirror)
        return;
    try {
        m_mirror->refresh(*this);
    } catch (...) {
        m_stale = true;
        throw;
    }
}

int HtmlDocument::releaseDetached()
{
    if (!std::exchange(m_mayHoldDetached, false))
        return 0;
    QSet<const HtmlNode *> kept;
    QList<const HtmlNode *> pending{m_root};
    // A depth-first walk from the root collects each node still in the tree; every map entry it
    // did not reach is erased, and its unique_ptr frees the node.
    while (!pending.isEmpty()) {
        const HtmlNode *node = pending.takeLast();
        kept.insert(node);
        for (const HtmlNode *child : node->m_children)
            pending.append(child);
    }
    return int(std::erase_if(m_nodes, [&kept](const auto &entry) { return !kept.contains(entry.second.get()); }));
}

HtmlNode *HtmlDocument::newNode(HtmlNode::Type type, int id)
{
    if (id == 0)
        id = m_nextId;
    // An explicit id can exceed m_nextId; keeping m_nextId one above the largest id, 240 after id
    // 239, keeps the next created id unused.
    m_nextId = std::max(m_nextId, id + 1);
    auto node = std::unique_ptr<HtmlNode>(new HtmlNode(this, id, type));
    HtmlNode *created = node.get();
    m_nodes[id] = std::move(node);
    // Outside the tree until it is put there.
    m_mayHoldDetached = true;
    return created;
}

void HtmlDocument::record(const HtmlMutation &mutation)
{
    noteUnconfirmed(mutation);
    m_journal.append(mutation);
    // Only the first mutation of an empty journal notifies the mirror; later ones join the same
    // journal without a call.
    if (m_journal.size() == 1 && m_mirror)
        m_mirror->journalStarted(*this);
}

// Called before the change is made: a node moved or removed still has its
// old parent.
void HtmlDocument::noteUnconfirmed(const HtmlMutation &mutation)
{
    switch (mutation.kind) {
    case HtmlMutation::Create:
        return;
    case HtmlMutation::Append:
    case HtmlMutation::Insert:
        // An append or insert marks the new parent, then falls through so that the node's old
        // parent, if it has one, is marked as well.
        m_unconfirmed.insert(mutation.parent);
        [[fallthrough]];
    case HtmlMutation::Remove:
        if (const HtmlNode *parent = find(mutation.node)->m_parent)
            m_unconfirmed.insert(parent->m_id);
        return;
    default:
        // Every other kind marks the node it names.
        m_unconfirmed.insert(mutation.node);
    }
}
