// X11Keyboard.cpp: the server's core keyboard through xkbcommon: the layout the person chose on
// the desktop, followed when it changes, and the state of its modifiers as the server keeps it.
#include "X11Keyboard.h"

#define explicit explicit_ // the xkb protocol header names a member "explicit"
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon-x11.h>

namespace krd::ui {
namespace {

/// The kinds of keyboard events a display follows: a new keyboard, a changed layout and the
/// state of the modifiers and groups.
constexpr std::uint16_t kFollowedEvents = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY |
                                          XCB_XKB_EVENT_TYPE_MAP_NOTIFY |
                                          XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
constexpr std::uint16_t kMapParts =
    XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP |
    XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS |
    XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;

/// X key codes are evdev key codes plus 8.
constexpr std::uint32_t kEvdevOffset = 8;

bool Active(xkb_state* state, const char* modifier) {
    return xkb_state_mod_name_is_active(state, modifier, XKB_STATE_MODS_EFFECTIVE) > 0;
}

} // namespace

X11Keyboard::~X11Keyboard() {
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
    xkb_context_unref(m_context);
}

bool X11Keyboard::Setup(xcb_connection_t* connection) {
    m_connection = connection;
    std::uint8_t firstError = 0;
    if (!xkb_x11_setup_xkb_extension(
            connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &m_firstEvent, &firstError))
        return false;
    m_device = xkb_x11_get_core_keyboard_device_id(connection);
    m_context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (m_device < 0 || m_context == nullptr || !LoadKeymap())
        return false;
    xcb_xkb_select_events(connection, static_cast<xcb_xkb_device_spec_t>(m_device), kFollowedEvents,
                          0, kFollowedEvents, kMapParts, kMapParts, nullptr);
    return true;
}

bool X11Keyboard::LoadKeymap() {
    xkb_keymap* keymap = xkb_x11_keymap_new_from_device(m_context, m_connection, m_device,
                                                        XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap == nullptr)
        return false;
    xkb_state* state = xkb_x11_state_new_from_device(keymap, m_connection, m_device);
    if (state == nullptr) {
        xkb_keymap_unref(keymap);
        return false;
    }
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
    m_keymap = keymap;
    m_state = state;
    return true;
}

void X11Keyboard::OnXkbEvent(const xcb_generic_event_t& event) {
    // Every keyboard event starts alike: its kind, then the time and the device.
    const auto& any = reinterpret_cast<const xcb_xkb_state_notify_event_t&>(event);
    if (m_state == nullptr || any.deviceID != m_device)
        return;
    switch (any.xkbType) {
    case XCB_XKB_NEW_KEYBOARD_NOTIFY:
    case XCB_XKB_MAP_NOTIFY:
        LoadKeymap();
        break;
    case XCB_XKB_STATE_NOTIFY:
        xkb_state_update_mask(m_state, any.baseMods, any.latchedMods, any.lockedMods,
                              static_cast<xkb_layout_index_t>(any.baseGroup),
                              static_cast<xkb_layout_index_t>(any.latchedGroup), any.lockedGroup);
        break;
    default:
        break;
    }
}

xkb_keysym_t X11Keyboard::KeysymNamingTheKey(xcb_keycode_t keycode) const {
    // The key is named by what it gives without modifiers (AltGr+E is still the E key), but a
    // keypad digit by what Num Lock makes of it.
    const xkb_keysym_t effective = xkb_state_key_get_one_sym(m_state, keycode);
    if (effective >= XKB_KEY_KP_0 && effective <= XKB_KEY_KP_9)
        return effective;
    const xkb_keysym_t* syms = nullptr;
    const xkb_layout_index_t layout = xkb_state_key_get_layout(m_state, keycode);
    if (layout != XKB_LAYOUT_INVALID &&
        xkb_keymap_key_get_syms_by_level(m_keymap, keycode, layout, 0, &syms) > 0)
        return syms[0];
    return effective;
}

KeyEvent X11Keyboard::Translate(xcb_keycode_t keycode, bool down, xcb_timestamp_t time) {
    KeyEvent event;
    event.down = down;
    event.time = time;
    event.repeat = down && m_down[keycode];
    m_down[keycode] = down;
    const std::uint32_t evdev = keycode >= kEvdevOffset ? keycode - kEvdevOffset : 0;
    event.scanCode = ScanCodeOf(evdev, event.extended);
    if (m_state == nullptr)
        return event;
    // The state is the server's as the last state event told it: the modifiers held when the
    // key went down, which is what the key's symbol and character depend on.
    event.virtualKey = VirtualKeyOf(KeysymNamingTheKey(keycode), evdev);
    event.alt = Active(m_state, XKB_MOD_NAME_ALT);
    event.control = Active(m_state, XKB_MOD_NAME_CTRL);
    if (down)
        event.character = xkb_state_key_get_utf32(m_state, keycode);
    return event;
}

} // namespace krd::ui
