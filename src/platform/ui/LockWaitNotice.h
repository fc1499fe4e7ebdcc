#pragma once

#include <QDialog>
#include <QTimer>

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

    // file is open at path; the lock it takes stays with file.
    LockWaitNotice(int file, const QString &path, bool cancellable, QWidget *owner = nullptr);

    Outcome outcome() const { return m_outcome; }
    // The text shown: the file and its holders.
    QString text() const;
    QPushButton *cancelButton() const { return m_cancel; }

public slots:
    void reject() override;

private:
    void tryAgain();
    static QString holders(const QString &path);

    int m_file;
    bool m_cancellable;
    Outcome m_outcome = Waiting;
    QLabel *m_text;
    QPushButton *m_cancel;
    QTimer m_retry;
};
