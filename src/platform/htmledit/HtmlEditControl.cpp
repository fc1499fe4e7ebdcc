#include "platform/htmledit/HtmlEditControl.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/htmledit/HtmlDomError.h"
#include "platform/htmledit/HtmlEditBridge.h"
#include "platform/htmledit/HtmlEditPage.h"
#include "platform/htmledit/HtmlFindBar.h"
#include "platform/htmledit/HtmlInputGate.h"
#include "platform/htmledit/HtmlLoadGuard.h"
#include "platform/htmledit/HtmlPageError.h"
#include "platform/htmledit/HtmlPageScripts.h"
#include "platform/sys/EventWait.h"
#include "platform/ui/CommandGuard.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <memory>

namespace {

// Put before the page text: no page content may run script or load anything
// but local files. The page script removes the element once the page has
// loaded; the policy stays in force.
const QString contentPolicy = QStringLiteral(
    "<meta data-vellumor-csp=\"%1\" http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
    "script-src 'none'; object-src 'none'; frame-src 'none'; base-uri 'none'; form-action 'none'; "
    "img-src file: data:; style-src 'unsafe-inline' file: data:; font-src file: data:; media-src file: data:\">");

const QString noAnswer = QStringLiteral("The editing page did not answer.");
const QString tookBack = QStringLiteral(
    "The editing page answered again. A change reported as failed had been made after all; it was undone.");

// Allowed passes per display change when the page keeps changing under them.
constexpr int passAttempts = 3;
// Offers kept for a mirror that cannot take them yet; the page keeps as many.
constexpr int mostOffers = 64;

QString readResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Missing resource %s", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

QWebEngineScript pageScript()
{
    QWebEngineScript script;
    script.setName(QStringLiteral("vellumor-edit"));
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(readResource(QStringLiteral(":/qtwebchannel/qwebchannel.js")) + QLatin1Char('\n')
                         + readResource(QStringLiteral(":/htmledit/editpage.js")));
    return script;
}

// The values as the arguments of a script call.
QString argumentList(const QJsonArray &arguments)
{
    const QByteArray list = QJsonDocument(arguments).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(list.mid(1, list.size() - 2));
}

QUrl baseUrlOf(const QString &text)
{
    if (text.isEmpty())
        return {};
    const QUrl url(text);
    if (url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(text.endsWith(QLatin1Char('/')) ? text : text + QLatin1Char('/'));
}

} // namespace

HtmlEditControl::HtmlEditControl(QWidget *parent)
    : QWidget(parent)
    , m_profile(new QWebEngineProfile(this))
    , m_page(new HtmlEditPage(m_profile, this))
    , m_view(new QWebEngineView(this))
    , m_findBar(new HtmlFindBar(this))
    , m_gate(new HtmlInputGate(this))
    , m_bridge(new HtmlEditBridge(this))
    , m_channel(new QWebChannel(this))
    , m_scripts(new HtmlPageScripts(*m_page, this))
{
    Q_INIT_RESOURCE(htmledit);
    m_profile->setUrlRequestInterceptor(new HtmlLoadGuard(m_profile));
    QWebEngineSettings *settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    m_page->scripts().insert(pageScript());
    m_channel->registerObject(QStringLiteral("bridge"), m_bridge);
    m_page->setWebChannel(m_channel, QWebEngineScript::ApplicationWorld);
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_findBar);
    layout->addWidget(m_view, 1);

    m_document.setMirror(this);
    connect(m_scripts, &HtmlPageScripts::silenced, this, &HtmlEditControl::forgetMirror);
    connect(m_scripts, &HtmlPageScripts::answeredAgain, this, &HtmlEditControl::resumeAfterSilence);
    // What the browser reports arrives inside its own message handling, where
    // a wait on the page would never end: it is taken up from the event loop.
    connect(m_page, &QWebEnginePage::loadFinished, this, &HtmlEditControl::pageLoaded, Qt::QueuedConnection);
    connect(m_bridge, &HtmlEditBridge::changed, this, &HtmlEditControl::pageChanged, Qt::QueuedConnection);
    // The user's paste, drop and pop-up menu are commands: never run inside a wait.
    CommandGuard::connect(m_bridge, &HtmlEditBridge::paste, this, &HtmlEditControl::pasteFromPage, Qt::QueuedConnection);
    CommandGuard::connect(m_bridge, &HtmlEditBridge::drop, this, &HtmlEditControl::dropFromPage, Qt::QueuedConnection);
    CommandGuard::connect(m_view, &QWidget::customContextMenuRequested, this, &HtmlEditControl::showMenu,
                          Qt::QueuedConnection);
    connect(m_gate, &HtmlInputGate::keyDown, this, &HtmlEditControl::keyDown);
    CommandGuard::connect(m_findBar, &HtmlFindBar::findRequested, this, &HtmlEditControl::findText);
    // The page takes the focus back before the bar hides: Qt would pass it on
    // as a Tab, and for a Tab the browser puts the caret at the page's start.
    connect(m_findBar, &HtmlFindBar::focusLeaving, this, [this] { m_view->setFocus(Qt::OtherFocusReason); });
    loadPage(QStringLiteral("<html><head></head><body></body></html>"));
}

HtmlEditControl::~HtmlEditControl()
{
    m_document.setMirror(nullptr);
    delete m_view;
    delete m_page;
}

// --- loading -------------------------------------------------------------

// A new page is written into the document the view holds, so that no
// navigation (and no change of renderer) is needed; only a new base URL
// loads the page again.
void HtmlEditControl::setDocumentHtml(const QString &html)
{
    if (m_loading) {
        m_document.clearJournal();
        m_document.markStale();
        m_pendingHtml = html;
        return;
    }
    write(html, false);
}

// One call to the page sets it, editable or not, and brings its text for the
// file. While the page loads, the text waits for it and the file gets the
// text as given.
bool HtmlEditControl::showPage(const QString &html, bool browse, const QString &path)
{
    m_browseMode = browse;
    if (m_loading) {
        setDocumentHtml(html);
        return path.isEmpty() || writeFile(path, html);
    }
    const QJsonObject reply = write(html, !path.isEmpty());
    return path.isEmpty() || writeFile(path, reply.value(QStringLiteral("html")).toString());
}

QJsonObject HtmlEditControl::write(const QString &html, bool withHtml)
{
    m_document.clearJournal();
    m_document.markStale();
    // Another page: nothing offered of the one before fits it.
    m_offers.clear();
    m_wholePull = true;
    const QJsonObject reply = runScript(script(QStringLiteral("write"),
        {contentPolicy.arg(m_loadNumber) + html, !m_browseMode, m_document.nextId(), m_document.version() + 1, withHtml}));
    if (reply.contains(QLatin1String("error")))
        throw HtmlPageError(QStringLiteral("The editing page could not be written: ") + reply.value(QStringLiteral("error")).toString());
    return reply;
}

// Each load carries a number in its policy element, so that the end of a
// load that a newer one overtook is not taken for the end of the newer one.
void HtmlEditControl::loadPage(const QString &html)
{
    m_loading = true;
    m_offers.clear();
    m_loadingHtml = html;
    ++m_loadNumber;
    m_page->loadHtml(contentPolicy.arg(m_loadNumber) + html, baseUrlOf(m_baseUrl));
}

void HtmlEditControl::pageLoaded()
{
    if (!m_loading)
        return;
    if (m_starting) {
        m_finishedMeanwhile = true;
        return;
    }
    m_starting = true;
    QJsonObject reply;
    try {
        do {
            m_finishedMeanwhile = false;
            reply = runScript(script(QStringLiteral("start"),
                {m_loadNumber, !m_browseMode, m_document.nextId(), m_document.version() + 1}));
        } while (reply.value(QStringLiteral("stale")).toBool() && m_finishedMeanwhile);
    } catch (const HtmlPageError &) {
        // Started once the page answers again; waits for the load end meanwhile.
        m_starting = false;
        return;
    }
    m_starting = false;
    if (reply.value(QStringLiteral("stale")).toBool())
        return;
    if (reply.contains(QLatin1String("error"))) {
        qWarning("The editing page did not start (%s); loading it again.", qPrintable(reply.value(QStringLiteral("error")).toString()));
        loadPage(m_loadingHtml);
        return;
    }
    m_gate->watch(m_view->focusProxy());
    m_loading = false;
    m_wholePull = true;
    m_document.markStale();
    if (!m_pendingHtml.isNull())
        setDocumentHtml(std::exchange(m_pendingHtml, QString()));
    if (m_passPending)
        schedulePass();
}

bool HtmlEditControl::isBusy() const
{
    return m_loading || m_calls > 0;
}

void HtmlEditControl::waitWhileBusy()
{
    const QPointer<HtmlEditControl> alive(this);
    EventWait::until([this, &alive] { return !alive || !m_loading || m_scripts->silent(); });
    throwIfGone(alive);
    if (m_loading)
        throw HtmlPageError(noAnswer);
}

// Code after a wait checks that the control outlived it.
void HtmlEditControl::throwIfGone(const QPointer<HtmlEditControl> &control)
{
    if (!control)
        throw HtmlPageError(QStringLiteral("The editing control was closed during a wait."));
}

void HtmlEditControl::setBaseUrl(const QString &url)
{
    if (url == m_baseUrl)
        return;
    QString html = std::exchange(m_pendingHtml, QString());
    if (html.isNull())
        html = m_loading ? m_loadingHtml : call(QStringLiteral("html")).value(QStringLiteral("html")).toString();
    m_baseUrl = url;
    loadPage(html);
}

void HtmlEditControl::setBrowseMode(bool browse)
{
    m_browseMode = browse;
    if (!m_loading)
        call(QStringLiteral("setEditing"), {!browse});
}

// --- calls into the page -----------------------------------------------------

QJsonObject HtmlEditControl::call(const QString &function, const QJsonArray &arguments)
{
    waitWhileBusy();
    pushPending();
    QJsonObject reply = invoke(function, arguments);
    m_document.markStale();
    // The call's changes may be told after a pass has begun: only a pull is sure to bring them.
    m_pullNeeded = true;
    return reply;
}

QJsonObject HtmlEditControl::invoke(const QString &function, const QJsonArray &arguments)
{
    waitWhileBusy();
    return refusedOrNot(runScript(script(function, arguments)));
}

QString HtmlEditControl::script(const QString &function, const QJsonArray &arguments)
{
    return QStringLiteral("vellumorEdit.%1(%2)").arg(function, argumentList(arguments));
}

QJsonObject HtmlEditControl::runScript(const QString &script)
{
    return replyOf(evaluate(script));
}

// The page's answer; no answer throws HtmlPageError.
QJsonObject HtmlEditControl::replyOf(const QString &text)
{
    const QJsonObject reply = QJsonDocument::fromJson(text.toUtf8()).object();
    if (reply.isEmpty())
        throw HtmlPageError(noAnswer);
    return reply;
}

// The reply of a page operation; the page's refusal throws HtmlDomError.
QJsonObject HtmlEditControl::refusedOrNot(const QJsonObject &reply)
{
    if (reply.contains(QLatin1String("error")))
        throw HtmlDomError(reply.value(QStringLiteral("error")).toString());
    return reply;
}

// Runs the script in the page's isolated world and waits for its value with
// the event loop running; the page's input is held meanwhile. One script at
// a time: a pass or a push that falls due during the wait waits for its end.
// A page that did not answer is not asked again until it answers a probe:
// meanwhile every call fails at once, and the window stays usable.
QString HtmlEditControl::evaluate(const QString &script)
{
    joinMark();
    if (m_scripts->silent())
        throw HtmlPageError(noAnswer);
    joinPassPull();
    ++m_calls;
    m_gate->hold();
    const std::optional<QString> answer = m_scripts->run(script);
    m_gate->release();
    callEnded();
    if (!answer)
        throw HtmlPageError(noAnswer);
    return *answer;
}

void HtmlEditControl::answerScripts(int count, HtmlPageScripts::Unanswered unanswered)
{
    m_scripts->answerScripts(count, unanswered);
}

int HtmlEditControl::scriptsSent() const
{
    return m_scripts->scriptsSent();
}

// What the mirror holds, or was about to push, may not match the page any
// longer: it is read whole when the page answers again.
void HtmlEditControl::forgetMirror()
{
    m_document.clearJournal();
    m_document.markStale();
    m_wholePull = true;
}

// A load that ended meanwhile starts now, and the page is editable or not as
// the control last said; a command reported as failed that the page carried
// out after all is taken back first, and the user hears of it.
void HtmlEditControl::resumeAfterSilence()
{
    if (m_loading) {
        pageLoaded();
        return;
    }
    try {
        takeBackLost();
        setBrowseMode(m_browseMode);
    } catch (const HtmlPageError &) {
        // Silent again: the next answer resumes.
        return;
    }
    if (m_passPending)
        schedulePass();
}

void HtmlEditControl::takeBackLost()
{
    if (m_scripts->lost().isEmpty())
        return;
    QJsonArray numbers;
    for (const int number : m_scripts->lost())
        numbers.append(number);
    int steps = 0;
    try {
        steps = call(QStringLiteral("revoke"), QJsonArray{QJsonValue(numbers)}).value(QStringLiteral("revoked")).toInt();
    } catch (const HtmlDomError &error) {
        qWarning("The page did not take back what it did unanswered: %s", qPrintable(error.description()));
    }
    m_scripts->forgetLost();
    if (steps > 0)
        EventWait::whenIdle(this, [] { dialogs().msgBox(tookBack, Dialogs::Exclamation); });
}

void HtmlEditControl::callEnded()
{
    if (--m_calls > 0)
        return;
    if (std::exchange(m_passResumes, false))
        QTimer::singleShot(0, this, [this] { passStep([this] { continuePass(); }); });
    if (m_passPending && !m_inPass)
        schedulePass();
    if (!m_document.journal().isEmpty())
        journalStarted(m_document);
}

// --- the mirror --------------------------------------------------------------

void HtmlEditControl::refresh(HtmlDocument &)
{
    if (joinMark() || joinPassPull())
        return;
    pullAfter(QStringLiteral("pull"), {});
}

// Pushes changes made outside a pass; a refusal loses them, which is raised.
void HtmlEditControl::pushPending()
{
    if (!m_document.journal().isEmpty() && !pushJournal())
        throw HtmlDomError(QStringLiteral("Changes to the editing page were refused: the page had changed meanwhile."));
}

void HtmlEditControl::journalStarted(HtmlDocument &)
{
    if (m_pushQueued)
        return;
    m_pushQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_pushQueued = false;
        if (m_inPass || m_calls > 0 || m_scripts->silent())
            return;
        try {
            pushPending();
        } catch (const VellumorError &error) {
            CommandGuard::report(error);
        }
    });
}

// The page function's own work ("pull": none), then a pull in the same trip.
// The page sends what changed since the mirror's version, with the nodes
// that changes made here altered and the page never took (a journal it
// refused, or one dropped); the whole tree when asked for it, or when the
// mirror is not where the page left it.
void HtmlEditControl::pullAfter(const QString &function, const QJsonArray &arguments)
{
    loadPull(invoke(function, withPull(arguments)));
    m_pullNeeded = false;
}

// The function's arguments followed by the pull's. The page may have
// changed since its last notice: the pull still asks, for changes since
// the offers taken.
QJsonArray HtmlEditControl::withPull(const QJsonArray &arguments)
{
    takeOffers();
    pushPending();
    QJsonArray all = arguments;
    for (const QJsonValue &argument : pullArguments())
        all.append(argument);
    return all;
}

QJsonArray HtmlEditControl::pullArguments()
{
    QJsonArray changed;
    for (const int id : m_document.unconfirmedIds())
        changed.append(id);
    // Whole again should this pull fail.
    const bool whole = std::exchange(m_wholePull, true);
    return {m_document.version(), whole, m_document.nextId(), changed};
}

void HtmlEditControl::loadPull(const QJsonObject &reply)
{
    if (reply.contains(QLatin1String("root")) || reply.contains(QLatin1String("changes")))
        m_document.loadSnapshot(reply);
    m_wholePull = false;
    m_document.confirmChanges();
    readSelection(reply);
    readCommandStates(reply);
}

// Pushes the journal; false when the page had moved on and refused it, in
// which case the journal is dropped and the mirror counts as stale.
bool HtmlEditControl::pushJournal()
{
    const QJsonObject journal = m_document.takeJournal();
    if (journal.value(QStringLiteral("ops")).toArray().isEmpty())
        return true;
    QJsonObject reply;
    try {
        reply = invoke(QStringLiteral("push"), {journal});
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
    if (m_inPass && journal.value(QStringLiteral("version")).toInteger() == m_seenVersion)
        m_seenVersion = m_document.version();
    readSelection(reply);
    readCommandStates(reply);
    // The mirror is the page as the reply left it, unless the page told of a newer state.
    if (mirrorTold())
        m_document.markCurrent();
    return true;
}

void HtmlEditControl::readSelection(const QJsonObject &reply)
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
    if (!m_selection.hasRange && !start.isEmpty()) {
        m_wholePull = true;
        m_document.markStale();
    }
}

void HtmlEditControl::readCommandStates(const QJsonObject &reply)
{
    const QJsonObject commands = reply.value(QStringLiteral("commands")).toObject();
    const QJsonObject states = commands.value(QStringLiteral("states")).toObject();
    m_commands.status.clear();
    for (auto state = states.begin(); state != states.end(); ++state)
        m_commands.status.insert(state.key().toInt(), state.value().toInt());
    m_commands.blockFormat = commands.value(QStringLiteral("blockFormat")).toString();
    m_commands.changed = commands.value(QStringLiteral("changed")).toBool();
}

HtmlDocument &HtmlEditControl::document()
{
    waitWhileBusy();
    m_document.documentNode();
    return m_document;
}

HtmlSelection HtmlEditControl::selection()
{
    return HtmlSelection(this);
}

// The selection after every pending change has reached the page.
const HtmlEditControl::SelectionState &HtmlEditControl::currentSelection()
{
    if (!m_document.journal().isEmpty()) {
        pushPending();
        m_document.markStale();
    }
    document();
    return m_selection;
}

// The command states at the page's current state: they came with the pull
// or push that brought the mirror there.
// A page that does not answer has no states to tell.
const HtmlEditControl::CommandStates &HtmlEditControl::currentStates()
{
    if (m_scripts->silent())
        throw HtmlPageError(noAnswer);
    pushPending();
    document();
    return m_commands;
}

QJsonArray HtmlEditControl::pointJson(const HtmlTextRange::Point &start, const HtmlTextRange::Point &end) const
{
    return {QJsonArray{start.node->id(), start.offset}, QJsonArray{end.node->id(), end.offset}};
}

// --- display-changed passes ------------------------------------------------------

void HtmlEditControl::pageChanged(qint64 version, qint64 selectionVersion, const QString &offer)
{
    // Told after a reply that brought the mirror further: nothing new.
    if (version < m_document.version())
        return;
    if (!offer.isEmpty() && !m_loading) {
        if (m_offers.size() == mostOffers)
            m_offers.removeFirst();
        m_offers.append(offer);
    }
    m_toldVersion = version;
    m_toldSelection = selectionVersion;
    if (version != m_document.version() || selectionVersion != m_selectionVersion)
        m_document.markStale();
    // During a pass its end decides: the pass's own push is told of too.
    if (m_inPass)
        m_toldInPass = true;
    else if (toldUnseen())
        schedulePass();
}

// Takes what the notices offered, in order, while nothing of the mirror's
// own is on its way to the page: an offer made against the mirror's version
// is taken, an older one dropped; at any other the rest wait, as a reply on
// its way may yet bring the mirror to it, else a pull settles it. True when
// the mirror is then the page as it last told or newer, and nothing but the
// notices changed it since the last reply.
bool HtmlEditControl::takeOffers()
{
    bool took = false;
    while (!m_offers.isEmpty() && !m_wholePull && m_document.journal().isEmpty() && m_document.unconfirmedIds().isEmpty()) {
        const QJsonObject offer = replyOf(m_offers.first());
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
bool HtmlEditControl::mirrorTold() const
{
    return !m_wholePull && m_document.version() >= m_toldVersion && m_selectionVersion >= m_toldSelection;
}

bool HtmlEditControl::toldUnseen() const
{
    return m_toldVersion != m_seenVersion || m_toldSelection != m_seenSelection;
}

void HtmlEditControl::schedulePass()
{
    m_passPending = false;
    if (m_passQueued)
        return;
    m_passQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_passQueued = false;
        runPass();
    });
}

void HtmlEditControl::runPass()
{
    if (m_loading || m_calls > 0 || m_inPass || m_scripts->silent() || m_markCall) {
        m_passPending = true;
        return;
    }
    m_passClock.start();
    m_passPull = 0;
    m_passPush = 0;
    m_passAttempt = 0;
    m_toldInPass = false;
    m_inPass = true;
    m_gate->hold();
    passStep([this] { pullForPass(); });
}

// The pass's pull is handed to the page and not waited for: the pass goes
// on from the event loop when the page has answered.
void HtmlEditControl::pullForPass()
{
    pushPending();
    // The notices brought the page: nothing to ask it.
    if (takeOffers()) {
        m_document.markCurrent();
        continuePass();
        return;
    }
    m_document.markStale();
    m_passPullStart = m_passClock.nsecsElapsed();
    m_passCall = m_scripts->post(script(QStringLiteral("pull"), pullArguments()), [this] { passStep([this] { continuePass(); }); });
}

// Code that reads the page while the pass's pull is on its way waits for
// that pull instead of asking the page again; true when the mirror is then
// the page.
bool HtmlEditControl::joinPassPull()
{
    if (!m_passCall)
        return false;
    const std::shared_ptr<HtmlPageScripts::Call> call = m_passCall;
    m_scripts->await(*call);
    return takePassPull();
}

// The pull's answer into the mirror, once; true when the mirror is the page.
bool HtmlEditControl::takePassPull()
{
    const std::shared_ptr<HtmlPageScripts::Call> call = std::exchange(m_passCall, {});
    if (!call)
        return false;
    m_passPull += m_passClock.nsecsElapsed() - m_passPullStart;
    if (!call->done) {
        m_scripts->becomeSilent();
        throw HtmlPageError(noAnswer);
    }
    const QJsonObject reply = refusedOrNot(replyOf(call->text));
    loadPull(reply);
    m_pullNeeded = false;
    // Unless the page told of a newer state meanwhile.
    if (reply.value(QStringLiteral("version")).toInteger() < m_toldVersion
        || reply.value(QStringLiteral("selVersion")).toInteger() < m_toldSelection)
        return false;
    m_document.markCurrent();
    return true;
}

// The handlers run from the event loop, never inside another call's wait.
void HtmlEditControl::continuePass()
{
    takePassPull();
    // A page that stopped answering gets the pass again once it answers.
    if (m_scripts->silent()) {
        m_passPending = true;
        endPass();
        return;
    }
    if (m_calls > 0) {
        m_passResumes = true;
        return;
    }
    // Changes made while the pull was on its way are not the handlers': they
    // reach the page first, as at the start of a pass.
    pushPending();
    // Every undo leaves a whole page of nodes behind. A pass from the
    // outermost event loop interrupts no handler: none holds a node.
    if (m_passAttempt == 0 && QThread::currentThread()->loopLevel() <= 1)
        m_document.releaseDetached();
    handlePass();
}

void HtmlEditControl::handlePass()
{
    m_seenVersion = m_document.version();
    m_seenSelection = m_selectionVersion;
    emit displayChanged();
    const qint64 pushStart = m_passClock.nsecsElapsed();
    const bool applied = pushJournal();
    m_passPush += m_passClock.nsecsElapsed() - pushStart;
    if (applied || ++m_passAttempt == passAttempts) {
        endPass();
        return;
    }
    pullForPass();
}

// Runs a step of the pass; a step that fails ends the pass.
void HtmlEditControl::passStep(const std::function<void()> &step)
{
    try {
        step();
        return;
    } catch (const HtmlPageError &error) {
        // Not the pass's own failure: the user hears of it once the waits are over.
        EventWait::whenIdle(this, [error] { CommandGuard::report(error); });
    } catch (const std::exception &error) {
        m_document.clearJournal();
        m_document.markStale();
        // The pass stops without a message; the log keeps why.
        qWarning("A display-changed pass failed: %s", qPrintable(VellumorError::describe(error)));
    }
    endPass();
}

void HtmlEditControl::endPass()
{
    m_inPass = false;
    m_gate->release();
    emit passTimed(m_passClock.nsecsElapsed(), m_passPull, m_passPush);
    if (m_passPending || (std::exchange(m_toldInPass, false) && toldUnseen()))
        schedulePass();
}

// --- commands --------------------------------------------------------------

QVariant HtmlEditControl::execCommand(int command, int, const QVariant &value)
{
    switch (command) {
    case HtmlEditCommand::Copy:
    case HtmlEditCommand::Cut:
        copy(command == HtmlEditCommand::Cut);
        return {};
    case HtmlEditCommand::Find:
        m_findBar->open();
        return {};
    case HtmlEditCommand::GetBlockFormat:
        if (queryStatus(command) == HtmlEditCommand::Disabled)
            throw HtmlDomError(QStringLiteral("Command %1 is not available here.").arg(command));
        return m_commands.blockFormat;
    case HtmlEditCommand::Paste:
        if (queryStatus(command) != HtmlEditCommand::Available)
            throw HtmlDomError(QStringLiteral("Nothing to paste here."));
        pastePlainText(QApplication::clipboard()->text());
        return {};
    default:
        return call(QStringLiteral("execute"), {command, QJsonValue::fromVariant(value)}).value(QStringLiteral("value")).toVariant();
    }
}

int HtmlEditControl::queryStatus(int command)
{
    if (command == HtmlEditCommand::Find)
        return HtmlEditCommand::Available;
    const int status = currentStates().status.value(command, HtmlEditCommand::NotSupported);
    // An empty clipboard may have no data at all.
    const QMimeData *clipboard = QApplication::clipboard()->mimeData();
    if (command == HtmlEditCommand::Paste && status == HtmlEditCommand::Available
        && (!clipboard || !clipboard->hasText()))
        return HtmlEditCommand::Disabled;
    return status;
}

void HtmlEditControl::copy(bool cut)
{
    const QJsonObject reply = call(QStringLiteral("copy"), {cut});
    auto *data = new QMimeData;
    data->setText(reply.value(QStringLiteral("text")).toString());
    data->setHtml(reply.value(QStringLiteral("html")).toString());
    QApplication::clipboard()->setMimeData(data);
}

void HtmlEditControl::pastePlainText(const QString &text)
{
    call(QStringLiteral("pastePlain"), {text});
}

void HtmlEditControl::pasteFromPage()
{
    if (isSignalConnected(QMetaMethod::fromSignal(&HtmlEditControl::pasteRequested)))
        emit pasteRequested();
    else
        pastePlainText(QApplication::clipboard()->text());
}

// The page put its selection at the drop point after its last reply: the
// mirror's selection is older.
void HtmlEditControl::dropFromPage(const QString &text, const QString &html, const QString &dragged)
{
    m_document.markStale();
    m_pullNeeded = true;
    const Drop drop = dragged == QLatin1String("move")   ? Drop::Moved
                      : dragged == QLatin1String("copy") ? Drop::Copied
                                                         : Drop::Outside;
    if (isSignalConnected(QMetaMethod::fromSignal(&HtmlEditControl::dropRequested)))
        emit dropRequested(text, html, drop);
    else
        pastePlainText(text);
}

void HtmlEditControl::placeDrop(const QString &html)
{
    call(QStringLiteral("placeDrop"), {html});
}

int HtmlEditControl::keepState()
{
    return call(QStringLiteral("keepState")).value(QStringLiteral("kept")).toInt();
}

void HtmlEditControl::returnToState(int state)
{
    call(QStringLiteral("returnToState"), {state});
}

// The page selects the next match itself. The browser's own search is not
// used: while it runs, and a moment after it stops, it searches every page
// written into the view again, which takes away the selection that page was
// given.
void HtmlEditControl::findText(const QString &text, bool backward)
{
    call(QStringLiteral("find"), {text, backward});
}

// --- the page as a file ------------------------------------------------------

HtmlEditControl::PageText HtmlEditControl::pageText()
{
    const QJsonObject reply = call(QStringLiteral("html"));
    return {reply.value(QStringLiteral("html")).toString(), reply.value(QStringLiteral("version")).toInteger()};
}

// The mark changes no user data: nothing waits for its answer. It brings a
// pull, taken from the event loop when it comes, or by the next call to the
// page or read of the mirror, which find the mirror current.
bool HtmlEditControl::saveDocument(const QString &path, const PageText &text)
{
    if (!writeFile(path, text.html))
        return false;
    waitWhileBusy();
    joinMark();
    if (m_scripts->silent())
        throw HtmlPageError(noAnswer);
    joinPassPull();
    const QJsonArray arguments = withPull({text.version});
    m_markCall = m_scripts->post(script(QStringLiteral("markSaved"), arguments), [this] { takeMark(); });
    // Read before the answer, the mirror waits for it.
    m_document.markStale();
    return true;
}

// The mark's answer into the mirror, once. A page that did not answer is
// silent, as after any call.
void HtmlEditControl::takeMark()
{
    const std::shared_ptr<HtmlPageScripts::Call> call = std::exchange(m_markCall, {});
    if (!call)
        return;
    if (!call->done) {
        m_scripts->becomeSilent();
        return;
    }
    try {
        loadPull(refusedOrNot(replyOf(call->text)));
        m_pullNeeded = false;
        // The mirror is the page as the reply left it, unless the page told of a newer state.
        if (mirrorTold())
            m_document.markCurrent();
    } catch (const std::exception &error) {
        // Taken from the event loop: the next read of the mirror asks for the whole page.
        m_document.markStale();
        m_wholePull = true;
        qWarning("The editing page's pull after a save failed: %s", qPrintable(VellumorError::describe(error)));
    }
    if (m_passPending)
        schedulePass();
}

// Code that reads the page while the mark is on its way waits for its
// answer; true when the mirror is then the page.
bool HtmlEditControl::joinMark()
{
    if (!m_markCall)
        return false;
    const std::shared_ptr<HtmlPageScripts::Call> call = m_markCall;
    m_scripts->await(*call);
    takeMark();
    return !m_document.isStale();
}

// The page's file is a scratch copy in the user's private temporary folder,
// no user data: it is written over in place and never synced.
bool HtmlEditControl::writeFile(const QString &path, const QString &html)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(html.toUtf8()) >= 0 && file.flush();
}

bool HtmlEditControl::isChanged()
{
    return currentStates().changed;
}

// --- context menu ----------------------------------------------------------

void HtmlEditControl::setContextMenu(const QStringList &captions, const QList<int> &states)
{
    m_menuCaptions = captions;
    m_menuStates = states;
}

// The menu follows the selection the click itself makes, not the one before it.
void HtmlEditControl::showMenu(const QPoint &position)
{
    call(QStringLiteral("selectAt"), {position.x(), position.y()});
    emit showContextMenu(position);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("contextMenu"));
    for (int index = 0; index < m_menuCaptions.size(); ++index) {
        if (m_menuCaptions.at(index).isEmpty()) {
            menu.addSeparator();
            continue;
        }
        const int state = m_menuStates.value(index);
        QAction *item = menu.addAction(m_menuCaptions.at(index));
        item->setObjectName(m_menuCaptions.at(index));
        item->setData(index);
        item->setCheckable(state == 1);
        item->setChecked(state == 1);
        item->setEnabled(state != 2);
    }
    const QList<QAction *> items = menu.actions();
    if (std::all_of(items.begin(), items.end(), [](const QAction *item) { return item->isSeparator(); }))
        return;
    if (QAction *chosen = dialogs().popupMenu(menu, m_view->mapToGlobal(position)))
        emit contextMenuAction(chosen->data().toInt());
}

QWidget *HtmlEditControl::inputTarget() const
{
    return m_view->focusProxy();
}
