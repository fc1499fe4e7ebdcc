#pragma once

#include <Qt>

namespace author {

// What the main window's keyboard handler does with a key pressed in the book
// tree or the editor, before the control or a menu shortcut sees it: the
// Ctrl+letter commands and Ctrl keys held back from the controls. F1 is the
// program's help key in every window (services/HelpKey).
class ShortcutKeys
{
public:
    enum class Command { None, Bold, Copy, Find, Open, Save, Paste, Cut, Redo, Undo };

    struct Decision
    {
        Command command = Command::None;
        // The control does not get the key, and neither does a menu shortcut.
        bool withheld = false;
    };

    static Decision decide(int key, Qt::KeyboardModifiers modifiers);
    // Exactly Ctrl held: no Shift, Alt or Meta beside it (the keypad does not count).
    static bool isCtrlOnly(Qt::KeyboardModifiers modifiers);
};

} // namespace author
