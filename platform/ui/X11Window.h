// X11Window.h: what the X11 display keeps for each top-level window it shows.
#pragma once

#include <krd/platform/ui/WinUser.h>

#include <cairo.h>
#include <xcb/xcb.h>

#include <deque>
#include <string>

namespace krd::ui::x11 {

/// One top-level window on the X server. A window the window manager frames (it has a
/// caption) shows its client area there, the manager drawing title bar and border; a popup,
/// menu or tooltip is an override-redirect window that shows the whole window, frame included.
struct XWindow {
    HWND hwnd = nullptr;
    xcb_window_t id = XCB_WINDOW_NONE;
    cairo_surface_t* surface = nullptr; // cairo-xcb, made at the first picture
    bool managed = true;
    bool mapped = false;
    bool minimized = false;
    bool maximized = false;
    bool resizable = true;
    std::string title;
    /// The icons last written as _NET_WM_ICON.
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    /// Where the X window is (screen coordinates), as last asked for or reported.
    RECT area{};
    /// The X window's top left corner in window coordinates, and the window rectangle's size
    /// beyond the X window's (the frame the station draws around a managed window's client).
    POINT origin{};
    SIZE extra{};
    /// The client area's top left corner in window coordinates.
    POINT client{};
    /// Geometries asked of the server whose ConfigureNotify has not come back yet.
    std::deque<RECT> pendingConfigures;
    /// Exposed parts collected until the last Expose of a series (X window coordinates).
    RECT exposed{};
    bool exposedAny = false;
    /// The window of its tree that had the keyboard focus when the window lost it to another
    /// program; it gets it back when the window is active again.
    HWND lastFocus = nullptr;
};

} // namespace krd::ui::x11
