#include "platform/ui/CommandGuard.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/error/VellumorError.h"
#include "platform/sys/EventWait.h"

#include <QCloseEvent>
#include <QWidget>

void CommandGuard::run(QObject *owner, std::function<void()> command)
{
    EventWait::whenIdle(owner, [command = std::move(command)] {
        try {
            command();
        } catch (const VellumorError &error) {
            report(error);
        }
    });
}

// As the classic runtime shows an error no handler took, without ending the program.
void CommandGuard::report(const VellumorError &error)
{
    dialogs().msgBox(QStringLiteral("Run-time error '%1':\r\n\r\n%2").arg(QString::number(error.number()), error.description()),
                     Dialogs::OKOnly | Dialogs::Critical);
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
