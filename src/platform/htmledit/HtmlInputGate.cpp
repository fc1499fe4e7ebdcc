#include "platform/htmledit/HtmlInputGate.h"

#include "platform/htmledit/WidgetWatch.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

void HtmlInputGate::watch(QWidget *target)
{
    watchWidget(*this, m_target, target);
}

void HtmlInputGate::hold()
{
    ++m_holds;
}

void HtmlInputGate::release()
{
    if (m_holds > 0 && --m_holds == 0)
        deliverHeld();
}

bool HtmlInputGate::isHeldKind(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

bool HtmlInputGate::eventFilter(QObject *watched, QEvent *event)
{
    if (!isHeldKind(event))
        return false;
    // A replayed key was decided when it arrived.
    if (event == m_replaying)
        return false;
    // A key is decided when it arrives, with its shortcut check, even if it
    // waits for the page: a later key's decision must not take its place.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        bool cancel = false;
        emit keyDown(key->key(), key->modifiers(), &cancel);
        if (cancel)
            return true;
    }
    if (isHolding() || (!m_held.empty() && !m_delivering)) {
        m_held.push_back({watched, std::unique_ptr<QEvent>(event->clone())});
        return true;
    }
    return false;
}

// Replays held input in arrival order; a hold taken by a handler on the way
// stops the replay, and the rest waits for that hold's release.
void HtmlInputGate::deliverHeld()
{
    if (m_delivering)
        return;
    m_delivering = true;
    while (!isHolding() && !m_held.empty()) {
        Held next = std::move(m_held.front());
        m_held.pop_front();
        if (next.target) {
            m_replaying = next.event.get();
            QCoreApplication::sendEvent(next.target, next.event.get());
            m_replaying = nullptr;
        }
    }
    m_delivering = false;
}
