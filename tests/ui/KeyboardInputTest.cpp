// Keys as a display reports them: the window they go to, the system keys, and the characters
// TranslateMessage makes of them in Windows-1252.
#include "RecordingWindow.h"

#include <gtest/gtest.h>

using krd::test::Recorder;
using krd::ui::KeyEvent;

namespace {

// Removes the first message in the given range from this thread's queue; a message of 0 means none
// was waiting.
MSG TakeMessage(UINT first, UINT last) {
    MSG msg{};
    if (!PeekMessageA(&msg, nullptr, first, last, PM_REMOVE))
        msg.message = 0;
    return msg;
}

// Every event gets the scan code 0x1E, which the tests find again in bits 16–23 of the key
// message's lParam.
KeyEvent Press(UINT virtualKey, char32_t character, bool alt = false) {
    KeyEvent event;
    event.virtualKey = virtualKey;
    event.scanCode = 0x1E;
    event.character = character;
    event.alt = alt;
    return event;
}

TEST(KeyboardInput, KeysGoToTheFocusWindowOfTheTreeAndNotToDisabledOnes) {
    const HWND frame = Recorder::Create("Rahmen", WS_POPUP | WS_VISIBLE);
    const HWND field = Recorder::Create("Feld", WS_CHILD | WS_VISIBLE, frame, 1);
    const HWND other = Recorder::Create("anderes", WS_POPUP | WS_VISIBLE);
    SetFocus(other);
    // With the focus in another tree the input goes to the given window itself; with the focus on
    // its child it goes to that child.
    EXPECT_EQ(krd::ui::DeliverKeyInput(frame, Press('A', U'a')), frame)
        << "the focus is elsewhere: the window itself";
    SetFocus(field);
    EXPECT_EQ(krd::ui::DeliverKeyInput(frame, Press('A', U'a')), field);
    EnableWindow(frame, FALSE);
    // A disabled window receives no key input, so nothing is returned.
    EXPECT_EQ(krd::ui::DeliverKeyInput(frame, Press('A', U'a')), nullptr);
    // Drains the key messages posted above so none are left in the queue.
    while (TakeMessage(WM_KEYFIRST, WM_KEYLAST).message != 0) {
    }
    DestroyWindow(frame);
    DestroyWindow(other);
}

TEST(KeyboardInput, TranslatedPressesGiveTheLayoutsCharacterInWindows1252) {
    const HWND frame = Recorder::Create("Rahmen", WS_POPUP | WS_VISIBLE);
    SetFocus(frame);
    struct Case {
        const char* what;
        KeyEvent event;
        UINT keyMessage;
        UINT charMessage; // 0: no character
        WPARAM character;
    } cases[] = {
        {"letter", Press('A', U'a'), WM_KEYDOWN, WM_CHAR, 'a'},
        {"umlaut", Press(VK_OEM_7, U'\u00E4'), WM_KEYDOWN, WM_CHAR, 0xE4},
        {"euro sign", Press('E', U'\u20AC'), WM_KEYDOWN, WM_CHAR, 0x80},
        {"not in 1252", Press('E', U'\u0153' + 1), WM_KEYDOWN, 0, 0},
        {"Alt+F", Press('F', U'f', true), WM_SYSKEYDOWN, WM_SYSCHAR, 'f'},
        {"F10 alone", Press(VK_F10, 0), WM_SYSKEYDOWN, 0, 0},
        {"Shift", Press(VK_LSHIFT, 0), WM_KEYDOWN, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        krd::ui::DeliverKeyInput(frame, c.event);
        const MSG key = TakeMessage(WM_KEYFIRST, WM_KEYLAST);
        ASSERT_EQ(key.message, c.keyMessage);
        EXPECT_EQ(key.wParam, c.event.virtualKey);
        EXPECT_EQ((key.lParam >> 16) & 0xFF, 0x1E) << "the scan code";
        EXPECT_EQ((key.lParam & (1 << 29)) != 0, c.event.alt);
        // TranslateMessage posts any character message to the queue, so the next take picks it up.
        TranslateMessage(&key);
        const MSG character = TakeMessage(WM_KEYFIRST, WM_KEYLAST);
        EXPECT_EQ(character.message, c.charMessage);
        if (c.charMessage != 0) {
            EXPECT_EQ(character.wParam, c.character);
        }
    }
    DestroyWindow(frame);
}

TEST(KeyboardInput, ReleaseHasTheTransitionBitsAndGivesNoCharacter) {
    const HWND frame = Recorder::Create("Rahmen", WS_POPUP | WS_VISIBLE);
    SetFocus(frame);
    KeyEvent release = Press('A', 0);
    release.down = false;
    krd::ui::DeliverKeyInput(frame, release);
    const MSG up = TakeMessage(WM_KEYFIRST, WM_KEYLAST);
    EXPECT_EQ(up.message, static_cast<UINT>(WM_KEYUP));
    // Bits 30 and 31 are both set: the key was down and is now being released.
    EXPECT_EQ(static_cast<DWORD>(up.lParam) >> 30, 3u) << "was down, goes up";
    TranslateMessage(&up);
    // Translating a release posts no character.
    EXPECT_EQ(TakeMessage(WM_KEYFIRST, WM_KEYLAST).message, 0u);
    DestroyWindow(frame);
}

} // namespace
