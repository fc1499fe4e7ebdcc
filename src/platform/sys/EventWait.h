#pragma once

#include <QObject>

#include <functional>

// The one guard of the program's waits. A wait runs the event loop until a
// condition holds, so windows keep painting, but runs no user command inside
// it: the user's input waits for its end (or, for a long run with its own
// Cancel, reaches only the modal window that runs it), and the commands and
// window closes that come meanwhile are put off until the waits have ended.
// Code after a wait re-checks the objects it holds.
class EventWait
{
public:
    enum class Input {
        Held,       // input to every window waits for the end of the wait
        ModalWindow // input reaches the modal window, whose own Cancel may end the run
    };

    // done() is checked after each turn of the event loop.
    static void until(const std::function<bool()> &done, Input input = Input::Held);
    // One turn of the event loop inside a long run that reports progress.
    static void turn(Input input = Input::Held);
    // Runs run, which runs the event loop itself (a modal window's), as a
    // wait: the program counts as busy meanwhile.
    static void during(const std::function<void()> &run);
    // True while a wait is under way: the program is busy.
    static bool isWaiting();
    // Runs the command now when the program is not busy; else once the waits
    // have ended and the event loop is back, unless context is gone by then.
    static void whenIdle(QObject *context, std::function<void()> command);
};
