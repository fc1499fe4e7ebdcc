#pragma once

#include <QPoint>
#include <QString>

class HtmlNode;

namespace author {
class frmMain;
}

// Pages put into Author's editor the way a writer leaves them, read back as
// the body's HTML.
namespace EditorPage {

// The body as the editor's page: "[" ... "]" marks a selection, or else "|"
// the caret.
void showPage(author::frmMain &window, const QString &body);
// Selects the element as an object (an image or a table clicked once).
void selectObject(author::frmMain &window, HtmlNode *object);
// The body's HTML, after the page's pending changes.
QString body(author::frmMain &window);
// The selected text; "" when nothing is selected.
QString selectedText(author::frmMain &window);
// Runs the script in the page's own script world, as the user's keys act
// there (document.execCommand('insertParagraph') for Return), and waits
// until the control has taken the change in.
void keys(author::frmMain &window, const QString &script);
// The middle of the element the selector finds, scrolled into view, in the
// editor view's coordinates.
QPoint centerOf(author::frmMain &window, const QString &selector);
// The middle of the selection (of the caret), where a click keeps it.
QPoint selectionPoint(author::frmMain &window);
// Drags the selection to a point in the page with the events the browser
// raises for it: dragstart at the selection, drop at the point, dragend
// where the drag began; with ctrl held it copies. The point is before the
// character at offset in the text of the element the selector finds (after
// its last one past its end), or the element's middle when offset is -1. The browser's own HTML for the
// drag carries styles.
void drag(author::frmMain &window, const QString &selector, int offset, bool ctrl);
// The same, dropped before the character at offset (its end at the text's
// length) in the page's index-th text node that is not empty. False when
// that is in the selection: the page then hands nothing to the program.
bool dragToText(author::frmMain &window, int index, int offset, bool ctrl);
// Text another program drops at the point drag takes.
void dropFromOutside(author::frmMain &window, const QString &selector, int offset, const QString &text);
// Presses the keys in the page as the user does, the window active and the
// page focused, and returns once the page and the program have taken each
// one. Keys are separated by blanks: "Return", "Shift+Return", "Backspace",
// "Delete", "Left", "Right", "Home", "End", "Ctrl+C", "Ctrl+X", "Ctrl+V",
// "Ctrl+Z", "Ctrl+Y", "Shift+Delete", or "'text'" typed (no blank in it). What a key
// hands to the program over the page's channel (Shift+Delete's cut) may
// come after this returns.
void press(author::frmMain &window, const QString &keys);
// The caret put before the character at offset in the text of the element
// the selector finds (counted over all its text; -1 its end), as a click there.
void caretAt(author::frmMain &window, const QString &selector, int offset);
// The text from the point so given in the first element to the one in the
// last selected, as a drag of the mouse selects it.
void select(author::frmMain &window, const QString &first, int start, const QString &last, int end);
// Three clicks in a row on the first character of the element the selector
// finds: the browser selects its whole paragraph.
void tripleClick(author::frmMain &window, const QString &selector);
// The value of a script expression in the page itself, as text.
QString evaluate(author::frmMain &window, const QString &expression);

} // namespace EditorPage
