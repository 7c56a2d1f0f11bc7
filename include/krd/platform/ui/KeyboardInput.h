// KeyboardInput.h: how a display's key events become the key messages of the window with the
// keyboard focus, and the characters TranslateMessage makes of them.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/ui/WinUser.h>

namespace krd::ui {

/// One key event as a display reports it for one of its top-level windows.
struct KeyEvent {
    UINT virtualKey = 0; ///< VK_ code of the key (the layout's letter or digit, else its place)
    UINT scanCode = 0;   ///< the key's place on a PC keyboard
    bool extended = false;
    bool down = true;
    bool repeat = false; ///< a press of a key already down (held)
    bool alt = false;    ///< Alt is held (not AltGr): the system's keys
    bool control = false;
    /// The character the key gives in the layout and its state (0: none), as a code point; it
    /// becomes WM_CHAR (WM_SYSCHAR with Alt) in Windows-1252 when the program translates the
    /// key message. A character 1252 cannot hold gives no WM_CHAR.
    char32_t character = 0;
    DWORD time = 0;
};

/// Posts WM_KEYDOWN/UP (WM_SYSKEYDOWN/UP with Alt, and for F10) to the focus window of the
/// window's thread when it lies in the window's tree, else to the window itself; keys of a
/// disabled window are dropped. Returns the window posted to, or null.
KRD_API HWND DeliverKeyInput(HWND topLevel, const KeyEvent& event);

/// The Windows-1252 byte of a code point, or 0 when 1252 has none.
KRD_API BYTE Cp1252OfCodePoint(char32_t codePoint);

} // namespace krd::ui
