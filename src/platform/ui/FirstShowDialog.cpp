/*
 * Calls firstShown once, on the first non-spontaneous show, after QDialog has handled the event.
 */
#include "platform/ui/FirstShowDialog.h"

#include <QShowEvent>

FirstShowDialog::FirstShowDialog(QWidget *owner)
    : QDialog(owner)
{
}

void FirstShowDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown || event->spontaneous())
        return;
    m_shown = true;
    firstShown();
}
