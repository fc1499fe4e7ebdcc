#include "platform/htmledit/HtmlEditControl.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/htmledit/ClipboardText.h"
#include "platform/htmledit/HtmlDomError.h"
#include "platform/htmledit/HtmlDisplayPass.h"
#include "platform/htmledit/HtmlEditBridge.h"
#include "platform/htmledit/HtmlEditPage.h"
#include "platform/htmledit/HtmlFindBar.h"
#include "platform/htmledit/HtmlLoadGuard.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/htmledit/HtmlPageError.h"
#include "platform/htmledit/HtmlPageScripts.h"
#include "platform/sys/EventWait.h"
#include "platform/ui/CommandGuard.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>


namespace {

// Put before the page text: no page content may run script or load anything
// but local files. The page script removes the element once the page has
// loaded; the policy stays in force.
const QString contentPolicy = QStringLiteral(
    "<meta data-vellumor-csp=\"%1\" http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
    "script-src 'none'; object-src 'none'; frame-src 'none'; base-uri 'none'; form-action 'none'; "
    "img-src file: data:; style-src 'unsafe-inline' file: data:; font-src file: data:; media-src file: data:\">");

const QString tookBack = QStringLiteral(
    "The editing page answered again. A change reported as failed had been made after all; it was undone.");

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
    , m_pass(new HtmlDisplayPass(*this, this))
    , m_bridge(new HtmlEditBridge(this))
    , m_channel(new QWebChannel(this))
    , m_scripts(new HtmlPageScripts(*m_page, this))
    , m_sync(m_document, *m_scripts, *this)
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
    // The user's cut, paste, drop and pop-up menu are commands: never run inside a wait.
    // The page asks for a paste, cut or drop; the user's input to the page
    // waits from the request until its command (and its receiver) has run:
    // keys typed after a paste land after what it put in, whatever passes
    // run in between.
    const auto asRequest = [this](auto handler) {
        return [this, handler](auto... arguments) {
            m_pass->gate().hold();
            QMetaObject::invokeMethod(this, [this, handler, arguments...] {
                CommandGuard::run(this, [this, handler, arguments...] {
                    // The receiver may close the control.
                    const auto release = qScopeGuard([alive = QPointer<HtmlEditControl>(this)] {
                        if (alive)
                            alive->m_pass->gate().release();
                    });
                    (this->*handler)(arguments...);
                });
            }, Qt::QueuedConnection);
        };
    };
    connect(m_bridge, &HtmlEditBridge::paste, this, asRequest(&HtmlEditControl::pasteFromPage));
    connect(m_bridge, &HtmlEditBridge::cut, this, asRequest(&HtmlEditControl::cutFromPage));
    connect(m_bridge, &HtmlEditBridge::drop, this, asRequest(&HtmlEditControl::dropFromPage));
    CommandGuard::connect(m_view, &QWidget::customContextMenuRequested, this, &HtmlEditControl::showMenu,
                          Qt::QueuedConnection);
    connect(&m_pass->gate(), &HtmlInputGate::keyDown, this, &HtmlEditControl::keyDown);
    connect(m_pass, &HtmlDisplayPass::timed, this, &HtmlEditControl::passTimed);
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
    m_sync.forget();
    m_sync.dropOffers();
    const QJsonObject reply = runScript(HtmlPageScripts::functionScript(QStringLiteral("write"),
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
    m_sync.dropOffers();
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
            reply = runScript(HtmlPageScripts::functionScript(QStringLiteral("start"),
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
    m_pass->watch(m_view->focusProxy());
    m_loading = false;
    m_sync.expectWholePage();
    if (!m_pendingHtml.isNull())
        setDocumentHtml(std::exchange(m_pendingHtml, QString()));
    m_pass->takeUpPending();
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
        throw HtmlPageError::noAnswer();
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
    m_sync.pushPending();
    QJsonObject reply = invoke(function, arguments);
    // The call's changes may be told after a pass has begun: only a pull is sure to bring them.
    m_sync.needPull();
    return reply;
}

// A journal is recorded as things stood when it was begun: it may reach the
// page after the gesture or the repairs that made it have ended.
QJsonObject HtmlEditControl::invoke(const QString &function, const QJsonArray &arguments)
{
    waitWhileBusy();
    const QString recordAs = QStringLiteral("vellumorEdit.recordAs(%1);\n")
                                 .arg(function == QLatin1String("push") ? m_journalRecording : recording());
    return HtmlPageScripts::refusedOrNot(runScript(recordAs + HtmlPageScripts::functionScript(function, arguments)));
}

QString HtmlEditControl::recording() const
{
    if (m_repairs > 0)
        return QStringLiteral("'join'");
    return m_gesture > 0 ? QString::number(m_gesture) : QStringLiteral("'own'");
}

HtmlEditControl::Gesture::Gesture(HtmlEditControl &control)
    : m_control(&control)
    , m_outer(control.m_gesture)
{
    if (!m_outer)
        control.m_gesture = ++control.m_gestures;
}

HtmlEditControl::Gesture::~Gesture()
{
    if (m_control)
        m_control->m_gesture = m_outer;
}

HtmlEditControl::Repairs::Repairs(HtmlEditControl &control)
    : m_control(&control)
{
    ++control.m_repairs;
}

HtmlEditControl::Repairs::~Repairs()
{
    if (m_control)
        --m_control->m_repairs;
}

QJsonObject HtmlEditControl::runScript(const QString &script)
{
    return HtmlPageScripts::replyOf(evaluate(script));
}

// Runs the script in the page's isolated world and waits for its value with
// the event loop running; the page's input is held meanwhile. One script at
// a time: a pass or a push that falls due during the wait waits for its end.
// A page that did not answer is not asked again until it answers a probe:
// meanwhile every call fails at once, and the window stays usable.
QString HtmlEditControl::evaluate(const QString &script)
{
    m_sync.awaitPulls();
    ++m_calls;
    m_pass->gate().hold();
    const std::optional<QString> answer = m_scripts->run(script);
    m_pass->gate().release();
    callEnded();
    if (!answer)
        throw HtmlPageError::noAnswer();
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
    m_sync.forget();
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
    m_pass->takeUpPending();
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
    m_pass->callsEnded();
    if (!m_document.journal().isEmpty())
        schedulePush();
}

// --- the mirror --------------------------------------------------------------

void HtmlEditControl::refresh(HtmlDocument &)
{
    m_sync.refresh();
}

void HtmlEditControl::journalStarted(HtmlDocument &)
{
    m_journalRecording = recording();
    schedulePush();
}

void HtmlEditControl::schedulePush()
{
    if (m_pushQueued)
        return;
    m_pushQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_pushQueued = false;
        if (m_pass->isRunning() || m_calls > 0 || m_scripts->silent())
            return;
        try {
            m_sync.pushPending();
        } catch (const VellumorError &error) {
            CommandGuard::report(error);
        }
    });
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
const HtmlMirrorSync::SelectionState &HtmlEditControl::currentSelection()
{
    if (!m_document.journal().isEmpty()) {
        m_sync.pushPending();
        m_document.markStale();
    }
    document();
    return m_sync.selection();
}

// The command states at the page's current state: they came with the pull
// or push that brought the mirror there.
// A page that does not answer has no states to tell.
const HtmlMirrorSync::CommandStates &HtmlEditControl::currentStates()
{
    if (m_scripts->silent())
        throw HtmlPageError::noAnswer();
    m_sync.pushPending();
    document();
    return m_sync.commands();
}

QJsonArray HtmlEditControl::pointJson(const HtmlTextRange::Point &start, const HtmlTextRange::Point &end) const
{
    return {QJsonArray{start.node->id(), start.offset}, QJsonArray{end.node->id(), end.offset}};
}

// --- display-changed passes ------------------------------------------------------

void HtmlEditControl::pageChanged(qint64 version, qint64 selectionVersion, const QString &offer)
{
    // A page on its way in offers nothing of the page it replaces.
    if (m_sync.told(version, selectionVersion, m_loading ? QString() : offer))
        m_pass->told();
}

bool HtmlEditControl::toldUnseen() const
{
    return m_sync.toldUnseen();
}

bool HtmlEditControl::passMayStart() const
{
    return !m_loading && m_calls == 0 && !m_scripts->silent() && !m_sync.markPending();
}

// The pass goes on from the event loop when the page has answered its pull.
void HtmlEditControl::pullForPass()
{
    // The notices brought the page: nothing to ask it.
    if (m_sync.takeOffersForPass()) {
        continuePass();
        return;
    }
    m_pass->pullStarted();
    m_sync.postPassPull([this] { m_pass->step([this] { continuePass(); }); });
}

// The handlers run from the event loop, never inside another call's wait.
void HtmlEditControl::continuePass()
{
    m_sync.takePassPull();
    // A page that stopped answering gets the pass again once it answers.
    if (m_scripts->silent()) {
        m_pass->endUntilAnswered();
        return;
    }
    if (m_calls > 0) {
        m_pass->resumeAfterCall();
        return;
    }
    // Changes made while the pull was on its way are not the handlers': they
    // reach the page first, as at the start of a pass.
    m_sync.pushPending();
    // Every undo leaves a whole page of nodes behind. A pass from the
    // outermost event loop interrupts no handler: none holds a node.
    if (m_pass->firstAttempt() && QThread::currentThread()->loopLevel() <= 1)
        m_document.releaseDetached();
    handlePass();
}

void HtmlEditControl::handlePass()
{
    m_sync.markSeen();
    bool pushed = false;
    {
        const Repairs repairs(*this);
        emit displayChanged();
        pushed = m_pass->timePush([this] { return m_sync.pushJournal(); });
    }
    if (pushed || !m_pass->retry()) {
        m_pass->end();
        return;
    }
    pullForPass();
}

void HtmlEditControl::passFailed()
{
    m_document.clearJournal();
    m_document.markStale();
}

bool HtmlEditControl::passRunning() const
{
    return m_pass->isRunning();
}

void HtmlEditControl::passPullTaken()
{
    m_pass->pullEnded();
}

void HtmlEditControl::markTaken()
{
    m_pass->takeUpPending();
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
        return m_sync.commands().blockFormat;
    case HtmlEditCommand::Paste:
        if (queryStatus(command) != HtmlEditCommand::Available)
            throw HtmlDomError(QStringLiteral("Nothing to paste here."));
        pastePlainText(ClipboardText::text());
        return {};
    default: {
        const Gesture gesture(*this);
        return call(QStringLiteral("execute"), {command, QJsonValue::fromVariant(value)}).value(QStringLiteral("value")).toVariant();
    }
    }
}

int HtmlEditControl::queryStatus(int command)
{
    if (command == HtmlEditCommand::Find)
        return HtmlEditCommand::Available;
    const int status = currentStates().status.value(command, HtmlEditCommand::NotSupported);
    if (command == HtmlEditCommand::Paste && status == HtmlEditCommand::Available && !ClipboardText::available())
        return HtmlEditCommand::Disabled;
    return status;
}

void HtmlEditControl::copy(bool cut)
{
    const Gesture gesture(*this);
    const QJsonObject reply = call(QStringLiteral("copy"), {cut});
    auto *data = new QMimeData;
    data->setText(reply.value(QStringLiteral("text")).toString());
    data->setHtml(reply.value(QStringLiteral("html")).toString());
    QApplication::clipboard()->setMimeData(data);
}

void HtmlEditControl::pastePlainText(const QString &text)
{
    const Gesture gesture(*this);
    call(QStringLiteral("pastePlain"), {text});
}

void HtmlEditControl::pasteFromPage()
{
    if (isSignalConnected(QMetaMethod::fromSignal(&HtmlEditControl::pasteRequested)))
        emit pasteRequested();
    else
        pastePlainText(ClipboardText::text());
}

void HtmlEditControl::cutFromPage()
{
    if (isSignalConnected(QMetaMethod::fromSignal(&HtmlEditControl::cutRequested)))
        emit cutRequested();
    else
        copy(true);
}

// The page put its selection at the drop point after its last reply: the
// mirror's selection is older.
void HtmlEditControl::dropFromPage(const QString &text, const QString &html, const QString &dragged)
{
    m_sync.needPull();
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
    const Gesture gesture(*this);
    call(QStringLiteral("placeDrop"), {html});
}

int HtmlEditControl::keepState()
{
    return call(QStringLiteral("keepState")).value(QStringLiteral("kept")).toInt();
}

int HtmlEditControl::returnToState(int state)
{
    return call(QStringLiteral("returnToState"), {state}).value(QStringLiteral("kept")).toInt();
}

int HtmlEditControl::keysToCheck()
{
    return currentStates().keys;
}

void HtmlEditControl::keysChecked(int state)
{
    call(QStringLiteral("keysChecked"), {state});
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
    waitWhileBusy();
    // So a save marks saved the very state it converted.
    if (!m_scripts->silent() && !m_document.isStale() && m_document.journal().isEmpty()
        && m_document.unconfirmedIds().isEmpty()) {
        const HtmlNode *root = m_document.documentElement();
        return {root ? root->outerHTML() : QString(), m_document.version()};
    }
    const QJsonObject reply = call(QStringLiteral("html"));
    return {reply.value(QStringLiteral("html")).toString(), reply.value(QStringLiteral("version")).toInteger()};
}

bool HtmlEditControl::saveDocument(const QString &path, const PageText &text)
{
    if (!writeFile(path, text.html))
        return false;
    waitWhileBusy();
    m_sync.markSaved(text.version);
    return true;
}

// The page's file is a scratch copy in the user's private temporary folder,
// no user data: it is written over in place and never synced. It is cut to
// the text's length after the write, not emptied before it: emptying frees
// its blocks for the write to take them again, several times the write's cost.
bool HtmlEditControl::writeFile(const QString &path, const QString &html)
{
    const QByteArray bytes = html.toUtf8();
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.write(bytes) == bytes.size() && file.resize(bytes.size());
}

bool HtmlEditControl::isChanged()
{
    return currentStates().changed;
}

bool HtmlEditControl::changedSinceSaved() const
{
    return m_sync.changedSinceMark();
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
