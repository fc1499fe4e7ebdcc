#include "platform/htmledit/HtmlMirrorSync.h"

#include "platform/error/VellumorError.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlDomError.h"
#include "platform/htmledit/HtmlPageError.h"
#include "platform/htmledit/HtmlSyncHost.h"

namespace {

// Offers kept for a mirror that cannot take them yet; the page keeps as many.
constexpr int mostOffers = 64;

} // namespace

HtmlMirrorSync::HtmlMirrorSync(HtmlDocument &document, HtmlPageScripts &scripts, HtmlSyncHost &host)
    : m_document(document)
    , m_scripts(scripts)
    , m_host(host)
{
}

void HtmlMirrorSync::refresh()
{
    if (joinMark() || joinPassPull())
        return;
    pullAfter(QStringLiteral("pull"), {});
}

// A call waits for the answers on their way: one script at a time.
void HtmlMirrorSync::awaitPulls()
{
    joinMark();
    if (m_scripts.silent())
        throw HtmlPageError::noAnswer();
    joinPassPull();
}

void HtmlMirrorSync::pushPending()
{
    if (!m_document.journal().isEmpty() && !pushJournal())
        throw HtmlDomError(QStringLiteral("Changes to the editing page were refused: the page had changed meanwhile."));
}

bool HtmlMirrorSync::pushJournal()
{
    const QJsonObject journal = m_document.takeJournal();
    if (journal.value(QStringLiteral("ops")).toArray().isEmpty())
        return true;
    QJsonObject reply;
    try {
        reply = m_host.invoke(QStringLiteral("push"), {journal});
    } catch (const HtmlDomError &) {
        m_document.markStale();
        throw;
    }
    if (!reply.value(QStringLiteral("applied")).toBool()) {
        m_document.markStale();
        return false;
    }
    m_document.setVersion(reply.value(QStringLiteral("version")).toInteger());
    m_document.confirmChanges();
    // The pass's own push is no news to its handlers, unless it built on a
    // state they have not seen.
    if (m_host.passRunning() && journal.value(QStringLiteral("version")).toInteger() == m_seenVersion)
        m_seenVersion = m_document.version();
    readSelection(reply);
    readCommandStates(reply);
    // The mirror is the page as the reply left it, unless the page told of a newer state.
    if (mirrorTold())
        m_document.markCurrent();
    return true;
}

void HtmlMirrorSync::needPull()
{
    m_document.markStale();
    m_pullNeeded = true;
}

void HtmlMirrorSync::expectWholePage()
{
    m_document.markStale();
    m_wholePull = true;
}

void HtmlMirrorSync::forget()
{
    m_document.clearJournal();
    expectWholePage();
}

// --- pulls -------------------------------------------------------------------

// The page function's own work ("pull": none), then a pull in the same trip.
// The page sends what changed since the mirror's version, with the nodes
// that changes made here altered and the page never took (a journal it
// refused, or one dropped); the whole tree when asked for it, or when the
// mirror is not where the page left it.
void HtmlMirrorSync::pullAfter(const QString &function, const QJsonArray &arguments)
{
    loadPull(m_host.invoke(function, withPull(arguments)));
    m_pullNeeded = false;
}

// The function's arguments followed by the pull's. The page may have
// changed since its last notice: the pull still asks, for changes since
// the offers taken.
QJsonArray HtmlMirrorSync::withPull(const QJsonArray &arguments)
{
    takeOffers();
    pushPending();
    QJsonArray all = arguments;
    for (const QJsonValue &argument : pullArguments())
        all.append(argument);
    return all;
}

QJsonArray HtmlMirrorSync::pullArguments()
{
    QJsonArray changed;
    for (const int id : m_document.unconfirmedIds())
        changed.append(id);
    // Whole again should this pull fail.
    const bool whole = std::exchange(m_wholePull, true);
    return {m_document.version(), whole, m_document.nextId(), changed};
}

void HtmlMirrorSync::loadPull(const QJsonObject &reply)
{
    if (reply.contains(QLatin1String("root")) || reply.contains(QLatin1String("changes")))
        m_document.loadSnapshot(reply);
    m_wholePull = false;
    m_document.confirmChanges();
    readSelection(reply);
    readCommandStates(reply);
}

void HtmlMirrorSync::readSelection(const QJsonObject &reply)
{
    const QJsonObject selection = reply.value(QStringLiteral("selection")).toObject();
    m_selectionVersion = reply.value(QStringLiteral("selVersion")).toInteger();
    m_selection = {};
    m_selection.type = selection.value(QStringLiteral("type")).toString(QStringLiteral("None"));
    const QJsonArray start = selection.value(QStringLiteral("start")).toArray();
    const QJsonArray end = selection.value(QStringLiteral("end")).toArray();
    // The reply's ids name nodes of the state it brought the mirror to.
    m_selection.start = {m_document.mirroredNode(start.at(0).toInt()), start.at(1).toInt()};
    m_selection.end = {m_document.mirroredNode(end.at(0).toInt()), end.at(1).toInt()};
    m_selection.hasRange = m_selection.start.node && m_selection.end.node;
    // A node the mirror lacks: it does not match the page.
    if (!m_selection.hasRange && !start.isEmpty())
        expectWholePage();
}

void HtmlMirrorSync::readCommandStates(const QJsonObject &reply)
{
    const QJsonObject commands = reply.value(QStringLiteral("commands")).toObject();
    const QJsonObject states = commands.value(QStringLiteral("states")).toObject();
    m_commands.status.clear();
    for (auto state = states.begin(); state != states.end(); ++state)
        m_commands.status.insert(state.key().toInt(), state.value().toInt());
    m_commands.blockFormat = commands.value(QStringLiteral("blockFormat")).toString();
    m_commands.changed = commands.value(QStringLiteral("changed")).toBool();
    m_commands.keys = commands.value(QStringLiteral("keys")).toInt();
}

// --- notices -----------------------------------------------------------------

bool HtmlMirrorSync::told(qint64 version, qint64 selectionVersion, const QString &offer)
{
    // Told after a reply that brought the mirror further: nothing new.
    if (version < m_document.version())
        return false;
    if (!offer.isEmpty()) {
        if (m_offers.size() == mostOffers)
            m_offers.removeFirst();
        m_offers.append(offer);
    }
    m_toldVersion = version;
    m_toldSelection = selectionVersion;
    if (version != m_document.version() || selectionVersion != m_selectionVersion)
        m_document.markStale();
    return true;
}

// Takes what the notices offered, in order, while nothing of the mirror's
// own is on its way to the page: an offer made against the mirror's version
// is taken, an older one dropped; at any other the rest wait, as a reply on
// its way may yet bring the mirror to it, else a pull settles it. True when
// the mirror is then the page as it last told or newer, and nothing but the
// notices changed it since the last reply.
bool HtmlMirrorSync::takeOffers()
{
    bool took = false;
    while (!m_offers.isEmpty() && !m_wholePull && m_document.journal().isEmpty() && m_document.unconfirmedIds().isEmpty()) {
        const QJsonObject offer = HtmlPageScripts::replyOf(m_offers.first());
        const qint64 version = offer.value(QStringLiteral("version")).toInteger(-1);
        const qint64 selection = offer.value(QStringLiteral("selVersion")).toInteger(-1);
        // An offer the page could not make has no version: it counts as past.
        const bool past = version < m_document.version()
                          || (version == m_document.version() && selection <= m_selectionVersion);
        if (!past && offer.value(QStringLiteral("base")).toInteger(-1) != m_document.version())
            break;
        m_offers.removeFirst();
        if (past)
            continue;
        // Whole again should the offer not fit: the pull then asks for the page.
        m_wholePull = true;
        try {
            loadPull(offer);
        } catch (const HtmlDomError &) {
            m_offers.clear();
            m_document.markStale();
            return false;
        }
        took = true;
    }
    return mirrorTold() && !m_pullNeeded && (took || !m_document.isStale());
}

// The mirror's state is the newest the page told of, or newer.
bool HtmlMirrorSync::mirrorTold() const
{
    return !m_wholePull && m_document.version() >= m_toldVersion && m_selectionVersion >= m_toldSelection;
}

bool HtmlMirrorSync::toldUnseen() const
{
    return m_toldVersion != m_seenVersion || m_toldSelection != m_seenSelection;
}

void HtmlMirrorSync::markSeen()
{
    m_seenVersion = m_document.version();
    m_seenSelection = m_selectionVersion;
}

// --- the pass's pull ---------------------------------------------------------

bool HtmlMirrorSync::takeOffersForPass()
{
    pushPending();
    if (!takeOffers())
        return false;
    m_document.markCurrent();
    return true;
}

// The pass's pull is handed to the page and not waited for.
void HtmlMirrorSync::postPassPull(const std::function<void()> &answered)
{
    m_document.markStale();
    m_passCall = m_scripts.post(HtmlPageScripts::functionScript(QStringLiteral("pull"), pullArguments()), answered);
}

// Code that reads the page while the pass's pull is on its way waits for
// that pull instead of asking the page again; true when the mirror is then
// the page.
bool HtmlMirrorSync::joinPassPull()
{
    if (!m_passCall)
        return false;
    const std::shared_ptr<HtmlPageScripts::Call> call = m_passCall;
    m_scripts.await(*call);
    return takePassPull();
}

bool HtmlMirrorSync::takePassPull()
{
    const std::shared_ptr<HtmlPageScripts::Call> call = std::exchange(m_passCall, {});
    if (!call)
        return false;
    m_host.passPullTaken();
    if (!call->done) {
        m_scripts.becomeSilent();
        throw HtmlPageError::noAnswer();
    }
    const QJsonObject reply = HtmlPageScripts::refusedOrNot(HtmlPageScripts::replyOf(call->text));
    loadPull(reply);
    m_pullNeeded = false;
    // Unless the page told of a newer state meanwhile.
    if (reply.value(QStringLiteral("version")).toInteger() < m_toldVersion
        || reply.value(QStringLiteral("selVersion")).toInteger() < m_toldSelection)
        return false;
    m_document.markCurrent();
    return true;
}

// --- the save's mark ---------------------------------------------------------

// The mark changes no user data: nothing waits for its answer. It brings a
// pull, taken from the event loop when it comes, or by the next call to the
// page or read of the mirror, which find the mirror current.
void HtmlMirrorSync::markSaved(qint64 version)
{
    awaitPulls();
    m_markedVersion = version;
    const QJsonArray arguments = withPull({version});
    m_markCall = m_scripts.post(HtmlPageScripts::functionScript(QStringLiteral("markSaved"), arguments), [this] { takeMark(); });
    // Read before the answer, the mirror waits for it.
    m_document.markStale();
}

bool HtmlMirrorSync::changedSinceMark() const
{
    if (m_scripts.silent() || m_toldVersion > m_markedVersion)
        return true;
    return m_markCall ? m_markCall->lost : m_commands.changed;
}

// The mark's answer into the mirror, once it has ended. A page that did not
// answer is silent, as after any call. A read that waited for the mark took
// it before the event loop ran its end: that end finds the mark of a later
// save, if any, still on its way, and leaves it to its own end.
void HtmlMirrorSync::takeMark()
{
    if (!m_markCall || !(m_markCall->done || m_markCall->lost))
        return;
    const std::shared_ptr<HtmlPageScripts::Call> call = std::exchange(m_markCall, {});
    if (!call->done) {
        m_scripts.becomeSilent();
        return;
    }
    try {
        loadPull(HtmlPageScripts::refusedOrNot(HtmlPageScripts::replyOf(call->text)));
        m_pullNeeded = false;
        // The mirror is the page as the reply left it, unless the page told
        // of a newer state: the reply's own changes must not hide that one.
        if (mirrorTold())
            m_document.markCurrent();
        else
            m_document.markStale();
    } catch (const std::exception &error) {
        // Taken from the event loop: the next read of the mirror asks for the whole page.
        expectWholePage();
        qWarning("The editing page's pull after a save failed: %s", qPrintable(VellumorError::describe(error)));
    }
    m_host.markTaken();
}

// Code that reads the page while the mark is on its way waits for its
// answer; true when the mirror is then the page.
bool HtmlMirrorSync::joinMark()
{
    if (!m_markCall)
        return false;
    const std::shared_ptr<HtmlPageScripts::Call> call = m_markCall;
    m_scripts.await(*call);
    takeMark();
    return !m_document.isStale();
}
