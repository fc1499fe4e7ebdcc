#pragma once

#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditCommand.h"
#include "platform/htmledit/HtmlMirror.h"
#include "platform/htmledit/HtmlMirrorSync.h"
#include "platform/htmledit/HtmlPassHost.h"
#include "platform/htmledit/HtmlPageScripts.h"
#include "platform/htmledit/HtmlSelection.h"
#include "platform/htmledit/HtmlSyncHost.h"
#include "platform/htmledit/HtmlTextRange.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QWidget>


class HtmlEditBridge;
class HtmlEditPage;
class HtmlFindBar;
class HtmlDisplayPass;
class QWebChannel;
class QWebEngineProfile;
class QWebEngineView;

// The HTML editing control: a contenteditable page in a web view, and an
// HtmlDocument that mirrors it for C++ code.
//
// Reading the document pulls one snapshot of the page (the page keeps a stable
// id for every node, and a version stamp) when the page changed since the last
// pull. Changes made through the document are journalled and pushed to the
// page in one call before the next command, page operation or return to the
// event loop; the page applies a journal only while it is still at the
// version the journal was made against.
//
// Every change of the page or of its selection raises displayChanged() in a
// pass: the user's input to the page is held, the page is pulled with its
// selection, the handlers run, their journal is pushed (a refused journal is
// re-pulled and the handlers run again), and the held input is let through.
//
// Each pull and push also brings the block format and the state of every
// command at the selection, so the handlers of a pass ask the page nothing
// more. The pass's own pull is not waited for: the event loop goes on until
// the page answers, and code that reads the page meanwhile waits for that
// pull instead of asking again; the handlers run from the event loop.
//
// Other waits on the page (loading, pulls, pushes, commands) run the event loop.
// Keeping the mirror level with the page is HtmlMirrorSync's work.
class HtmlEditControl : public QWidget, private HtmlMirror, private HtmlPassHost, private HtmlSyncHost
{
    Q_OBJECT

public:
    // Where dropped text comes from: another program, or the page's own
    // selection dragged (moved, or copied with Ctrl held).
    enum class Drop { Outside, Moved, Copied };

    explicit HtmlEditControl(QWidget *parent = nullptr);
    ~HtmlEditControl() override;

    // Replaces the whole page with the text; busy until it has loaded.
    void setDocumentHtml(const QString &html);
    // Replaces the whole page, editable unless browse, and writes it to the
    // file (none when empty), in one call to the page. The page counts as
    // unchanged, with no undo history. False when the file was not written.
    bool showPage(const QString &html, bool browse, const QString &path);
    // True while the page loads or a call to it is under way.
    bool isBusy() const;
    // Returns once the control is not busy, running the event loop meanwhile.
    void waitWhileBusy();

    // The page's document object model, current when read.
    HtmlDocument &document();
    HtmlSelection selection();

    // The folder (or URL) against which relative sources resolve. Setting
    // another one loads the page again.
    QString baseUrl() const { return m_baseUrl; }
    void setBaseUrl(const QString &url);

    // The page's text as a file keeps it, and the page state it is of: the
    // mirror's, without asking the page, while the mirror is the page as it
    // last told of itself and holds nothing of its own on its way.
    struct PageText
    {
        QString html;
        qint64 version = 0;
    };
    PageText pageText();
    // Writes the text to the file; on success the page counts as unchanged,
    // unless it changed since the text was read.
    // Until the user first edits a page that was set, a save also starts its
    // undo history, so that undo never takes apart what the program built.
    bool saveDocument(const QString &path, const PageText &text);
    // True when the page changed since it was set or saved.
    bool isChanged();
    // Whether the page may have changed since saveDocument marked it saved,
    // without asking it: a change it has not told of yet is not known, and
    // a mark that did not reach the page counts as a change.
    bool changedSinceSaved() const;

    // Browse mode shows the page read-only.
    bool browseMode() const { return m_browseMode; }
    void setBrowseMode(bool browse);

    // Commands by number (HtmlEditCommand). Get block format returns the
    // format's name; the others return nothing. A command that is not
    // supported, or not available at the selection, throws HtmlDomError.
    QVariant execCommand(int command, int option = HtmlEditCommand::DefaultOption, const QVariant &value = {});
    // HtmlEditCommand::Status of the command at the selection.
    int queryStatus(int command);
    // Ends the last drop of text dragged within the page: the HTML goes to
    // the drop point and, for a move, the dragged text leaves its place, in
    // one undo step. Throws HtmlDomError when the page cannot, changing nothing.
    void placeDrop(const QString &html);

    // One gesture of the user's (a command, a paste, a drop, a cut): what the
    // page changes while it lasts is one undo step, which the repairs after
    // it join. A gesture begun inside another is part of it. Without one, a
    // change the program makes is a step of its own, not the user's: undo
    // does not take apart a page the program built and saved (saveDocument).
    class Gesture
    {
    public:
        explicit Gesture(HtmlEditControl &control);
        ~Gesture();
        Gesture(const Gesture &) = delete;
        Gesture &operator=(const Gesture &) = delete;

    private:
        QPointer<HtmlEditControl> m_control;
        int m_outer;
    };
    // Repairs of the page after the user's last gesture: what the page
    // changes while they last joins that gesture's undo step (none after an
    // undo or redo, which leave nothing to repair). Each display-changed
    // pass's handlers run as repairs.
    class Repairs
    {
    public:
        explicit Repairs(HtmlEditControl &control);
        ~Repairs();
        Repairs(const Repairs &) = delete;
        Repairs &operator=(const Repairs &) = delete;

    private:
        QPointer<HtmlEditControl> m_control;
    };

    // The page as it is now, with its undo history, to go back to when the
    // program refuses what a command made of it. One state is kept at a time.
    int keepState();
    // Puts the page back as the state kept it, and keeps the state it left
    // in its place: returns that one. Throws HtmlDomError when another state
    // was kept since.
    int returnToState(int state);
    // The keys that change the page's blocks are checked as commands are:
    // the page keeps its state before the first of them until the program
    // has checked what they made. That state, or 0 when none waits.
    int keysToCheck();
    // What the keys made stands.
    void keysChecked(int state);

    // The items of the next context menu; an empty caption is a separator.
    // States: 0 normal, 1 checked, 2 greyed.
    void setContextMenu(const QStringList &captions, const QList<int> &states);

    // The widget that receives the page's key and mouse input.
    QWidget *inputTarget() const;
    QWebEngineView *view() const { return m_view; }
    HtmlFindBar *findBar() const { return m_findBar; }

    // Test seam: the page takes and answers count more scripts, then none,
    // as a page stuck in work of its own; -1 answers every script again.
    // A call it does not answer fails at once, as one that timed out; one it
    // runs unanswered fails once it is overdue (see HtmlPageScripts).
    void answerScripts(int count, HtmlPageScripts::Unanswered unanswered = HtmlPageScripts::Unanswered::NotRun);
    // Scripts handed to the page so far, for tests and benchmarks that count
    // the page round trips of an action.
    int scriptsSent() const;

signals:
    void displayChanged();
    // Before the context menu shows: the handler sets its items.
    void showContextMenu(const QPoint &position);
    // The item chosen, counted from 0.
    void contextMenuAction(int index);
    // Every key press for the page, before the page sees it.
    void keyDown(int key, Qt::KeyboardModifiers modifiers, bool *cancel);
    // The user pasted or dropped into the page; the page itself took nothing.
    // Without a receiver the clipboard's (or the drop's) plain text is inserted.
    // A drop puts the selection at the drop point first.
    void pasteRequested();
    // The browser's own cut key was pressed in the page, which took nothing
    // away. Without a receiver the Cut command runs.
    void cutRequested();
    void dropRequested(const QString &text, const QString &html, HtmlEditControl::Drop drop = Drop::Outside);
    // After each display-changed pass: its time, and the time spent pulling
    // and pushing, in nanoseconds.
    void passTimed(qint64 total, qint64 pull, qint64 push);

protected:
    // Runs the script in the page's own script world and returns its value as text.
    QString evaluate(const QString &script);

private:
    friend class HtmlSelection;
    friend class HtmlTextRange;

    // HtmlMirror
    void refresh(HtmlDocument &document) override;
    void journalStarted(HtmlDocument &document) override;

    // A page operation: pending changes are pushed first, the mirror counts
    // as stale afterwards. Throws HtmlDomError when the page refuses.
    QJsonObject call(const QString &function, const QJsonArray &arguments = {});
    QJsonObject runScript(const QString &script);
    void forgetMirror();
    void schedulePush();
    void resumeAfterSilence();
    void takeBackLost();
    void callEnded();
    static void throwIfGone(const QPointer<HtmlEditControl> &control);

    QJsonObject write(const QString &html, bool withHtml);
    static bool writeFile(const QString &path, const QString &html);
    void loadPage(const QString &html);
    void pageLoaded();
    const HtmlMirrorSync::SelectionState &currentSelection();
    const HtmlMirrorSync::CommandStates &currentStates();
    QJsonArray pointJson(const HtmlTextRange::Point &start, const HtmlTextRange::Point &end) const;

    void pageChanged(qint64 version, qint64 selectionVersion, const QString &offer);
    void handlePass();

    // HtmlPassHost
    bool passMayStart() const override;
    bool toldUnseen() const override;
    void pullForPass() override;
    void continuePass() override;
    void passFailed() override;

    // How the page records what the next call changes, as its script says.
    QString recording() const;

    // HtmlSyncHost
    QJsonObject invoke(const QString &function, const QJsonArray &arguments) override;
    bool passRunning() const override;
    void passPullTaken() override;
    void markTaken() override;

    void copy(bool cut);
    void pastePlainText(const QString &text);
    void pasteFromPage();
    void cutFromPage();
    void dropFromPage(const QString &text, const QString &html, const QString &dragged);
    void showMenu(const QPoint &position);
    void findText(const QString &text, bool backward);

    QWebEngineProfile *m_profile;
    HtmlEditPage *m_page;
    QWebEngineView *m_view;
    HtmlFindBar *m_findBar;
    HtmlDisplayPass *m_pass;
    HtmlEditBridge *m_bridge;
    QWebChannel *m_channel;
    HtmlPageScripts *m_scripts;

    HtmlDocument m_document;
    HtmlMirrorSync m_sync;

    // The gesture under way (0: none), the last number given, the repairs
    // under way, and how the changes now in the document's journal are
    // recorded: as things stood when the first of them was made.
    int m_gesture = 0;
    int m_gestures = 0;
    int m_repairs = 0;
    QString m_journalRecording;
    int m_loadNumber = 0;
    bool m_loading = false;
    bool m_starting = false;
    bool m_finishedMeanwhile = false;
    int m_calls = 0;
    bool m_pushQueued = false;
    QString m_loadingHtml;
    QString m_pendingHtml;
    QString m_baseUrl;
    bool m_browseMode = false;
    QStringList m_menuCaptions;
    QList<int> m_menuStates;
};
