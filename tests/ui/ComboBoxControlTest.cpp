// The station's "ComboBox" control: its messages for both kinds, the edit part of a drop-down
// combo box, and the notifications its parent hears.
#include "RecordingWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using krd::test::Recorder;

namespace {

// Drives the combo box through messages and simulated keys and checks its replies, its window text
// and the notifications its parent receives. Each test creates its parent with the recording
// window helper, so the WM_COMMAND notifications the box sends upward land in Recorder's log.
// Notifications filters that log down to one control and a set of codes and keeps their order, so
// tests clear the log just before the steps they judge. The message table runs once for each box
// kind, and the window text is checked after every row.
constexpr int kComboId = 60;

// The control id travels in the HMENU slot, as a child window's id does, and the box later reports
// it in the low word of each WM_COMMAND wParam.
HWND MakeCombo(HWND parent, DWORD style) {
    return CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | style, 10, 10, 150, 150,
                           parent, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(kComboId)),
                           nullptr, nullptr);
}

LPARAM Text(const char* text) {
    return reinterpret_cast<LPARAM>(text);
}

// Reads at most 127 characters into a zeroed buffer, so a failed call yields an empty string.
std::string TextOf(HWND hwnd) {
    char buffer[128] = {};
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
}

// Walks the whole log in arrival order and matches by the control handle in lParam rather than by
// id, keeping only the notification code from HIWORD(wParam). wanted is taken by value so callers
// can pass a braced list.
std::vector<int> Notifications(HWND control, std::vector<int> wanted) {
    std::vector<int> codes;
    for (const auto& received : Recorder::Log())
        if (received.message == WM_COMMAND && reinterpret_cast<HWND>(received.lParam) == control &&
            std::find(wanted.begin(), wanted.end(), HIWORD(received.wParam)) != wanted.end())
            codes.push_back(HIWORD(received.wParam));
    return codes;
}

struct MessageCase {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
    const char* shown; // the box's window text afterwards
};

TEST(ComboBoxControl, MessagesAnswerAsProgramsExpectForBothKinds) {
    for (const DWORD kind : {DWORD{CBS_DROPDOWNLIST}, DWORD{CBS_DROPDOWN}}) {
        SCOPED_TRACE(kind == CBS_DROPDOWN ? "drop-down" : "drop-down list");
        const HWND parent = Recorder::Create("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        const HWND combo = MakeCombo(parent, kind | CBS_SORT);
        ASSERT_NE(combo, nullptr);
        // Rows run in order, and each relies on the state the earlier ones left. Adding sorts
        // without regard to case: Walm goes to 0, Pult goes before it to 0, and sattel goes
        // between them at 1. CB_INSERTSTRING then puts Zelt at 0 unsorted, leaving Zelt, Pult,
        // sattel, Walm. So index 2 is sattel (6 characters) and index 3 is Walm. Deleting index 0
        // returns the new count of 3 and shifts the selection from 1 to 0.
        const MessageCase cases[] = {
            {"empty", CB_GETCOUNT, 0, 0, 0, ""},
            {"no selection", CB_GETCURSEL, 0, 0, CB_ERR, ""},
            {"add sorted", CB_ADDSTRING, 0, Text("Walm"), 0, ""},
            {"add sorted before", CB_ADDSTRING, 0, Text("Pult"), 0, ""},
            {"add sorted between", CB_ADDSTRING, 0, Text("sattel"), 1, ""},
            {"insert stays put", CB_INSERTSTRING, 0, Text("Zelt"), 0, ""},
            {"insert outside", CB_INSERTSTRING, 7, Text("x"), CB_ERR, ""},
            {"count", CB_GETCOUNT, 0, 0, 4, ""},
            {"text length", CB_GETLBTEXTLEN, 2, 0, 6, ""},
            {"text length outside", CB_GETLBTEXTLEN, 4, 0, CB_ERR, ""},
            {"item data", CB_SETITEMDATA, 3, 99, 0, ""},
            {"item data read", CB_GETITEMDATA, 3, 0, 99, ""},
            {"select", CB_SETCURSEL, 3, 0, 3, "Walm"},
            {"selected", CB_GETCURSEL, 0, 0, 3, "Walm"},
            {"find a prefix", CB_FINDSTRING, static_cast<WPARAM>(-1), Text("SA"), 2, "Walm"},
            {"find exact", CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), Text("sa"), CB_ERR, "Walm"},
            {"select a string", CB_SELECTSTRING, static_cast<WPARAM>(-1), Text("pu"), 1, "Pult"},
            {"select a missing string", CB_SELECTSTRING, static_cast<WPARAM>(-1), Text("q"), CB_ERR,
             "Pult"},
            {"delete before the selection", CB_DELETESTRING, 0, 0, 3, "Pult"},
            {"selection moved with it", CB_GETCURSEL, 0, 0, 0, "Pult"},
            {"select outside clears", CB_SETCURSEL, 9, 0, CB_ERR, ""},
            {"drop down", CB_SHOWDROPDOWN, TRUE, 0, TRUE, ""},
            {"dropped", CB_GETDROPPEDSTATE, 0, 0, TRUE, ""},
            {"close up", CB_SHOWDROPDOWN, FALSE, 0, TRUE, ""},
            {"closed", CB_GETDROPPEDSTATE, 0, 0, FALSE, ""},
            {"reset", CB_RESETCONTENT, 0, 0, CB_OKAY, ""},
            {"empty again", CB_GETCOUNT, 0, 0, 0, ""},
        };
        for (const MessageCase& c : cases) {
            EXPECT_EQ(SendMessageA(combo, c.message, c.wParam, c.lParam), c.result) << c.what;
            EXPECT_EQ(TextOf(combo), c.shown) << c.what;
        }
        // After CB_RESETCONTENT the list is empty, so Mansard lands at index 0, and its 7
        // characters plus the terminator fit the 16-byte buffer.
        char buffer[16] = {};
        SendMessageA(combo, CB_ADDSTRING, 0, Text("Mansard"));
        EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 7);
        EXPECT_STREQ(buffer, "Mansard");
        DestroyWindow(parent);
    }
}

TEST(ComboBoxControl, UserSelectionNotifiesTheParent) {
    const HWND parent = Recorder::Create("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND combo = MakeCombo(parent, CBS_DROPDOWNLIST);
    for (const char* text : {"rot", "gruen", "blau"})
        SendMessageA(combo, CB_ADDSTRING, 0, Text(text));
    Recorder::ClearLog();
    SendMessageA(combo, CB_SETCURSEL, 0, 0); // a program's choice is not told
    // The Down keys move the selection from 0 to 1 and then to 2. The third Down finds no next
    // item, so exactly two CBN_SELCHANGE codes are expected.
    SendMessageA(combo, WM_KEYDOWN, VK_DOWN, 1);
    SendMessageA(combo, WM_KEYDOWN, VK_DOWN, 1);
    SendMessageA(combo, WM_KEYDOWN, VK_DOWN, 1); // at the end: no change
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(TextOf(combo), "blau");
    EXPECT_EQ(Notifications(combo, {CBN_SELCHANGE}),
              (std::vector<int>{CBN_SELCHANGE, CBN_SELCHANGE}));

    // Dropped down and closed with Enter on another item: the selection changes once.
    Recorder::ClearLog();
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    // The selection moves from item 2 to 1 while the list is dropped down, and Enter then closes
    // the list with that item kept.
    SendMessageA(combo, WM_KEYDOWN, VK_UP, 1);
    SendMessageA(combo, WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
    // Only the first code and the counts are checked, so the order of the codes after CBN_DROPDOWN
    // is left open.
    const std::vector<int> codes = Notifications(
        combo, {CBN_DROPDOWN, CBN_CLOSEUP, CBN_SELCHANGE, CBN_SELENDOK, CBN_SELENDCANCEL});
    EXPECT_EQ(codes.front(), CBN_DROPDOWN);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELCHANGE), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_CLOSEUP), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELENDCANCEL), 0);
    DestroyWindow(parent);
}

TEST(ComboBoxControl, EditPartTypesAndTellsEditChange) {
    const HWND parent = Recorder::Create("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND combo = MakeCombo(parent, CBS_DROPDOWN);
    SendMessageA(combo, CB_ADDSTRING, 0, Text("Ziegel"));
    // Only the drop-down style has an editable part; its first child window is taken to be that
    // edit control.
    const HWND edit = GetWindow(combo, GW_CHILD);
    ASSERT_NE(edit, nullptr);
    Recorder::ClearLog();
    // Characters go straight to the edit child one at a time, so the eight letters must bring
    // eight CBN_EDITCHANGE reports to the combo box's parent.
    for (const char c : std::string("Schiefer"))
        SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
    EXPECT_EQ(TextOf(combo), "Schiefer"); // any text, not only an item's
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(Notifications(combo, {CBN_EDITCHANGE}).size(), 8u);
    // A program's text, or a chosen item, sets the edit part without CBN_EDITCHANGE.
    Recorder::ClearLog();
    SetWindowTextA(combo, "Reet");
    EXPECT_EQ(TextOf(edit), "Reet");
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(TextOf(edit), "Ziegel");
    EXPECT_TRUE(Notifications(combo, {CBN_EDITCHANGE}).empty());
    DestroyWindow(parent);
}

} // namespace
