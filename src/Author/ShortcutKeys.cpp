/*
 * Decides, from a key and its modifiers, which command a Ctrl+letter press runs and whether the
 * control and the menu shortcuts are kept from seeing it.
 */
#include "Author/ShortcutKeys.h"

namespace author {

bool ShortcutKeys::isCtrlOnly(Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    return held == Qt::ControlModifier;
}

ShortcutKeys::Decision ShortcutKeys::decide(int key, Qt::KeyboardModifiers modifiers)
{
    if (!isCtrlOnly(modifiers))
        return {};
    switch (key) {
    // Ctrl+A alone passes to the control, with no command. Every other Ctrl-only key is withheld,
    // with or without a command.
    case Qt::Key_A: return {Command::None, false};
    case Qt::Key_B: return {Command::Bold, true};
    case Qt::Key_C: return {Command::Copy, true};
    case Qt::Key_F: return {Command::Find, true};
    case Qt::Key_O: return {Command::Open, true};
    case Qt::Key_S: return {Command::Save, true};
    case Qt::Key_V: return {Command::Paste, true};
    case Qt::Key_X: return {Command::Cut, true};
    case Qt::Key_Y: return {Command::Redo, true};
    case Qt::Key_Z: return {Command::Undo, true};
    default: return {Command::None, true};
    }
}

} // namespace author
