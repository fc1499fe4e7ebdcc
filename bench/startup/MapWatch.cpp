#include "startup/MapWatch.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <cstdlib>

MapWatch::MapWatch()
{
    if (!std::getenv("DISPLAY"))
        return;
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(m_connection)) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int index = 0; index < screenNumber; ++index)
        xcb_screen_next(&screens);
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, screens.data->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
}

MapWatch::~MapWatch()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

void MapWatch::drain()
{
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
        std::free(event);
}

// Pop-ups and tool tips pass the window manager by: they are not the program's window.
bool MapWatch::mappedWindow()
{
    bool mapped = false;
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
            mapped = mapped || !reinterpret_cast<xcb_map_notify_event_t *>(event)->override_redirect;
        std::free(event);
    }
    return mapped;
}

bool MapWatch::waitForMap(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    pollfd watched{xcb_get_file_descriptor(m_connection), POLLIN, 0};
    while (!mappedWindow()) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            return false;
        poll(&watched, 1, int(left));
    }
    return true;
}
