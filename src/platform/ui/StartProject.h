#pragma once

#include <functional>

class QWidget;

// The project named on a program's command line opens from the event loop,
// once the main window has been drawn, behind a busy cursor: the window shows
// before the book is read, and what opening the project asks or refuses
// stands over it.
namespace StartProject {

// Runs open so; pending stays true from now until open has ended.
void openLater(QWidget &window, bool &pending, std::function<void()> open);

} // namespace StartProject
