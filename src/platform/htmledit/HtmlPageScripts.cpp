#include "platform/htmledit/HtmlPageScripts.h"

#include "platform/htmledit/HtmlDomError.h"
#include "platform/htmledit/HtmlPageError.h"
#include "platform/htmledit/HtmlScriptPage.h"
#include "platform/sys/EventWait.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QPointer>

namespace {

const QString lateAnswer = QStringLiteral("late");

} // namespace

HtmlPageScripts::HtmlPageScripts(HtmlScriptPage &page, QObject *parent)
    : QObject(parent)
    , m_page(page)
{
}

// The browser answers inside its own message handling: ended() runs from
// the event loop. A script that reaches the page later than this object
// could still have waited for it is not run: it may have been reported as
// failed by the time it ends. Each script tells the page its number as it
// starts, so that the page knows what a lost one changed.
std::shared_ptr<HtmlPageScripts::Call> HtmlPageScripts::post(const QString &script, std::function<void()> ended)
{
    auto call = std::make_shared<Call>();
    call->ended = std::move(ended);
    call->number = ++m_numbered;
    const QPointer<HtmlPageScripts> alive(this);
    const auto finish = [this, alive](Call &call) {
        call.watchdog.stop();
        if (!alive)
            return;
        // Overdue, it may have run; late or never sent, it did not.
        if (call.lost && call.probed && call.text != lateAnswer && !m_lost.contains(call.number))
            m_lost.append(call.number);
        if (call.ended)
            QMetaObject::invokeMethod(this, std::exchange(call.ended, {}), Qt::QueuedConnection);
    };
    const qint64 limit = QDateTime::currentMSecsSinceEpoch() + m_times.probe + m_times.stall / 2;
    // The value of a script is that of its last statement, whatever the script holds.
    const QString timely = QStringLiteral("if (Date.now() > %1) '%2'; else {\nwindow.vellumorEdit && vellumorEdit.began(%3);\n%4\n}")
                               .arg(QString::number(limit), lateAnswer, QString::number(call->number), script);
    const bool sent = send(timely, [call, finish](const QVariant &result) {
        call->text = result.toString();
        // Not run, as if it never came.
        call->done = call->text != lateAnswer;
        call->lost = !call->done;
        finish(*call);
    });
    if (!sent) {
        call->lost = true;
        finish(*call);
        return call;
    }
    watch(call, finish);
    return call;
}

// Scripts are answered in order: a probe answered before the call tells
// that the browser dropped it (its document went away); a page that answers
// neither has stalled.
void HtmlPageScripts::watch(const std::shared_ptr<Call> &call, const std::function<void(Call &)> &finish)
{
    call->watchdog.setSingleShot(true);
    connect(&call->watchdog, &QTimer::timeout, this, [this, finish, weak = std::weak_ptr<Call>(call)] {
        const std::shared_ptr<Call> call = weak.lock();
        if (!call)
            return;
        if (call->probed) {
            call->lost = true;
            finish(*call);
            return;
        }
        call->probed = true;
        call->watchdog.start(m_times.stall);
        m_page.runScript(QStringLiteral("0"), [call, finish](const QVariant &) {
            call->lost = !call->done;
            if (call->lost)
                finish(*call);
        });
    });
    call->watchdog.start(m_times.probe);
}

void HtmlPageScripts::await(const Call &call)
{
    const QPointer<HtmlPageScripts> alive(this);
    EventWait::until([&call, &alive] { return call.done || call.lost || !alive; });
    if (!alive)
        throw HtmlPageError(QStringLiteral("The editing control was closed during a wait."));
}

std::optional<QString> HtmlPageScripts::run(const QString &script)
{
    if (m_silent)
        return std::nullopt;
    const std::shared_ptr<Call> call = post(script);
    await(*call);
    if (!call->done) {
        becomeSilent();
        return std::nullopt;
    }
    return call->text;
}

bool HtmlPageScripts::send(const QString &script, const std::function<void(const QVariant &)> &answered)
{
    if (m_answersLeft == 0 && m_unanswered == Unanswered::NotRun)
        return false;
    ++m_scriptsSent;
    if (m_answersLeft == 0) {
        const bool later = m_unanswered == Unanswered::AnsweredLater;
        m_page.runScript(script, [this, later, answered, alive = QPointer<HtmlPageScripts>(this)](const QVariant &value) {
            if (!alive || !later)
                return;
            if (m_answersLeft == 0)
                m_heldAnswers.append([answered, value] { answered(value); });
            else
                answered(value);
        });
        return true;
    }
    if (m_answersLeft > 0)
        --m_answersLeft;
    m_page.runScript(script, answered);
    return true;
}

void HtmlPageScripts::answerScripts(int count, Unanswered unanswered)
{
    m_answersLeft = count;
    m_unanswered = unanswered;
    // As answers come, from the event loop.
    for (const std::function<void()> &answer : std::exchange(m_heldAnswers, {}))
        QMetaObject::invokeMethod(this, answer, Qt::QueuedConnection);
    if (m_silent && count != 0)
        listenForAnswer();
}

void HtmlPageScripts::becomeSilent()
{
    emit silenced();
    if (std::exchange(m_silent, true))
        return;
    listenForAnswer();
}

// The first answer ends the silence.
void HtmlPageScripts::listenForAnswer()
{
    const QPointer<HtmlPageScripts> alive(this);
    send(QStringLiteral("0"), [this, alive](const QVariant &) {
        if (!alive || !m_silent)
            return;
        m_silent = false;
        QMetaObject::invokeMethod(this, &HtmlPageScripts::answeredAgain, Qt::QueuedConnection);
    });
}

// The values as the arguments of a script call.
QString HtmlPageScripts::functionScript(const QString &function, const QJsonArray &arguments)
{
    const QByteArray list = QJsonDocument(arguments).toJson(QJsonDocument::Compact);
    return QStringLiteral("vellumorEdit.%1(%2)").arg(function, QString::fromUtf8(list.mid(1, list.size() - 2)));
}

QJsonObject HtmlPageScripts::replyOf(const QString &text)
{
    const QJsonObject reply = QJsonDocument::fromJson(text.toUtf8()).object();
    if (reply.isEmpty())
        throw HtmlPageError::noAnswer();
    return reply;
}

QJsonObject HtmlPageScripts::refusedOrNot(const QJsonObject &reply)
{
    if (reply.contains(QLatin1String("error")))
        throw HtmlDomError(reply.value(QStringLiteral("error")).toString());
    return reply;
}
