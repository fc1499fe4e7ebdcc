#pragma once

#include "platform/htmledit/HtmlPageScripts.h"
#include "platform/htmledit/HtmlTextRange.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <functional>
#include <memory>

class HtmlDocument;
class HtmlSyncHost;

// Keeps the editing control's mirror (an HtmlDocument) level with its page.
//
// A pull brings what changed of the page since the mirror's version (or the
// whole page, when the mirror may not match it), with the selection and the
// command states; a push hands the mirror's journal to the page, which
// applies it only while still at the version it was made against. The
// page's change notices offer what a pull would bring; they are taken in
// order while nothing of the mirror's own is on its way.
//
// Two pulls are not waited for: the display-changed pass's, and the one a
// save's mark brings. Any read or call that comes first waits for them and
// takes their answer, once, so a reply is never laid over a newer state. A
// pull the page left unanswered leaves it silent.
class HtmlMirrorSync
{
public:
    // The page's selection as of the mirror's version.
    struct SelectionState
    {
        QString type = QStringLiteral("None");
        bool hasRange = false;
        HtmlTextRange::Point start;
        HtmlTextRange::Point end;
    };
    // The page's command states as of the mirror's version, and whether it
    // changed since it was set or saved.
    struct CommandStates
    {
        QHash<int, int> status;
        QString blockFormat;
        bool changed = false;
        // The page state kept before keys the program has not checked yet; 0 for none.
        int keys = 0;
    };

    HtmlMirrorSync(HtmlDocument &document, HtmlPageScripts &scripts, HtmlSyncHost &host);

    const SelectionState &selection() const { return m_selection; }
    const CommandStates &commands() const { return m_commands; }

    // Brings the stale mirror to the page.
    void refresh();
    // Waits for the pulls on their way and takes them; throws HtmlPageError
    // when the page fell silent.
    void awaitPulls();
    // Pushes changes made outside a pass; a refusal loses them, which is raised.
    void pushPending();
    // Pushes the journal; false when the page had moved on and refused it, in
    // which case the journal is dropped and the mirror counts as stale.
    bool pushJournal();

    // A page call changed the page: only a pull is sure to bring it.
    void needPull();
    // The next pull takes the whole page.
    void expectWholePage();
    // What the mirror holds, or was about to push, may not match the page.
    void forget();
    // Another page: nothing offered of the one before fits it.
    void dropOffers() { m_offers.clear(); }

    // The page told of its state, offering what changed (none: empty);
    // false when the notice is older than what the mirror holds.
    bool told(qint64 version, qint64 selectionVersion, const QString &offer);
    // The page told of a state no pass has worked on.
    bool toldUnseen() const;
    // The pass's handlers work on the mirror's state.
    void markSeen();

    // The pass's first step: true when the notices brought the page, with
    // nothing to ask it; else its pull goes to the page, and answered runs
    // from the event loop once it has answered.
    bool takeOffersForPass();
    void postPassPull(const std::function<void()> &answered);
    // The pass's pull into the mirror, once; true when the mirror is the page.
    // Throws HtmlPageError when the page left it unanswered.
    bool takePassPull();

    // Marks the page saved as of the version, and pulls it in the same trip;
    // nothing waits for the answer.
    void markSaved(qint64 version);
    bool markPending() const { return bool(m_markCall); }
    // Whether the page may have changed since the version last marked
    // saved, without asking it: it told of a newer state, the mark's answer
    // found it changed, or the mark did not reach it.
    bool changedSinceMark() const;

private:
    bool joinPassPull();
    void takeMark();
    bool joinMark();
    void pullAfter(const QString &function, const QJsonArray &arguments);
    QJsonArray withPull(const QJsonArray &arguments);
    QJsonArray pullArguments();
    void loadPull(const QJsonObject &reply);
    void readSelection(const QJsonObject &reply);
    void readCommandStates(const QJsonObject &reply);
    bool takeOffers();
    bool mirrorTold() const;

    HtmlDocument &m_document;
    HtmlPageScripts &m_scripts;
    HtmlSyncHost &m_host;

    SelectionState m_selection;
    CommandStates m_commands;
    qint64 m_selectionVersion = 0;
    // The page state the last pass worked on; other states raise a pass.
    qint64 m_seenVersion = -1;
    qint64 m_seenSelection = -1;
    // The newest page state the page told of.
    qint64 m_toldVersion = -1;
    qint64 m_toldSelection = -1;
    // What the page's notices offered and the mirror has not taken, oldest first.
    QStringList m_offers;
    // A call changed the page since the last pull.
    bool m_pullNeeded = false;
    // The next pull takes the whole page: a new page, or a mirror that may
    // not match the page.
    bool m_wholePull = true;
    // The pass's pull on its way.
    std::shared_ptr<HtmlPageScripts::Call> m_passCall;
    // The mark of a save on its way; its answer is a pull.
    std::shared_ptr<HtmlPageScripts::Call> m_markCall;
    qint64 m_markedVersion = -1;
};
