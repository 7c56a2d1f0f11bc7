// X11DisplayEvents.cpp: the display's event thread: what the server reports becomes work for the
// threads that own the windows.
#include "X11Display.h"

#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/MouseInput.h>
#include <krd/platform/ui/Paint.h>
#include <krd/platform/ui/Window.h>

#include <cstdlib>
#include <utility>

namespace krd::ui {
namespace {

constexpr std::uint8_t kSyntheticBit = 0x80;

RECT Union(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

constexpr WPARAM kMiddleButton = 0x0010; // MK_MBUTTON

/// The MK_ flags of the server's key and button state.
WPARAM KeysOf(std::uint16_t state) {
    WPARAM keys = 0;
    keys |= (state & XCB_KEY_BUT_MASK_BUTTON_1) != 0 ? MK_LBUTTON : 0;
    keys |= (state & XCB_KEY_BUT_MASK_BUTTON_2) != 0 ? kMiddleButton : 0;
    keys |= (state & XCB_KEY_BUT_MASK_BUTTON_3) != 0 ? MK_RBUTTON : 0;
    keys |= (state & XCB_KEY_BUT_MASK_SHIFT) != 0 ? MK_SHIFT : 0;
    keys |= (state & XCB_KEY_BUT_MASK_CONTROL) != 0 ? MK_CONTROL : 0;
    return keys;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

/// Gives the window the place and size the server reports, on its own thread; the station
/// then sends WM_WINDOWPOSCHANGED, WM_MOVE and WM_SIZE and repaints what changed.
void ApplyReportedRect(HWND hwnd, RECT rect) {
    RunOnWindowThread(hwnd, [hwnd, rect] {
        RECT now{};
        if (!GetWindowRect(hwnd, &now) || SameRect(now, rect))
            return;
        SetWindowPos(hwnd, nullptr, rect.left, rect.top, rect.right - rect.left,
                     rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    });
}

} // namespace

void X11Display::EventLoop() {
    // Ends when the connection breaks: the windows then stay as they are in the station.
    while (xcb_generic_event_t* event = xcb_wait_for_event(m_connection)) {
        const bool synthetic = (event->response_type & kSyntheticBit) != 0;
        switch (event->response_type & ~kSyntheticBit) {
        case XCB_EXPOSE:
            OnExpose(*reinterpret_cast<xcb_expose_event_t*>(event));
            break;
        case XCB_CONFIGURE_NOTIFY: {
            const auto& configure = *reinterpret_cast<xcb_configure_notify_event_t*>(event);
            if (configure.window == m_screen->root)
                ReadScreens();
            else
                OnConfigure(configure, synthetic);
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto& property = *reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (property.window == m_screen->root && property.atom == m_atoms.netWorkarea)
                ReadScreens();
            else if (property.atom == m_atoms.wmState || property.atom == m_atoms.netWmState)
                OnReportedState(property.window);
            break;
        }
        case XCB_MAP_NOTIFY:
            OnReportedState(reinterpret_cast<xcb_map_notify_event_t*>(event)->window);
            break;
        case XCB_UNMAP_NOTIFY:
            OnReportedState(reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window);
            break;
        case XCB_CLIENT_MESSAGE:
            OnClientMessage(*reinterpret_cast<xcb_client_message_event_t*>(event));
            break;
        case XCB_MOTION_NOTIFY: {
            const auto& motion = *reinterpret_cast<xcb_motion_notify_event_t*>(event);
            OnPointer(motion.event, motion.root_x, motion.root_y, motion.state, WM_MOUSEMOVE, 0,
                      motion.time);
            break;
        }
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE:
            OnButton(*reinterpret_cast<xcb_button_press_event_t*>(event),
                     (event->response_type & ~kSyntheticBit) == XCB_BUTTON_PRESS);
            break;
        case XCB_SELECTION_REQUEST:
            m_clipboard->OnSelectionRequest(
                *reinterpret_cast<xcb_selection_request_event_t*>(event));
            break;
        case XCB_SELECTION_CLEAR:
            m_clipboard->OnSelectionClear(*reinterpret_cast<xcb_selection_clear_event_t*>(event));
            break;
        case XCB_SELECTION_NOTIFY:
            m_clipboard->OnSelectionNotify(*reinterpret_cast<xcb_selection_notify_event_t*>(event));
            break;
        case XCB_FOCUS_IN:
        case XCB_FOCUS_OUT:
            OnFocus(*reinterpret_cast<xcb_focus_in_event_t*>(event),
                    (event->response_type & ~kSyntheticBit) == XCB_FOCUS_IN);
            break;
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
            OnKey(*reinterpret_cast<xcb_key_press_event_t*>(event),
                  (event->response_type & ~kSyntheticBit) == XCB_KEY_PRESS);
            break;
        default:
            if (m_keyboardReady &&
                (event->response_type & ~kSyntheticBit) == m_keyboard.FirstEvent())
                m_keyboard.OnXkbEvent(*event);
            break;
        }
        std::free(event);
    }
}

void X11Display::OnExpose(const xcb_expose_event_t& event) {
    HWND hwnd = nullptr;
    RECT area{};
    bool managed = true;
    {
        std::lock_guard lock(m_mutex);
        auto found = m_byId.find(event.window);
        if (found == m_byId.end())
            return;
        x11::XWindow& window = m_windows.at(found->second);
        const RECT part{event.x, event.y, event.x + event.width, event.y + event.height};
        window.exposed = window.exposedAny ? Union(window.exposed, part) : part;
        window.exposedAny = true;
        if (event.count != 0)
            return; // more of the same series follow
        hwnd = window.hwnd;
        managed = window.managed;
        // From the X window's coordinates to the client area's.
        const LONG dx = window.origin.x - window.client.x;
        const LONG dy = window.origin.y - window.client.y;
        area = RECT{window.exposed.left + dx, window.exposed.top + dy, window.exposed.right + dx,
                    window.exposed.bottom + dy};
        window.exposedAny = false;
    }
    // The window paints the part again; a popup shows its frame too, which it paints as well.
    if (managed)
        RedrawWindow(hwnd, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    else
        RedrawWindow(hwnd, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

POINT X11Display::RootPosition(xcb_window_t id, POINT relative) {
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, id, m_screen->root, 0, 0), nullptr);
    if (reply == nullptr)
        return relative;
    const POINT position{reply->dst_x, reply->dst_y};
    std::free(reply);
    return position;
}

void X11Display::OnConfigure(const xcb_configure_notify_event_t& event, bool fromWindowManager) {
    // A window manager's own notice tells the place on the screen; the server's tells it
    // relative to the parent, which is the manager's frame once it has reparented the window.
    const POINT position = fromWindowManager ? POINT{event.x, event.y}
                                             : RootPosition(event.window, POINT{event.x, event.y});
    const RECT reported{position.x, position.y, position.x + event.width,
                        position.y + event.height};
    HWND hwnd = nullptr;
    RECT rect{};
    {
        std::lock_guard lock(m_mutex);
        auto found = m_byId.find(event.window);
        if (found == m_byId.end())
            return;
        x11::XWindow& window = m_windows.at(found->second);
        if (!window.pendingConfigures.empty() &&
            SameRect(window.pendingConfigures.front(), reported)) {
            window.pendingConfigures.pop_front(); // what the station itself asked for
            return;
        }
        // The server or the window manager decided otherwise: what it reports holds.
        window.pendingConfigures.clear();
        window.area = reported;
        hwnd = window.hwnd;
        rect = RECT{reported.left - window.origin.x, reported.top - window.origin.y,
                    reported.right - window.origin.x + window.extra.cx,
                    reported.bottom - window.origin.y + window.extra.cy};
    }
    ApplyReportedRect(hwnd, rect);
}

void X11Display::OnButton(const xcb_button_press_event_t& event, bool press) {
    // Buttons 1 to 3 are left, middle and right; 4 and 5 turn the wheel up and down, 6 and 7
    // tilt it left and right (a press for each notch, which the release only ends).
    static constexpr UINT kDown[] = {WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_RBUTTONDOWN};
    static constexpr UINT kUp[] = {WM_LBUTTONUP, WM_MBUTTONUP, WM_RBUTTONUP};
    static constexpr WPARAM kFlag[] = {MK_LBUTTON, kMiddleButton, MK_RBUTTON};
    if (event.detail >= 4 && event.detail <= 7) {
        if (press)
            OnWheel(event);
        return;
    }
    if (event.detail < 1 || event.detail > 3)
        return;
    const int index = event.detail - 1;
    OnPointer(event.event, event.root_x, event.root_y, event.state,
              press ? kDown[index] : kUp[index], kFlag[index], event.time);
}

void X11Display::OnWheel(const xcb_button_press_event_t& event) {
    const HWND top = TopLevelOf(event.event);
    if (top == nullptr)
        return;
    const bool horizontal = event.detail >= 6;
    const int delta = (event.detail == 4 || event.detail == 7) ? WHEEL_DELTA : -WHEEL_DELTA;
    DeliverWheelInput(top, POINT{event.root_x, event.root_y}, KeysOf(event.state), delta,
                      horizontal);
}

void X11Display::OnKey(const xcb_key_press_event_t& event, bool down) {
    if (!m_keyboardReady)
        return;
    const KeyEvent key = m_keyboard.Translate(event.detail, down, event.time);
    if (key.virtualKey == 0 && key.character == 0)
        return; // a key that means nothing to a program
    if (const HWND top = TopLevelOf(event.event))
        DeliverKeyInput(top, key);
}

void X11Display::OnFocus(const xcb_focus_in_event_t& event, bool in) {
    // Focus moving inside the window, or for a grab (a menu of the window manager), is no change
    // of the active window.
    if (event.mode == XCB_NOTIFY_MODE_GRAB || event.mode == XCB_NOTIFY_MODE_UNGRAB ||
        event.detail == XCB_NOTIFY_DETAIL_INFERIOR || event.detail == XCB_NOTIFY_DETAIL_POINTER)
        return;
    const HWND hwnd = TopLevelOf(event.event);
    if (hwnd == nullptr)
        return;
    if (in) {
        RunOnWindowThread(hwnd, [this, hwnd] { Activate(hwnd); });
    } else {
        RunOnWindowThread(hwnd, [this, hwnd] { Deactivate(hwnd); });
    }
}

void X11Display::Activate(HWND hwnd) {
    if (!IsWindow(hwnd) || !IsWindowEnabled(hwnd))
        return;
    HWND restore = nullptr;
    {
        std::lock_guard lock(m_mutex);
        if (auto found = m_windows.find(hwnd); found != m_windows.end())
            restore = std::exchange(found->second.lastFocus, nullptr);
    }
    if (GetActiveWindow() != hwnd)
        SetActiveWindow(hwnd);
    const HWND focus = GetFocus();
    if (focus == hwnd || (focus != nullptr && IsChild(hwnd, focus)))
        return; // the window put the focus where it wants it
    SetFocus(restore != nullptr && IsWindow(restore) && IsChild(hwnd, restore) ? restore : hwnd);
}

void X11Display::Deactivate(HWND hwnd) {
    if (!IsWindow(hwnd) || GetActiveWindow() != hwnd)
        return;
    const HWND focus = GetFocus();
    if (focus != nullptr && IsChild(hwnd, focus)) {
        std::lock_guard lock(m_mutex);
        if (auto found = m_windows.find(hwnd); found != m_windows.end())
            found->second.lastFocus = focus;
    }
    SetActiveWindow(nullptr);
    if (focus == hwnd || (focus != nullptr && IsChild(hwnd, focus)))
        SetFocus(nullptr);
}

HWND X11Display::TopLevelOf(xcb_window_t id) {
    std::lock_guard lock(m_mutex);
    auto found = m_byId.find(id);
    return found != m_byId.end() ? found->second : nullptr;
}

void X11Display::OnPointer(xcb_window_t id, std::int16_t rootX, std::int16_t rootY,
                           std::uint16_t state, UINT message, WPARAM button, xcb_timestamp_t time) {
    const HWND top = TopLevelOf(id);
    if (top == nullptr)
        return;
    // The server's state holds the buttons as they were before this press or release.
    WPARAM keys = KeysOf(state);
    if (message == WM_LBUTTONDOWN || message == WM_MBUTTONDOWN || message == WM_RBUTTONDOWN)
        keys |= button;
    else
        keys &= ~button;
    DeliverPointerInput(top, POINT{rootX, rootY}, message, keys, time);
}

void X11Display::OnReportedState(xcb_window_t id) {
    if (TopLevelOf(id) == nullptr)
        return;
    // Map and unmap alone say nothing: the state properties tell why.
    const x11::ReportedState reported = x11::ReadReportedState(m_connection, m_atoms, id);
    HWND hwnd = nullptr;
    bool minimized = false;
    bool maximized = false;
    {
        std::lock_guard lock(m_mutex);
        auto found = m_byId.find(id);
        if (found == m_byId.end())
            return;
        x11::XWindow& window = m_windows.at(found->second);
        if (!window.managed || !window.mapped)
            return; // a hidden window has no placement on the screen
        minimized = reported.minimized.value_or(window.minimized);
        maximized = reported.maximized.value_or(window.maximized);
        if (minimized == window.minimized && maximized == window.maximized)
            return; // what the program itself asked for, or nothing new
        // Recorded before the window hears of it: when the window takes the placement, the
        // display sees nothing to ask the window manager for.
        window.minimized = minimized;
        window.maximized = maximized;
        hwnd = window.hwnd;
    }
    RunOnWindowThread(hwnd, [hwnd, minimized, maximized] {
        TakePlacementFromDisplay(hwnd, minimized, maximized);
    });
}

void X11Display::OnClientMessage(const xcb_client_message_event_t& event) {
    if (event.type != m_atoms.wmProtocols || event.data.data32[0] != m_atoms.wmDeleteWindow)
        return;
    HWND hwnd = nullptr;
    {
        std::lock_guard lock(m_mutex);
        auto found = m_byId.find(event.window);
        if (found == m_byId.end())
            return;
        hwnd = found->second;
    }
    // A window kept from input (the owner of a modal dialog) is not closed under the dialog.
    if (IsWindowEnabled(hwnd))
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
}

} // namespace krd::ui
