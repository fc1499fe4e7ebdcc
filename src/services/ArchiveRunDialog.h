#pragma once

#include "platform/ui/FirstShowDialog.h"
#include "platform/zip/ZipArchive.h"

class QProgressBar;

// A dialog that does its whole archive run when it is first shown, with a
// progress bar of one step per entry, and closes itself: the backup and
// the package import.
class ArchiveRunDialog : public FirstShowDialog
{
    Q_OBJECT

public:
    // One step, never past the bar's maximum.
    void IncrProgressBar();

protected:
    // The dialog sits over owner, the program's main window.
    explicit ArchiveRunDialog(QWidget *owner);

    void firstShown() override;
    // The run; it closes the dialog.
    virtual void Form_Activate() = 0;
    virtual QProgressBar *ProgressBar() const = 0;

    void InitProgressBar(int count);
    // The archive run's progress call: a step, painted at once.
    ZipArchive::Progress Stepping();

private:
    void Form_Load();
};
