#pragma once

#include <QDialog>

class QShowEvent;

// A dialog that prepares itself once, when the program first shows it; the
// window system showing it again (after a minimise) prepares nothing.
class FirstShowDialog : public QDialog
{
    Q_OBJECT

protected:
    explicit FirstShowDialog(QWidget *owner);

    // Runs once, on the first show, after the dialog has been shown.
    virtual void firstShown() = 0;

    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
};
