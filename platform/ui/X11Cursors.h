// X11Cursors.h: the system cursors as cursors of the desktop's cursor theme.
#pragma once

#include <krd/platform/ui/WinUser.h>

#include <xcb/xcb.h>

#include <map>

struct xcb_cursor_context_t;

namespace krd::ui {

class X11Cursors {
public:
    X11Cursors(xcb_connection_t* connection, xcb_screen_t* screen);
    ~X11Cursors();
    X11Cursors(const X11Cursors&) = delete;
    X11Cursors& operator=(const X11Cursors&) = delete;

    /// The theme's cursor for the system cursor (loaded once), or XCB_CURSOR_NONE (the server's
    /// default) for a handle that is none or a theme without it.
    xcb_cursor_t CursorOf(HCURSOR cursor);

private:
    xcb_cursor_context_t* m_context = nullptr;
    std::map<UINT, xcb_cursor_t> m_loaded;
};

} // namespace krd::ui
