#pragma once

#include <QElapsedTimer>
#include <QObject>

class QWidget;

// Times a key to the screen: from the key sent to the widget that takes a
// web view's input to the first paint of that widget after it, which shows
// the frame the page made of the key.
class ScreenTiming : public QObject
{
    Q_OBJECT

public:
    explicit ScreenTiming(QWidget *target);
    ~ScreenTiming() override;

    // Waits until the widget has not painted for a while, so that no frame
    // of an earlier change is still on its way; then for the share of a
    // frame that the key's number gives, so that keys fall at every phase
    // of the frame clock, as a typist's do.
    void awaitQuiet(qsizetype keyNumber);
    // Sends the character as a key; milliseconds to the next paint, or -1
    // when none came.
    double key(char character);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_target;
    QElapsedTimer m_clock;
    qint64 m_lastPaint = 0;
    // The first paint since the last key; -1 before it.
    qint64 m_shown = 0;
};
