#pragma once

#include <QString>

class QSplitter;
class QWidget;

// What the user arranged, kept across runs in a file of the user's
// configuration folder: where windows stood and how large they were, where
// splitters were dragged, and the folder each file dialog was last used in.
namespace UserState {

// The file the state is kept in.
QString filePath();

// A window's size and position, kept under its class name. restoreWindow
// answers false when none was kept (the window then keeps its own).
void saveWindow(const QWidget &window);
bool restoreWindow(QWidget &window);
// A splitter's sizes, kept under its window's class name and its own name.
void saveSplitter(const QSplitter &splitter);
bool restoreSplitter(QSplitter &splitter);

// Where the file dialog named dialog starts: the folder last used in it
// while that still exists, else fallback (the project's folder).
QString startFolder(const QString &dialog, const QString &fallback);
// Remembers the folder of a chosen file, or a chosen folder, for dialog.
void rememberFolder(const QString &dialog, const QString &chosen);

} // namespace UserState
