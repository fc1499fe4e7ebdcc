#pragma once

#include <QString>

#include <cstdint>

struct xcb_connection_t;

// Watches the X display for a top-level window to map, as a window manager
// would see a program's window appear, and for that window's title.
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
    // Waits for the first top-level window to map since the drain; false
    // after timeoutMs.
    bool waitForMap(int timeoutMs);
    // Waits until the title of that window holds part; false after timeoutMs.
    bool waitForTitle(const QString &part, int timeoutMs);

private:
    // Takes the events that arrived; true once a top-level window mapped.
    bool mappedWindow();
    // Waits for events until done answers true; false after timeoutMs.
    template<typename Done>
    bool waitFor(Done done, int timeoutMs);
    QString title();

    xcb_connection_t *m_connection = nullptr;
    uint32_t m_window = 0;   // the first mapped since the drain
    uint32_t m_name = 0;     // _NET_WM_NAME
    uint32_t m_utf8 = 0;     // UTF8_STRING
};
