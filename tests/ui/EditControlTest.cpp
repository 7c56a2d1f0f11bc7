// The station's "Edit" control: its messages, typing through WM_CHAR and WM_KEYDOWN, and the
// notifications its parent hears.
#include "RecordingWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using krd::test::Recorder;

namespace {

constexpr int kEditId = 40;

// Creates the edit as child number kEditId of the parent, so its WM_COMMAND notifications carry
// that id; multi-line fields get a height of 80 so several lines fit, others 22.
HWND MakeEdit(HWND parent, const char* text, DWORD style = ES_AUTOHSCROLL) {
    return CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", text, WS_CHILD | WS_VISIBLE | style, 10, 10,
                           200, style & ES_MULTILINE ? 80 : 22, parent,
                           reinterpret_cast<HMENU>(static_cast<std::intptr_t>(kEditId)), nullptr,
                           nullptr);
}

// Reads at most 255 characters plus the terminator, so longer text comes back cut; the zeroed
// buffer makes a failed read an empty string.
std::string TextOf(HWND hwnd) {
    char buffer[256] = {};
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
}

/// The notification codes the parent heard from the control, in order.
std::vector<int> Notifications(HWND control) {
    // Only WM_COMMAND messages whose lParam is this control count; the control id must sit in
    // LOWORD and the notification code in HIWORD.
    std::vector<int> codes;
    for (const auto& received : Recorder::Log())
        if (received.message == WM_COMMAND && reinterpret_cast<HWND>(received.lParam) == control) {
            EXPECT_EQ(LOWORD(received.wParam), kEditId);
            codes.push_back(HIWORD(received.wParam));
        }
    return codes;
}

void Type(HWND edit, const std::string& text) {
    // The cast through unsigned char keeps bytes of 0x80 and above positive in the WPARAM instead
    // of sign-extending them.
    for (const char c : text)
        SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
}

// Each press is one WM_KEYDOWN with a repeat count of 1 in lParam and no WM_KEYUP, so the control
// sees separate presses.
void Press(HWND edit, WPARAM key, int times = 1) {
    for (int i = 0; i < times; ++i)
        SendMessageA(edit, WM_KEYDOWN, key, 1);
}

// One row of the table: the message and its parameters, the return value expected, and the whole
// window text expected right after it.
struct MessageCase {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
    const char* textAfter;
};

// Traced text: "Dachrinne" (9) with 4..9 selected becomes "Dachziegel" (10) after the replacement,
// caret at 10; with a limit of 12, the later "-Reihe" has room for only 2 characters, giving
// "Dachziegel-R".
TEST(EditControl, MessagesAnswerAsProgramsExpect) {
    const HWND parent = Recorder::Create("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND edit = MakeEdit(parent, "Dachrinne");
    ASSERT_NE(edit, nullptr);
    // One field, the cases in order: each starts where the one before it left the field.
    const MessageCase cases[] = {
        {"text length", WM_GETTEXTLENGTH, 0, 0, 9, "Dachrinne"},
        {"select a part", EM_SETSEL, 4, 9, 0, "Dachrinne"},
        {"selection", EM_GETSEL, 0, 0, MAKELRESULT(4, 9), "Dachrinne"},
        {"replace it", EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("ziegel"), 0, "Dachziegel"},
        {"caret after it", EM_GETSEL, 0, 0, MAKELRESULT(10, 10), "Dachziegel"},
        {"backwards selection is ordered", EM_SETSEL, 6, 2, 0, "Dachziegel"},
        {"ordered", EM_GETSEL, 0, 0, MAKELRESULT(2, 6), "Dachziegel"},
        {"end -1 selects to the end", EM_SETSEL, 3, static_cast<LPARAM>(-1), 0, "Dachziegel"},
        {"to the end", EM_GETSEL, 0, 0, MAKELRESULT(3, 10), "Dachziegel"},
        {"start -1 drops the selection", EM_SETSEL, static_cast<WPARAM>(-1), 0, 0, "Dachziegel"},
        {"collapsed at the caret", EM_GETSEL, 0, 0, MAKELRESULT(10, 10), "Dachziegel"},
        {"past the end is the end", EM_SETSEL, 50, 70, 0, "Dachziegel"},
        {"clamped", EM_GETSEL, 0, 0, MAKELRESULT(10, 10), "Dachziegel"},
        {"modified by the replacement", EM_GETMODIFY, 0, 0, TRUE, "Dachziegel"},
        {"limit", EM_LIMITTEXT, 12, 0, 0, "Dachziegel"},
        {"limit read back", EM_GETLIMITTEXT, 0, 0, 12, "Dachziegel"},
        {"replacement cut to the limit", EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("-Reihe"),
         0, "Dachziegel-R"},
        {"read-only", EM_SETREADONLY, TRUE, 0, TRUE, "Dachziegel-R"},
        {"a program still sets the text", WM_SETTEXT, 0, reinterpret_cast<LPARAM>("First"), TRUE,
         "First"},
        {"setting the text clears modified", EM_GETMODIFY, 0, 0, FALSE, "First"},
        {"single line: one line", EM_GETLINECOUNT, 0, 0, 1, "First"},
        {"dialog code", WM_GETDLGCODE, 0, 0, DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS,
         "First"},
    };
    for (const MessageCase& c : cases) {
        // Every case checks both the return value and the text, so a message that answers
        // correctly but changes the text still fails.
        EXPECT_EQ(SendMessageA(edit, c.message, c.wParam, c.lParam), c.result) << c.what;
        EXPECT_EQ(TextOf(edit), c.textAfter) << c.what;
    }
    // EM_SETREADONLY is expected to show in the window style, not just in the control's own state.
    EXPECT_NE(GetWindowLongA(edit, GWL_STYLE) & ES_READONLY, 0);
    DWORD start = 0, end = 0;
    // The read-only field still accepts a selection from a program; the text is not involved.
    SendMessageA(edit, EM_SETSEL, 1, 3);
    // With non-null pointers EM_GETSEL also writes start and end into the two DWORDs, besides
    // returning them packed.
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 3u);
    DestroyWindow(parent);
}

TEST(EditControl, KeyboardTypingEditsTheTextAndNotifiesTheParent) {
    const HWND parent = Recorder::Create("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND edit = MakeEdit(parent, "");
    // The parent is made active and the log cleared before the focus moves, so EN_SETFOCUS is the
    // first code recorded.
    SetActiveWindow(parent);
    Recorder::ClearLog();
    SetFocus(edit);
    Type(edit, "Sparen");
    EXPECT_EQ(TextOf(edit), "Sparen");
    // After "Sparen" the caret is at 6; two Left presses put it at 4, between "Spar" and "en",
    // where the "r" goes in.
    Press(edit, VK_LEFT, 2);
    Type(edit, "r");
    EXPECT_EQ(TextOf(edit), "Sparren");
    Press(edit, VK_HOME);
    // Home puts the caret at 0 and Delete removes the "S" after it, so the typed "s" takes its
    // place.
    Press(edit, VK_DELETE);
    Type(edit, "s");
    EXPECT_EQ(TextOf(edit), "sparren");
    Press(edit, VK_END);
    // The two backspaces remove "en" from "sparren", then "x" is added, leaving the caret at 6.
    Type(edit, "\b\bx");
    EXPECT_EQ(TextOf(edit), "sparrx");
    EXPECT_EQ(SendMessageA(edit, EM_GETSEL, 0, 0), MAKELRESULT(6, 6));
    // Shift+Left selects backwards; typing replaces the selection.
    krd::NoteKeyMessage(MSG{edit, WM_KEYDOWN, VK_SHIFT, 1, 0, {}});
    Press(edit, VK_LEFT, 2);
    krd::NoteKeyMessage(MSG{edit, WM_KEYUP, VK_SHIFT, 1, 0, {}});
    EXPECT_EQ(SendMessageA(edit, EM_GETSEL, 0, 0), MAKELRESULT(4, 6));
    Type(edit, "e");
    EXPECT_EQ(TextOf(edit), "spare");
    // Control characters other than Backspace insert nothing; a limit stops typing.
    Type(edit, "\x02\x1b");
    // "spare" already has 5 characters, so with a limit of 5 the typed "n" has no room; that
    // refusal is where EN_MAXTEXT comes from.
    SendMessageA(edit, EM_LIMITTEXT, 5, 0);
    Type(edit, "n");
    EXPECT_EQ(TextOf(edit), "spare");
    // Moving focus away last makes EN_KILLFOCUS the final code.
    SetFocus(parent);

    // Every change told EN_UPDATE, then EN_CHANGE; focus came and went.
    const std::vector<int> codes = Notifications(edit);
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes.front(), EN_SETFOCUS);
    EXPECT_EQ(codes.back(), EN_KILLFOCUS);
    int changes = 0;
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == EN_CHANGE) {
            ++changes;
            // Reads the code before each EN_CHANGE; it relies on EN_SETFOCUS coming first, so an
            // EN_CHANGE is never at index 0.
            EXPECT_EQ(codes[i - 1], EN_UPDATE);
        }
    // 6 + 1 + 2 + 3 typed or deleted, and one replacement of the selection.
    EXPECT_EQ(changes, 13);
    EXPECT_NE(std::find(codes.begin(), codes.end(), EN_MAXTEXT), codes.end());
    DestroyWindow(parent);
}

TEST(EditControl, ReadOnlyAndPasswordFieldsKeepTheirText) {
    const HWND parent = Recorder::Create("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // An ES_READONLY field must refuse typed characters, Delete and Backspace alike.
    const HWND locked = MakeEdit(parent, "fest", ES_READONLY);
    Type(locked, "abc");
    Press(locked, VK_DELETE);
    SendMessageA(locked, WM_CHAR, '\b', 1);
    EXPECT_EQ(TextOf(locked), "fest");
    SendMessageA(locked, EM_SETREADONLY, FALSE, 0);
    Type(locked, "!");
    // A new field's caret is at 0, so once writable the "!" lands in front of "fest".
    EXPECT_EQ(TextOf(locked), "!fest");

    const HWND password = MakeEdit(parent, "", ES_PASSWORD);
    // A password field without an explicit character is expected to report '*'.
    EXPECT_EQ(SendMessageA(password, EM_GETPASSWORDCHAR, 0, 0), '*');
    Type(password, "geheim");
    EXPECT_EQ(TextOf(password), "geheim"); // the program reads the real text
    // What the field shows is the stars: the same picture as a field holding "******".
    const HWND stars = MakeEdit(parent, "******");
    // Painting the parent first makes both fields draw before their pixels are read.
    UpdateWindow(parent);
    HDC a = GetDC(password);
    HDC b = GetDC(stars);
    int differing = 0;
    // Compares a 120×18 block of each field's client area pixel by pixel; one differing pixel
    // fails the test.
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 120; ++x)
            differing += GetPixel(a, x, y) != GetPixel(b, x, y);
    ReleaseDC(password, a);
    ReleaseDC(stars, b);
    EXPECT_EQ(differing, 0);
    DestroyWindow(parent);
}

TEST(EditControl, MultiLineFieldTakesEnterAndMovesBetweenLines) {
    const HWND parent = Recorder::Create("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND edit = MakeEdit(parent, "", ES_MULTILINE | ES_WANTRETURN);
    // With ES_WANTRETURN the typed '\r' becomes a "\r\n" line break, so the second line starts at
    // index 8: six letters plus two break characters.
    Type(edit, "Traufe\rFirst");
    EXPECT_EQ(TextOf(edit), "Traufe\r\nFirst");
    EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 1, 0), 8);
    // The caret sits at column 5 at the end of "First"; Up moves it to column 5 of "Traufe",
    // before the "e".
    Press(edit, VK_UP);
    Type(edit, "n");
    EXPECT_EQ(TextOf(edit), "Traufne\r\nFirst"); // the caret kept its column
    Press(edit, VK_DOWN);
    Press(edit, VK_HOME);
    // Backspace at the start of the second line removes the whole "\r\n" pair in one step.
    SendMessageA(edit, WM_CHAR, '\b', 1); // joins the lines again
    EXPECT_EQ(TextOf(edit), "TraufneFirst");
    const LRESULT code = SendMessageA(edit, WM_GETDLGCODE, 0, 0);
    // A multi-line field asks for all keys, so a dialog does not take Enter away from it.
    EXPECT_NE(code & DLGC_WANTALLKEYS, 0);
    DestroyWindow(parent);
}

} // namespace
