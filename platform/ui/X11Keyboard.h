// X11Keyboard.h: the server's keyboard through xkbcommon: its layout and state, and each key
// event as a Windows key with its character.
#pragma once

#include <krd/platform/ui/KeyboardInput.h>

#include <xcb/xcb.h>

#include <cstdint>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace krd::ui {

class X11Keyboard {
public:
    X11Keyboard() = default;
    ~X11Keyboard();
    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;

    /// Loads the core keyboard's layout and asks the server for its changes. False when the
    /// server has no keyboard extension (keys are then not delivered).
    bool Setup(xcb_connection_t* connection);
    /// The first event code of the keyboard extension (its events carry their kind inside).
    std::uint8_t FirstEvent() const { return m_firstEvent; }
    /// A keyboard extension event: a new layout is loaded, a changed state taken over.
    void OnXkbEvent(const xcb_generic_event_t& event);
    /// The key event as the station's key event (virtual key, scan code, character).
    KeyEvent Translate(xcb_keycode_t keycode, bool down, xcb_timestamp_t time);

private:
    bool LoadKeymap();
    std::uint32_t KeysymNamingTheKey(xcb_keycode_t keycode) const;

    xcb_connection_t* m_connection = nullptr;
    xkb_context* m_context = nullptr;
    xkb_keymap* m_keymap = nullptr;
    xkb_state* m_state = nullptr;
    std::int32_t m_device = -1;
    std::uint8_t m_firstEvent = 0;
    /// Which keys are down, to tell a held key's repeated press from a new one.
    bool m_down[256] = {};
};

/// The virtual-key code of a key: from its symbol where the symbol names one (letters, digits,
/// function and editing keys), else from its place on the keyboard (evdev key code).
UINT VirtualKeyOf(std::uint32_t keysym, std::uint32_t evdevCode);
/// The PC scan code of the key's place and whether it is an extended key.
UINT ScanCodeOf(std::uint32_t evdevCode, bool& extended);

} // namespace krd::ui
