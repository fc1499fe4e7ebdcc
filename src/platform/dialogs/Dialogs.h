#pragma once

#include <QColor>
#include <QString>
#include <optional>

class QAction;
class QDialog;
class QMenu;
class QPoint;

// Every modal question of both programs passes through here, so tests can
// answer it from a script and see what the user would have been shown.
class Dialogs
{
public:
    // Message box styles and answers keep the classic numeric values:
    // a style is one button set plus one icon.
    enum Style {
        OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5,
        NoIcon = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64,
        // The second button (No of Yes/No) is the default: for questions whose Yes destroys something.
        DefaultButton2 = 256
    };
    enum Answer { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

    // A file dialog request. The filter is "Text|pattern|Text|pattern",
    // patterns separated by ";" ("Projects (*.vlp)|*.vlp").
    struct FileRequest
    {
        QString title;
        QString filter;
        QString folder;
        QString fileName;
        QString defaultExtension;
        // False where the caller answers an existing file itself, so the
        // dialog asks no replace question of its own.
        bool askToReplace = true;
    };

    virtual ~Dialogs() = default;

    // Shows text with the program's title as caption unless one is given.
    virtual int msgBox(const QString &text, int style = OKOnly, const QString &caption = {}) = 0;
    // The typed text; the empty string when cancelled.
    virtual QString inputBox(const QString &prompt, const QString &title = {}, const QString &value = {}) = 0;
    // The chosen path; the empty (null) string when cancelled.
    virtual QString openFile(const FileRequest &request) = 0;
    virtual QString saveFile(const FileRequest &request) = 0;
    // No value when cancelled.
    virtual std::optional<QColor> pickColor(const QColor &initial) = 0;
    // The chosen folder; the empty string when cancelled.
    virtual QString browseFolder(const QString &title, const QString &folder = {}) = 0;
    // Shows a form modally; its result (QDialog::Accepted or Rejected).
    virtual int showModal(QDialog &form) = 0;
    // Shows a pop-up menu at a position on the screen; the chosen item's
    // command has run when it returns. The chosen item, null when none was.
    virtual QAction *popupMenu(QMenu &menu, const QPoint &position) = 0;

    static void setProgramTitle(const QString &title);
    static QString programTitle();
};

// The seam in use; the Qt implementation unless a test installed another.
Dialogs &dialogs();
// Installs the given implementation (not owned); nullptr restores the default.
// Returns the one installed before.
Dialogs *setDialogs(Dialogs *implementation);
// Installs the implementation used when none was set; called once by each program.
void setDefaultDialogs(Dialogs *implementation);
