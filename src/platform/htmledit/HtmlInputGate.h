#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <deque>
#include <memory>


class QWidget;

// Stands between the user and the editing control's page. While held, key and
// mouse input for the page waits here, so that C++ handlers working on a
// snapshot of the page never race the user; on release it is delivered in
// order. Every key press passes the key-down hook first, which may cancel it.
class HtmlInputGate : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Guards the widget that receives the page's input.
    void watch(QWidget *target);
    // Holds may nest; input flows again when the last one is released.
    void hold();
    void release();
    bool isHolding() const { return m_holds > 0; }

signals:
    void keyDown(int key, Qt::KeyboardModifiers modifiers, bool *cancel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool isHeldKind(const QEvent *event);
    void deliverHeld();

    struct Held
    {
        QPointer<QObject> target;
        std::unique_ptr<QEvent> event;
    };

    int m_holds = 0;
    bool m_delivering = false;
    const QEvent *m_replaying = nullptr;
    std::deque<Held> m_held;
    QPointer<QWidget> m_target;
};
