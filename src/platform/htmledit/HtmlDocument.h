#pragma once

#include "platform/htmledit/HtmlAttribute.h"
#include "platform/htmledit/HtmlMutation.h"
#include "platform/htmledit/HtmlNode.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <unordered_map>

class HtmlMirror;

// An in-process HTML document: the page's object model without a browser.
// Parsing follows the HTML5 algorithm (gumbo); with no doctype the page is in
// quirks mode, as in the editing control, so a p may hold a table. Element
// names are lower case inside and upper case through tagName().
//
// Mirroring a live page (the editing control binds a document to its page):
// every node has an id, an integer the page keeps for the same node. The page
// state comes in as a snapshot; every change made through the C++ API goes
// into the journal, which the control takes and pushes to the page. The
// version is the page's change stamp of the last snapshot (or of the last
// push the page accepted); a journal is valid only against that version.
//
// Snapshot (JSON):
//   {"version":12, "nextId":240, "root":NODE}          root: the document node
//   NODE: {"id":1, "type":9, "children":[NODE...]}                 document
//         {"id":2, "type":1, "tag":"p",                            element
//          "attrs":[["title","image"],["class",""]], "children":[NODE...]}
//         {"id":3, "type":3, "text":"Hello"}                       text
//         {"id":4, "type":8, "text":" note "}                      comment
//         {"id":5, "type":10, "name":"html"}                       doctype
//   Tags and attribute names lower case, attributes in document order.
//   "nextId" is above every id either side has used; ids created in C++ come
//   from it, so the page must take the journal's "nextId" as its own.
//   Other keys (a selection, say) are ignored by the document.
//
// Changes (JSON): what changed of the page since the document's version, in
//   place of "root":
//   {"version":14, "nextId":240, "since":12, "changes":[CHANGE...]}
//   CHANGE: {"id":7, "attrs":[...], "text":"...", "children":[CHILD...]}
//           a node the document has; each key only when that part changed
//   CHILD:  an id of a node the document has, as it is, or a NODE given whole
//   Loading changes made against another version is refused.
//
// Journal (JSON): {"version":12, "nextId":243, "ops":[MUTATION...]}
//   version: the page version the journal was made against; the page applies
//   it only while still at that version (else the control re-pulls and
//   re-runs). MUTATION: see HtmlMutation.h. Loading a snapshot or setting the
//   HTML discards the journal: the page (or the new text) is the truth.
class HtmlDocument
{
public:
    // The empty page "<html><head></head><body></body></html>".
    HtmlDocument();
    explicit HtmlDocument(const QString &html);
    ~HtmlDocument();
    HtmlDocument(const HtmlDocument &) = delete;
    HtmlDocument &operator=(const HtmlDocument &) = delete;

    // Replaces the whole document by the parsed text; clears the journal.
    // Old nodes stay valid but detached.
    void setHtml(const QString &html);
    // The whole document serialised.
    QString html() const;

    // The document node (type 9); its child node 0 is the html element.
    HtmlNode *documentNode() const;
    HtmlNode *documentElement() const;
    HtmlNode *body() const;
    HtmlNode *nodeById(int id) const;
    // The node as the mirror holds it, without asking the page first: for
    // reading a reply that has just brought the mirror to the page.
    HtmlNode *mirroredNode(int id) const { return find(id); }

    // Element names are given in lower case (any case is accepted).
    HtmlNode *createElement(const QString &name);
    HtmlNode *createTextNode(const QString &text);
    HtmlAttribute createAttribute(const QString &name) const;

    // Mirror.
    QJsonObject snapshot() const;
    // Rebuilds the document from a snapshot, keeping the node objects of ids
    // already known (pointers held by code stay valid and see the new state);
    // nodes absent from the snapshot are detached. Throws HtmlDomError on a
    // malformed snapshot and then leaves the document as it was.
    void loadSnapshot(const QJsonObject &snapshot);
    qint64 version() const { return m_version; }
    void setVersion(qint64 version) { m_version = version; }
    int nextId() const { return m_nextId; }

    // Nodes the document holds, in its tree or detached.
    int nodeCount() const { return int(m_nodes.size()); }
    // Frees the nodes outside the document's tree (removed, or left behind by
    // a change of the whole page such as an undo); returns how many. Pointers
    // to them become invalid: only where no code can hold one. Walks the tree
    // only when a node was made or left it since the last release.
    int releaseDetached();

    const QList<HtmlMutation> &journal() const { return m_journal; }
    // The nodes whose attributes, text or children changes made here altered
    // since the page last confirmed the document (took its journal, or sent
    // its state): the page sends these again when it refused a journal.
    QList<int> unconfirmedIds() const { return m_unconfirmed.values(); }
    void confirmChanges() { m_unconfirmed.clear(); }
    QJsonObject journalJson() const;
    // The journal as JSON, leaving it empty.
    QJsonObject takeJournal();
    void clearJournal();

    // Binds the document to a live page (nullptr unbinds); not owned.
    void setMirror(HtmlMirror *mirror);
    // The page changed: the next read or change through the API first asks
    // the mirror to refresh the document.
    void markStale();
    bool isStale() const { return m_stale; }
    // The mirror brought the document up to date without a read asking it to.
    void markCurrent() { m_stale = false; }

private:
    friend class HtmlNode;
    friend class HtmlParser;
    friend class HtmlSnapshot;

    void sync() const
    {
        if (m_stale)
            const_cast<HtmlDocument *>(this)->refresh();
    }
    void refresh();
    HtmlNode *find(int id) const;
    HtmlNode *newNode(HtmlNode::Type type, int id = 0);
    void record(const HtmlMutation &mutation);
    void noteUnconfirmed(const HtmlMutation &mutation);

    std::unordered_map<int, std::unique_ptr<HtmlNode>> m_nodes;
    HtmlNode *m_root = nullptr;
    int m_nextId = 1;
    qint64 m_version = 0;
    QList<HtmlMutation> m_journal;
    QSet<int> m_unconfirmed;
    HtmlMirror *m_mirror = nullptr;
    bool m_stale = false;
    bool m_mayHoldDetached = false;
};
