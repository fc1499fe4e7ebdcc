#pragma once

#include <functional>

class QAction;
class QWidget;
class ScriptedDialogs;

// Checks that a menu command or a window close that comes while the program
// waits (on an editing control's page, on an external program) runs once the
// wait has ended, never inside it.
class PostedDuringWait
{
public:
    enum Wait { PageLoad, Process };
    enum Posted { MenuCommand, WindowClose };

    // A shown main window: its About item (the command posted), the script
    // answering its dialogs, and a load of a page into one of its editing
    // controls that waits until the page is there.
    struct Window
    {
        QWidget &window;
        QAction &about;
        ScriptedDialogs &script;
        std::function<void()> loadPage;
    };

    // The rows of a test's table, columns "wait" and "posted": each wait with each posted kind.
    static void addRows();
    // Posts the About command or the window's close, and a marker behind it,
    // then waits: the wait delivers the marker but runs nothing of what was
    // posted, which runs once the event loop is back.
    static void verify(Wait wait, Posted posted, const Window &target);
};
