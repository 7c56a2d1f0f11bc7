// X11Display.h: the display on an X11 server, through xcb and drawn with cairo-xcb.
#pragma once

#include "DisplayBackend.h"
#include "X11Clipboard.h"
#include "X11Cursors.h"
#include "X11Keyboard.h"
#include "X11Properties.h"
#include "X11SharedImage.h"
#include "X11Window.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace krd::ui {

/// The X11 display when DISPLAY names a server that accepts a connection, else null.
std::unique_ptr<DisplayBackend> ConnectX11Display();

/// One connection per process. Station threads change and paint windows through it; its event
/// thread hands what the server reports to the threads that own the windows.
class X11Display final : public DisplayBackend {
public:
    X11Display(xcb_connection_t* connection, xcb_screen_t* screen, xcb_visualtype_t* visual,
               const x11::Atoms& atoms);
    ~X11Display() override;
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    const char* Name() const override { return "x11"; }
    void TopLevelChanged(const TopLevelState& state) override;
    void TopLevelDestroyed(HWND hwnd) override;
    void Present(HWND hwnd, cairo_surface_t* surface, const RECT& area) override;
    void Sync() override;
    void OfferClipboardText(std::optional<std::string> utf8) override;
    std::optional<std::string> ForeignClipboardText() override;
    std::vector<MonitorArea> Monitors() override;
    void ShowCursor(HCURSOR cursor) override;
    int DesktopDpi() override { return m_desktopDpi; }

    /// Starts the event thread (once the object has its final address).
    void StartEvents();

private:
    x11::XWindow& CreateLocked(const TopLevelState& state);
    void MoveLocked(x11::XWindow& window, const TopLevelState& state);
    void PlaceLocked(x11::XWindow& window, const TopLevelState& state);

    void EventLoop();
    void OnExpose(const xcb_expose_event_t& event);
    void OnConfigure(const xcb_configure_notify_event_t& event, bool fromWindowManager);
    void OnClientMessage(const xcb_client_message_event_t& event);
    /// The window manager may have minimised, maximised or restored the window (its state
    /// properties changed, or it was mapped or unmapped): the window learns what changed.
    void OnReportedState(xcb_window_t id);
    /// The screens changed (the root window's size, or the desktop's work area).
    void ReadScreens();
    /// Pointer motion and buttons (press or release; motion has no button).
    void OnButton(const xcb_button_press_event_t& event, bool press);
    void OnWheel(const xcb_button_press_event_t& event);
    void OnKey(const xcb_key_press_event_t& event, bool down);
    /// The window manager (or a program) gave the window the keyboard, or took it away.
    void OnFocus(const xcb_focus_in_event_t& event, bool in);
    /// On the window's thread: the window becomes the active one, its focus where it was.
    void Activate(HWND hwnd);
    void Deactivate(HWND hwnd);
    void OnPointer(xcb_window_t id, std::int16_t rootX, std::int16_t rootY, std::uint16_t state,
                   UINT message, WPARAM button, xcb_timestamp_t time);
    /// The station's window of the X window, or null.
    HWND TopLevelOf(xcb_window_t id);
    /// The window's position on the screen when the window manager has reparented it.
    POINT RootPosition(xcb_window_t id, POINT relative);

    xcb_connection_t* const m_connection;
    xcb_screen_t* const m_screen;
    xcb_visualtype_t* const m_visual;
    const x11::Atoms m_atoms;
    std::mutex m_mutex; // guards the tables and every XWindow
    std::unordered_map<HWND, x11::XWindow> m_windows;
    std::unordered_map<xcb_window_t, HWND> m_byId;
    /// Used by the event thread only, once StartEvents has set it up.
    X11Keyboard m_keyboard;
    bool m_keyboardReady = false;
    std::unique_ptr<X11Clipboard> m_clipboard;
    std::unique_ptr<X11Cursors> m_cursors;           // guarded by m_mutex
    std::unique_ptr<x11::SharedImage> m_sharedImage; // guarded by m_mutex
    xcb_cursor_t m_cursor = XCB_CURSOR_NONE;         // the one the windows show, guarded by m_mutex
    /// The screens, read at the start and again when the root window or the work area changes.
    std::vector<MonitorArea> m_monitors;
    int m_desktopDpi = 0;
};

} // namespace krd::ui
