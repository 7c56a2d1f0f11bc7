// KeyState.cpp: the keyboard's state from the key messages the threads take.
#include <krd/platform/ui/KeyState.h>

#include <array>
#include <atomic>

namespace {

/// What the calling thread's messages have shown; bit 0x80 down, bit 0x01 toggled.
thread_local std::array<BYTE, 256> tKeys{};
/// The latest state of each key over all threads, for GetAsyncKeyState.
constinit std::array<std::atomic<BYTE>, 256> gKeys{};

void SetDown(int key, bool down) {
    BYTE& state = tKeys[static_cast<std::size_t>(key)];
    if (down && (state & 0x80) == 0)
        state ^= 0x01;
    state = static_cast<BYTE>(down ? (state | 0x80) : (state & ~0x80));
    gKeys[static_cast<std::size_t>(key)].store(state);
}

/// A left or right modifier also moves the plain one.
int PlainModifier(int key) {
    switch (key) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return key;
    }
}

} // namespace

void krd::NoteKeyMessage(const MSG& msg) {
    const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    const bool up = msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
    if (!down && !up)
        return;
    const int key = static_cast<int>(msg.wParam & 0xFF);
    SetDown(key, down);
    if (PlainModifier(key) != key)
        SetDown(PlainModifier(key), down);
}

SHORT GetKeyState(int virtualKey) {
    const BYTE state = tKeys[static_cast<std::size_t>(virtualKey & 0xFF)];
    return static_cast<SHORT>(((state & 0x80) != 0 ? 0x8000 : 0) | (state & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey) {
    const BYTE state = gKeys[static_cast<std::size_t>(virtualKey & 0xFF)].load();
    return static_cast<SHORT>((state & 0x80) != 0 ? 0x8000 : 0);
}
