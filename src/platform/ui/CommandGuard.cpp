#include "platform/ui/CommandGuard.h"

#include "platform/sys/EventWait.h"

#include <QCloseEvent>
#include <QWidget>

void CommandGuard::run(QObject *owner, std::function<void()> command)
{
    EventWait::whenIdle(owner, std::move(command));
}

bool CommandGuard::putOffClose(QWidget &window, QCloseEvent &event)
{
    if (!EventWait::isWaiting())
        return false;
    event.ignore();
    // Put off with the window as its context: gone by then, nothing runs.
    EventWait::whenIdle(&window, [&window] { window.close(); });
    return true;
}
