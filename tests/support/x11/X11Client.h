// X11Client.h: a test's (or benchmark's) own connection to the X server: it looks at the windows
// a program made, takes their pictures and acts as the person and the window manager would.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace krd::test {

/// The atom of the name on the connection's server (interned), or XCB_ATOM_NONE.
xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name);

class X11Client {
public:
    explicit X11Client(const std::string& display);
    ~X11Client();
    X11Client(const X11Client&) = delete;
    X11Client& operator=(const X11Client&) = delete;

    bool Connected() const { return m_connection != nullptr; }
    xcb_atom_t Atom(const char* name) const;
    /// The top-level window whose _NET_WM_NAME is the UTF-8 title, or XCB_WINDOW_NONE.
    xcb_window_t FindByTitle(const std::string& utf8Title) const;
    /// The bytes of a property (any type), and one of 32-bit values.
    std::string Text(xcb_window_t window, const char* property) const;
    std::vector<std::uint32_t> Values(xcb_window_t window, const char* property) const;
    bool OverrideRedirect(xcb_window_t window) const;
    bool Viewable(xcb_window_t window) const;
    /// The window's geometry (x, y relative to the root window, width, height).
    std::vector<int> Geometry(xcb_window_t window) const;
    /// The window's pixels as 0xRRGGBB, row by row; empty when it cannot be read.
    std::vector<std::uint32_t> Picture(xcb_window_t window, int width, int height) const;
    /// What a window manager does when the user clicks the close box.
    void SendDelete(xcb_window_t window) const;
    /// What a window manager does when the user drags the border.
    void Resize(xcb_window_t window, int width, int height) const;
    /// What a window manager does when the user drags the title bar.
    void Move(xcb_window_t window, int x, int y) const;
    /// Paints a black rectangle over the window's pixels, as another client could, and has the
    /// server report that part as exposed.
    void Damage(xcb_window_t window, int x, int y, int width, int height) const;
    /// What a person does with the mouse (XTEST): move to a point of the screen, and press or
    /// release a button there.
    void MovePointer(int x, int y) const;
    void Button(int button, bool press) const;
    /// What a person does with the keyboard (XTEST): press or release the key of the X key code.
    void Key(int keycode, bool press) const;
    /// What a desktop sets on the root window: its resources (Xft.dpi) and its work area.
    void SetRootText(const char* property, const std::string& text) const;
    void SetRootValues(const char* property, const std::vector<std::uint32_t>& values) const;
    /// What a window manager writes on a window (32-bit values of the type, e.g. ATOM or
    /// WM_STATE), and how it hides a window it minimises and shows it again.
    void SetValues(xcb_window_t window, const char* property, const char* type,
                   const std::vector<std::uint32_t>& values) const;
    void Unmap(xcb_window_t window) const;
    void Map(xcb_window_t window) const;
    /// From now on, hears the requests programs send the window manager through the root
    /// window; WindowManagerRequests counts those heard so far (minimise, maximise, restore).
    void WatchWindowManagerRequests() const;
    int WindowManagerRequests() const;
    /// What a window manager does when the person clicks into a window: it gets the keys.
    void Focus(xcb_window_t window) const;

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    mutable int m_requestsHeard = 0;
};

} // namespace krd::test
