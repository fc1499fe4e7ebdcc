/*
 * Builds the modal notice of a wait for a locked file and settles its outcome. The constructor
 * fills the text with the path and the processes LockHolders reports, then starts a timer that
 * calls tryAgain every PaintingLockWait::RetryInterval milliseconds. tryAgain asks LockWait for
 * the lock on the stored file: while another program holds it the notice stays open, and any other
 * answer records the outcome, stops the timer and accepts. reject ends a cancellable notice as
 * Cancelled and leaves one that cannot be cancelled open while it waits.
 */
#include "platform/ui/LockWaitNotice.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/fs/LockHolders.h"
#include "platform/fs/LockWait.h"
#include "platform/ui/PaintingLockWait.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

LockWaitNotice::LockWaitNotice(int file, const QString &path, bool cancellable, QWidget *owner)
    : QDialog(owner)
    , m_file(file)
    , m_cancellable(cancellable)
    , m_text(new QLabel(this))
    , m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("LockWaitNotice"));
    setWindowTitle(Dialogs::programTitle());
    QString text = QStringLiteral("The file %1 is in use by another program:\r\n\r\n%2\r\n\r\nThis program goes on as soon as "
                                  "the other lets the file go.")
                       .arg(path, holders(path));
    // Only a cancellable wait mentions Cancel, in step with the button being shown below.
    if (cancellable)
        text += QStringLiteral(" Cancel ends the command; nothing is changed.");
    m_text->setText(text);
    m_text->setWordWrap(true);
    // Wide enough for a path and a holder's line to read whole.
    m_text->setMinimumWidth(480);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);
    m_cancel->setVisible(cancellable);
    connect(buttons, &QDialogButtonBox::rejected, this, &LockWaitNotice::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(buttons);
    // The first retry comes one interval after construction, not at once.
    m_retry.setInterval(PaintingLockWait::RetryInterval);
    connect(&m_retry, &QTimer::timeout, this, &LockWaitNotice::tryAgain);
    m_retry.start();
}

QString LockWaitNotice::text() const
{
    return m_text->text();
}

void LockWaitNotice::reject()
{
    // Escape reaches here too, so a notice that cannot be cancelled stays open until tryAgain
    // decides.
    if (!m_cancellable && m_outcome == Waiting)
        return;
    // An outcome already decided by tryAgain is kept.
    if (m_outcome == Waiting)
        m_outcome = Cancelled;
    m_retry.stop();
    QDialog::reject();
}

void LockWaitNotice::tryAgain()
{
    const LockWait::Attempt attempt = LockWait::attempt(m_file);
    // Still held elsewhere: the timer's next tick tries again.
    if (attempt == LockWait::Attempt::HeldElsewhere)
        return;
    // Any answer but HeldElsewhere ends the wait, and every one that is not Taken counts as
    // Refused.
    m_outcome = attempt == LockWait::Attempt::Taken ? Taken : Refused;
    m_retry.stop();
    accept();
}

QString LockWaitNotice::holders(const QString &path)
{
    const QList<LockHolders::Process> processes = LockHolders::holding(path);
    // LockHolders found no local process holding the file, so the text points to a program on
    // another computer.
    if (processes.isEmpty())
        return QStringLiteral("Held by a program on another computer that shares the folder");
    QStringList lines;
    for (const LockHolders::Process &process : processes)
        lines << QStringLiteral("Held by %1 (process %2) on computer %3")
                     .arg(process.program.isEmpty() ? QStringLiteral("a program") : process.program)
                     .arg(process.pid)
                     .arg(QSysInfo::machineHostName());
    return lines.join(QStringLiteral("\r\n"));
}
