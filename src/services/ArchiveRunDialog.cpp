#include "services/ArchiveRunDialog.h"

#include "platform/sys/EventWait.h"
#include "platform/ui/FormPlacement.h"

#include <QProgressBar>

ArchiveRunDialog::ArchiveRunDialog(QWidget *owner)
    : FirstShowDialog(owner)
{
}

void ArchiveRunDialog::IncrProgressBar()
{
    QProgressBar *bar = ProgressBar();
    if (bar->value() < bar->maximum())
        bar->setValue(bar->value() + 1);
}

void ArchiveRunDialog::InitProgressBar(int count)
{
    ProgressBar()->setRange(0, count);
    ProgressBar()->setValue(0);
}

ZipArchive::Progress ArchiveRunDialog::Stepping()
{
    return [this](int, int) {
        IncrProgressBar();
        // The user's input and commands wait for the end of the run.
        EventWait::turn();
        return true;
    };
}

// The run starts once the dialog's own event loop runs, so that closing
// itself ends that loop.
void ArchiveRunDialog::firstShown()
{
    Form_Load();
    QMetaObject::invokeMethod(this, [this] { Form_Activate(); }, Qt::QueuedConnection);
}

void ArchiveRunDialog::Form_Load()
{
    FormPlacement::placeOver(*this, parentWidget(), 0.5, 0.5);
}
