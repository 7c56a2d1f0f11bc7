// X11SharedImage.h: showing a window's pixels through memory shared with the X server.
#pragma once

#include <krd/platform/ui/WinUser.h>

#include <cairo.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstddef>

namespace krd::ui::x11 {

/// A full repaint of a large window is megabytes of pixels; sent through the connection, the
/// server copies them out of the socket into buffers it allocates for each request. Shared
/// memory hands them over with one copy on each side. Only for a server on this machine whose
/// screen keeps pixels as the window's surface does (24 bits in 32, blue in the lowest byte);
/// otherwise Usable() is false and the caller draws through Cairo.
class SharedImage {
public:
    SharedImage(xcb_connection_t* connection, xcb_screen_t* screen, xcb_visualtype_t* visual);
    ~SharedImage();
    SharedImage(const SharedImage&) = delete;
    SharedImage& operator=(const SharedImage&) = delete;

    bool Usable() const { return m_usable; }
    /// Puts the part `area` (surface coordinates) of the image surface into the window of the
    /// size, at the same place less `origin`; false when it could not (the caller draws it
    /// another way).
    bool Put(xcb_window_t window, SIZE windowSize, cairo_surface_t* surface, const RECT& area,
             POINT origin);

private:
    bool Reserve(std::size_t bytes);
    void Release();
    /// Waits until the server has read what the last Put left in the segment.
    void AwaitServer();

    xcb_connection_t* const m_connection;
    xcb_screen_t* const m_screen;
    bool m_usable = false;
    xcb_gcontext_t m_gc = 0;
    xcb_shm_seg_t m_segment = 0;
    void* m_memory = nullptr;
    std::size_t m_size = 0;
    bool m_serverReading = false;
};

} // namespace krd::ui::x11
