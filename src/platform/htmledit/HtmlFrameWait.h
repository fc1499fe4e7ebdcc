#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QWidget;

// The frame that shows the user's input comes before the program's work on
// it: after a key or a click reaches the page, work handed here (the
// display-changed pass, with the scripts it sends the page) waits until the
// view has painted, or until a few frames after that input at most. Later
// input, and work handed again (a pass put off by a call), do not put that
// end off: work asked for again and again still runs. Without such input,
// or once its frame is overdue, work runs from the event loop at once.
class HtmlFrameWait : public QObject
{
    Q_OBJECT

public:
    explicit HtmlFrameWait(QObject *parent = nullptr);

    // Watches the widget that takes the page's input and shows its frames.
    void watch(QWidget *target);
    // Runs the work once from the event loop; a later call replaces work not yet run.
    void afterFrame(std::function<void()> work);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void runSoon();
    void run();

    QPointer<QWidget> m_target;
    // Since the first input that reached the page after the view's last
    // paint; invalid when the view has shown all input.
    QElapsedTimer m_frameOwed;
    std::function<void()> m_work;
    QTimer m_deadline;
};
