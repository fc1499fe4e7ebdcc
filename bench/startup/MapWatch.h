#pragma once

#include <QElapsedTimer>

struct xcb_connection_t;

// Watches the X display for a top-level window to map, as a window manager
// would see a program's window appear.
class MapWatch
{
public:
    // Connects to the display of DISPLAY; isOpen() is false without one.
    MapWatch();
    ~MapWatch();
    MapWatch(const MapWatch &) = delete;
    MapWatch &operator=(const MapWatch &) = delete;

    bool isOpen() const { return m_connection != nullptr; }
    // Forgets the windows mapped so far.
    void drain();
    // Waits for the next top-level window to map; false after timeoutMs.
    bool waitForMap(int timeoutMs);

private:
    bool mappedWindow();

    xcb_connection_t *m_connection = nullptr;
};
