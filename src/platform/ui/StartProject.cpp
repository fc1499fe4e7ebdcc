/*
 * Defers opening the project to a zero-delay timer on the window's event loop, then runs it as a
 * command behind a busy cursor.
 */
#include "platform/ui/StartProject.h"

#include "platform/sys/EventWait.h"
#include "platform/ui/CommandGuard.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTimer>
#include <QWidget>

namespace StartProject {

void openLater(QWidget &window, bool &pending, std::function<void()> open)
{
    pending = true;
    QTimer::singleShot(0, &window, [&window, &pending, open = std::move(open)] {
        EventWait::turn();
        QApplication::setOverrideCursor(Qt::BusyCursor);
        CommandGuard::run(&window, [&pending, open] {
            // Runs on any exit from open, an error included, so the cursor is restored and pending
            // is reset.
            const auto done = qScopeGuard([&pending] {
                QApplication::restoreOverrideCursor();
                pending = false;
            });
            open();
        });
    });
}

} // namespace StartProject
