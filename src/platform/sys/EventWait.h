#pragma once

#include <QEventLoop>

#include <functional>

// A wait of the program: runs the event loop until a condition holds.
class EventWait
{
public:
    // done() is checked after each turn of the event loop.
    static void until(const std::function<bool()> &done,
                      QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
};
