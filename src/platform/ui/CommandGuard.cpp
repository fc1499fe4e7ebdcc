#include "platform/ui/CommandGuard.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/ui/CommandCheck.h"
#include "platform/error/VellumorError.h"
#include "platform/error/WaitCancelled.h"
#include "platform/sys/EventWait.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScopeGuard>
#include <QWidget>

#include <exception>
#include <new>

namespace {

constexpr int OutOfMemory = 7;
constexpr int InternalError = 51;

// Commands under way, one inside another.
int running = 0;

} // namespace

void CommandGuard::run(QObject *owner, std::function<void()> command)
{
    EventWait::whenIdle(owner, [owner, command = std::move(command)] {
        auto *check = dynamic_cast<CommandCheck *>(owner);
        attempt([check, outermost = running == 0, &command] {
            if (check && outermost)
                check->beforeCommand();
            command();
        });
    });
}

bool CommandGuard::isIdle()
{
    return running == 0 && !EventWait::isWaiting() && !QApplication::activePopupWidget()
        && !QApplication::activeModalWidget() && QApplication::mouseButtons() == Qt::NoButton;
}

bool CommandGuard::runIfIdle(const std::function<void()> &command)
{
    if (!isIdle())
        return false;
    attempt(command);
    return true;
}

// No error of a command reaches the event loop, which would end the program.
bool CommandGuard::attempt(const std::function<void()> &command)
{
    ++running;
    const auto done = qScopeGuard([] { --running; });
    try {
        command();
        return true;
    } catch (const std::exception &error) {
        report(error);
        return false;
    }
}

bool CommandGuard::mayCancel()
{
    return running > 0 && std::uncaught_exceptions() == 0;
}

// As the classic runtime shows an error no handler took, without ending the program.
void CommandGuard::report(const VellumorError &error)
{
    if (WaitCancelled::is(error))
        return;
    dialogs().msgBox(QStringLiteral("Run-time error '%1':\r\n\r\n%2").arg(QString::number(error.number()), error.description()),
                     Dialogs::OKOnly | Dialogs::Critical);
}

// Errors of the libraries get the classic runtime's numbers.
void CommandGuard::report(const std::exception &error)
{
    if (const auto *ours = dynamic_cast<const VellumorError *>(&error))
        report(*ours);
    else if (dynamic_cast<const std::bad_alloc *>(&error))
        report(VellumorError(OutOfMemory, QStringLiteral("Out of memory")));
    else
        report(VellumorError(InternalError, VellumorError::describe(error)));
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
