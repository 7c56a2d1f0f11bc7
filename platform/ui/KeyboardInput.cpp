// KeyboardInput.cpp: a display's key events as the key messages of the focus window, and the
// characters they give, which TranslateMessage posts as WM_CHAR.
#include <krd/platform/base/CodePages.h>
#include <krd/platform/ui/KeyState.h>
#include <krd/platform/ui/KeyboardInput.h>
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/Window.h>

#include "KeyCharacters.h"
#include "StationState.h"

namespace krd::ui {
namespace {

/// The focus window of the window's thread when it lies in the window's tree, else the window;
/// null when the target or a window above it is disabled.
HWND KeyTarget(HWND topLevel) {
    MutexLock lock(gStationLock);
    const Window* top = FindLocked(topLevel);
    if (top == nullptr)
        return nullptr;
    HWND target = topLevel;
    const HWND focus = top->queue->focus;
    if (focus != nullptr && (focus == topLevel || IsDescendantLocked(topLevel, focus)))
        target = focus;
    for (const Window* at = FindLocked(target); at != nullptr;
         at = at->parent != nullptr ? FindLocked(at->parent) : nullptr)
        if ((at->style & WS_DISABLED) != 0)
            return nullptr;
    return target;
}

UINT KeyMessage(const KeyEvent& event) {
    // Alt makes the system's keys (menus, mnemonics); so does F10 alone. Ctrl+Alt is AltGr on
    // many keyboards and stays a plain key.
    const bool system = (event.alt && !event.control) || event.virtualKey == VK_F10;
    if (event.down)
        return system ? WM_SYSKEYDOWN : WM_KEYDOWN;
    return system ? WM_SYSKEYUP : WM_KEYUP;
}

/// Repeat count 1, the scan code, the extended bit, Alt as context, the previous state and the
/// transition, as a key message's lParam has them.
LPARAM KeyParam(const KeyEvent& event, UINT message) {
    DWORD param = 1 | ((event.scanCode & 0xFF) << 16);
    if (event.extended)
        param |= 1u << 24;
    if (event.alt && (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP))
        param |= 1u << 29;
    if (!event.down || event.repeat)
        param |= 1u << 30;
    if (!event.down)
        param |= 1u << 31;
    return static_cast<LPARAM>(param);
}

} // namespace

BYTE Cp1252OfCodePoint(char32_t codePoint) {
    if (codePoint == 0 || codePoint > 0xFFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    if (codePoint < 0x80)
        return static_cast<BYTE>(codePoint);
    const WCHAR wide = static_cast<WCHAR>(codePoint);
    char byte = 0;
    BOOL usedDefault = FALSE;
    if (WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, &wide, 1, &byte, 1, nullptr,
                            &usedDefault) != 1 ||
        usedDefault)
        return 0;
    return static_cast<BYTE>(byte);
}

HWND DeliverKeyInput(HWND topLevel, const KeyEvent& event) {
    const HWND target = KeyTarget(topLevel);
    if (target == nullptr)
        return nullptr;
    const UINT message = KeyMessage(event);
    const LPARAM lParam = KeyParam(event, message);
    if (event.down)
        RememberKeyCharacter(target, event.virtualKey, lParam, Cp1252OfCodePoint(event.character));
    PostMessageA(target, message, event.virtualKey, lParam);
    return target;
}

} // namespace krd::ui
