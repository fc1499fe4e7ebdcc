/*
 * Connects to the display, asks the root window to report the mapping of its children, and keeps
 * the first mapped window that is not override-redirect; that window is then asked for property
 * changes so its UTF-8 _NET_WM_NAME can be read. Call drain() before each start to be timed: a
 * window is only taken while none is held. Both waits sleep in poll() on the connection's
 * descriptor between checks.
 */
#include "startup/MapWatch.h"

#include <QElapsedTimer>
#include <xcb/xcb.h>

#include <poll.h>

#include <cstdlib>
#include <cstring>

namespace {

uint32_t atom(xcb_connection_t *connection, const char *name)
{
    // Only-if-exists is 0, so the server creates a missing atom; a failed request gives
    // XCB_ATOM_NONE.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const uint32_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return atom;
}

} // namespace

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
    // xcb_connect returns the default screen's number; the iterator is stepped to it to reach that
    // screen's root.
    for (int index = 0; index < screenNumber; ++index)
        xcb_screen_next(&screens);
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, screens.data->root, XCB_CW_EVENT_MASK, &mask);
    m_name = atom(m_connection, "_NET_WM_NAME");
    m_utf8 = atom(m_connection, "UTF8_STRING");
    xcb_flush(m_connection);
}

MapWatch::~MapWatch()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

void MapWatch::drain()
{
    // Events queued before this point are dropped, so only maps after the drain count.
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
        std::free(event);
    m_window = 0;
}

// Pop-ups and tool tips pass the window manager by: they are not the program's window.
bool MapWatch::mappedWindow()
{
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
        // The 0x7f mask clears the bit marking events sent by another client, so those are matched
        // too.
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && !map->override_redirect && !m_window) {
            m_window = map->window;
            // Its title's changes are told from now on.
            const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(m_connection, m_window, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(m_connection);
        }
        std::free(event);
    }
    return m_window != 0;
}

template<typename Done>
bool MapWatch::waitFor(Done done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    pollfd watched{xcb_get_file_descriptor(m_connection), POLLIN, 0};
    while (!done()) {
        // For example, with a 120000 ms timeout and 500 ms gone, poll waits at most 119500 ms.
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            return false;
        poll(&watched, 1, int(left));
    }
    return true;
}

bool MapWatch::waitForMap(int timeoutMs)
{
    return waitFor([this] { return mappedWindow(); }, timeoutMs);
}

bool MapWatch::waitForTitle(const QString &part, int timeoutMs)
{
    // Asked first and after each event: a title set before the watch began is seen too.
    return m_window && waitFor([&] {
        // Taking the queued events each time keeps poll from waking again for events that are
        // already read.
        mappedWindow();
        return title().contains(part);
    }, timeoutMs);
}

QString MapWatch::title()
{
    // Reads up to 1024 four-byte units of the title; a value of another type comes back empty.
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, m_window, m_name, m_utf8, 0, 1024), nullptr);
    const QString text = reply ? QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply)),
                                                   xcb_get_property_value_length(reply))
                               : QString();
    std::free(reply);
    return text;
}
