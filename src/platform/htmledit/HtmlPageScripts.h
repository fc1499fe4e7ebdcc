#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QList>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class HtmlScriptPage;

// The scripts the editing control hands to its page, one answer each.
//
// Deadline: a script that has gone unanswered for a while is probed (does
// the page still know of it?), and counted lost when the probe goes
// unanswered as well, or is answered first (scripts are answered in order:
// the browser dropped it). A script that reaches the page later than it
// could still have been waited for does not run.
//
// Silence: after a lost script every further one fails at once, and the
// page is asked only whether it answers again; its first answer ends the
// silence. A lost script may still have run on a busy page: its number is
// kept, and once the page answers again, what those scripts changed is
// taken back (lost()).
class HtmlPageScripts : public QObject
{
    Q_OBJECT

public:
    // A script on its way, and how it ended.
    struct Call
    {
        QString text;
        int number = 0;
        bool done = false;
        bool probed = false;
        bool lost = false;
        std::function<void()> ended;
        QTimer watchdog;
    };

    // How long a script may go unanswered before the probe, and how long the
    // probe may then go unanswered, in milliseconds.
    struct Times
    {
        int probe = 2000;
        int stall = 10000;
    };

    explicit HtmlPageScripts(HtmlScriptPage &page, QObject *parent = nullptr);

    // The script that calls the page function with the arguments.
    static QString functionScript(const QString &function, const QJsonArray &arguments);
    // The page's answer; no answer throws HtmlPageError.
    static QJsonObject replyOf(const QString &text);
    // The reply of a page operation; the page's refusal throws HtmlDomError.
    static QJsonObject refusedOrNot(const QJsonObject &reply);

    // Hands the script to the page and watches for its answer; ended() runs
    // from the event loop once it came or is known lost.
    std::shared_ptr<Call> post(const QString &script, std::function<void()> ended = {});
    // Runs the event loop until the call has ended; throws HtmlPageError when
    // this object went away meanwhile.
    void await(const Call &call);
    // Posts the script and waits for its answer; none when the page is
    // silent, or falls silent now.
    std::optional<QString> run(const QString &script);

    // The page left a call unanswered and has not answered since.
    bool silent() const { return m_silent; }
    // Treats the call as lost: the page is silent from now on.
    void becomeSilent();
    // The numbers of the scripts reported lost that may still have run, for
    // the page to take back what they changed; once it has, they are forgotten.
    const QList<int> &lost() const { return m_lost; }
    void forgetLost() { m_lost.clear(); }

    void setTimes(const Times &times) { m_times = times; }

    // What a page that stopped answering does with the scripts it gets.
    enum class Unanswered {
        NotRun,        // takes none: a call fails at once
        Run,           // runs them, and never answers: a call fails once overdue
        AnsweredLater  // runs them, and answers once it answers again
    };
    // Test seam: the page takes and answers count more scripts, then the
    // others as unanswered says; -1 answers every script again.
    void answerScripts(int count, Unanswered unanswered = Unanswered::NotRun);
    int scriptsSent() const { return m_scriptsSent; }

signals:
    // The page fell silent: nothing the control holds of it can be trusted.
    void silenced();
    // The first answer after a silence, from the event loop.
    void answeredAgain();

private:
    // Hands the script to the page; false when the page takes none (the seam).
    bool send(const QString &script, const std::function<void(const QVariant &)> &answered);
    void listenForAnswer();
    void watch(const std::shared_ptr<Call> &call, const std::function<void(Call &)> &finish);

    HtmlScriptPage &m_page;
    Times m_times;
    bool m_silent = false;
    int m_answersLeft = -1;
    Unanswered m_unanswered = Unanswered::NotRun;
    // The answers a page that answers later has yet to give.
    QList<std::function<void()>> m_heldAnswers;
    int m_scriptsSent = 0;
    int m_numbered = 0;
    // Scripts reported lost that may still have run.
    QList<int> m_lost;
};
