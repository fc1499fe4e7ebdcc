#pragma once

#include <QAction>
#include <QPointer>
#include <QToolBar>

#include <functional>

class QCloseEvent;
class QWidget;
class VellumorError;

// The boundary of the user's commands: a command that comes while the
// program waits (EventWait) runs once the wait has ended, never inside it,
// and an error it raises is shown to the user through dialogs(). An owner
// that is a CommandCheck is checked before each of its commands that runs
// inside no other.
class CommandGuard
{
public:
    // Runs the command now, or after the program's waits.
    static void run(QObject *owner, std::function<void()> command);
    // Runs the command now, where its caller must know at once how it went
    // (a key decided inside an event filter); false after an error, shown.
    static bool attempt(const std::function<void()> &command);
    // True while no command runs or waits and no menu, dialog or mouse
    // button is held: the window may change what it shows under the user.
    static bool isIdle();
    // Runs the command (as attempt) when idle; false, with nothing run, when not.
    static bool runIfIdle(const std::function<void()> &command);
    // True inside a command, where a wait may be cancelled: the boundary
    // ends the command then. Never while an error is on its way up.
    static bool mayCancel();
    // Shows an error that reached a command's or slot's boundary; a
    // cancelled wait needs no word.
    static void report(const VellumorError &error);
    static void report(const std::exception &error);

    // The signal's handler, run as a command; it takes the first arguments of the signal.
    template <class Sender, class Signal, class Owner, class... Args>
    static void connect(Sender *sender, Signal signal, Owner *owner, void (Owner::*handler)(Args...),
                        Qt::ConnectionType type = Qt::AutoConnection)
    {
        QObject::connect(
            sender, signal, owner,
            [owner, handler](Args... args) { run(owner, [owner, handler, args...] { (owner->*handler)(args...); }); },
            type);
    }

    // The menu item's handler, run as a command.
    template <class Owner, class Result>
    static void connect(QAction *item, Owner *owner, Result (Owner::*handler)())
    {
        QObject::connect(item, &QAction::triggered, owner,
                         [owner, handler] { run(owner, [owner, handler] { (owner->*handler)(); }); });
    }

    // The toolbar's button handler, run as a command.
    template <class Owner>
    static void connect(QToolBar *toolBar, Owner *owner, void (Owner::*handler)(QAction *))
    {
        QObject::connect(toolBar, &QToolBar::actionTriggered, owner, [owner, handler](QAction *button) {
            run(owner, [owner, handler, button = QPointer<QAction>(button)] {
                if (button)
                    (owner->*handler)(button);
            });
        });
    }

    // A main window's close that comes during a wait: the event is refused,
    // and the window is closed again once the wait has ended. True when so.
    static bool putOffClose(QWidget &window, QCloseEvent &event);
};
