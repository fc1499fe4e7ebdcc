#pragma once

#include "platform/fs/LockWait.h"

#include <QDialog>
#include <QTimer>
#include <functional>

class QLabel;
class QPushButton;

// The notice of a wait for a file another program holds locked: it names
// the file and who holds it, tries the lock again at a short interval and
// closes itself once it has it. Where the wait may end early it offers
// Cancel (and Escape); elsewhere it cannot be closed while it waits.
class LockWaitNotice : public QDialog
{
    Q_OBJECT

public:
    enum Outcome { Waiting, Taken, Refused, Cancelled };

    // attempt tries the lock of the file at path once (the lock it takes
    // stays taken); holders says who holds it.
    LockWaitNotice(const std::function<LockWait::Attempt()> &attempt, const QString &path, const QString &holders,
                   bool cancellable, QWidget *owner = nullptr);

    Outcome outcome() const { return m_outcome; }
    // The text shown: the file and its holders.
    QString text() const;
    QPushButton *cancelButton() const { return m_cancel; }
    // Who holds the whole file at path (flock), as this computer's system
    // lists them.
    static QString holdersOf(const QString &path);

public slots:
    void reject() override;

private:
    void tryAgain();

    std::function<LockWait::Attempt()> m_attempt;
    bool m_cancellable;
    Outcome m_outcome = Waiting;
    QLabel *m_text;
    QPushButton *m_cancel;
    QTimer m_retry;
};
