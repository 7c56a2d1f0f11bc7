// The station's "ListBox" control: its messages, sorting, and selection by keyboard and mouse
// with the notifications its parent hears.
#include "RecordingWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using krd::test::Recorder;

namespace {

constexpr int kListId = 50;

// Creates the list as child number kListId, the id its WM_COMMAND notifications are checked for.
HWND MakeList(HWND parent, DWORD style) {
    return CreateWindowExA(
        WS_EX_CLIENTEDGE, "ListBox", "", WS_CHILD | WS_VISIBLE | style, 10, 10, 150, 120, parent,
        reinterpret_cast<HMENU>(static_cast<std::intptr_t>(kListId)), nullptr, nullptr);
}

// Passes a string as LPARAM; the control reads it during the call.
LPARAM Text(const char* text) {
    return reinterpret_cast<LPARAM>(text);
}

std::string ItemText(HWND list, int index) {
    char buffer[128] = {};
    // The 128-byte buffer assumes items shorter than that.
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

// Collects the notification codes from WM_COMMAND messages sent by this control, checking that
// each carries kListId.
std::vector<int> Notifications(HWND control) {
    std::vector<int> codes;
    for (const auto& received : Recorder::Log())
        if (received.message == WM_COMMAND && reinterpret_cast<HWND>(received.lParam) == control) {
            EXPECT_EQ(LOWORD(received.wParam), kListId);
            codes.push_back(HIWORD(received.wParam));
        }
    return codes;
}

struct MessageCase {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
};

// Traced: after the adds and inserts the items are Latte, Sparren, Pfette, Kehle; the "S" search
// starts after 2, wraps past Kehle and Latte and finds Sparren at 1; deleting Latte leaves a count
// of 3.
TEST(ListBoxControl, MessagesAnswerAsProgramsExpect) {
    const HWND parent = Recorder::Create("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND list = MakeList(parent, LBS_NOTIFY);
    ASSERT_NE(list, nullptr);
    // One list, the cases in order.
    const MessageCase cases[] = {
        {"empty", LB_GETCOUNT, 0, 0, 0},
        {"no selection", LB_GETCURSEL, 0, 0, LB_ERR},
        {"add", LB_ADDSTRING, 0, Text("Sparren"), 0},
        {"add at the end", LB_ADDSTRING, 0, Text("Pfette"), 1},
        {"insert first", LB_INSERTSTRING, 0, Text("Latte"), 0},
        {"insert -1 appends", LB_INSERTSTRING, static_cast<WPARAM>(-1), Text("Kehle"), 3},
        {"insert past the end", LB_INSERTSTRING, 9, Text("x"), LB_ERR},
        {"count", LB_GETCOUNT, 0, 0, 4},
        {"text length", LB_GETTEXTLEN, 1, 0, 7},
        {"text length outside", LB_GETTEXTLEN, 4, 0, LB_ERR},
        {"item data", LB_SETITEMDATA, 2, 4711, 0},
        {"item data read", LB_GETITEMDATA, 2, 0, 4711},
        {"item data outside", LB_SETITEMDATA, 8, 1, LB_ERR},
        {"select", LB_SETCURSEL, 2, 0, 2},
        {"selected", LB_GETCURSEL, 0, 0, 2},
        {"find a prefix, any case", LB_FINDSTRING, static_cast<WPARAM>(-1), Text("pf"), 2},
        {"find after the start, wrapping", LB_FINDSTRING, 2, Text("S"), 1},
        {"exact is whole", LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), Text("pf"), LB_ERR},
        {"exact, any case", LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), Text("KEHLE"), 3},
        {"select a string", LB_SELECTSTRING, static_cast<WPARAM>(-1), Text("la"), 0},
        {"delete the selected item", LB_DELETESTRING, 0, 0, 3},
        {"its selection went with it", LB_GETCURSEL, 0, 0, LB_ERR},
        {"delete outside", LB_DELETESTRING, 7, 0, LB_ERR},
        {"select -1 clears", LB_SETCURSEL, static_cast<WPARAM>(-1), 0, LB_ERR},
        {"reset", LB_RESETCONTENT, 0, 0, 0},
        {"empty again", LB_GETCOUNT, 0, 0, 0},
    };
    // Each message goes to the same list in order, so every case depends on the cases before it.
    for (const MessageCase& c : cases)
        EXPECT_EQ(SendMessageA(list, c.message, c.wParam, c.lParam), c.result) << c.what;
    // Programs setting the selection hear nothing.
    EXPECT_TRUE(Notifications(list).empty());
    DestroyWindow(parent);
}

TEST(ListBoxControl, SelectionFollowsItsItemAndTextCopiesOut) {
    const HWND parent = Recorder::Create("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND list = MakeList(parent, LBS_NOTIFY);
    for (const char* text : {"a", "b", "c"})
        SendMessageA(list, LB_ADDSTRING, 0, Text(text));
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    // Inserting in front of the selected item moves the selection to 2, keeping it on "b".
    SendMessageA(list, LB_INSERTSTRING, 0, Text("z"));
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2); // still "b"
    SendMessageA(list, LB_DELETESTRING, 0, 0);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
    // Deleting the selected item itself leaves no selection at all.
    SendMessageA(list, LB_DELETESTRING, 1, 0);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR); // its item is gone
    EXPECT_EQ(ItemText(list, 1), "c");
    // The buffer is filled so the test can check that a failed LB_GETTEXT leaves it unchanged.
    char buffer[8] = "xxxxxxx";
    EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 5, reinterpret_cast<LPARAM>(buffer)), LB_ERR);
    EXPECT_STREQ(buffer, "xxxxxxx");
    DestroyWindow(parent);
}

TEST(ListBoxControl, SortedListOrdersByTheStationsComparison) {
    const HWND parent = Recorder::Create("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // LBS_SORT puts each LB_ADDSTRING in sorted position; LB_INSERTSTRING keeps the index it is
    // given.
    const HWND list = MakeList(parent, LBS_SORT);
    for (const char* text : {"Zange", "apfel", "\xC4pfel", "Birne", "Apfel"})
        SendMessageA(list, LB_ADDSTRING, 0, Text(text));
    std::vector<std::string> order;
    for (int i = 0; i < 5; ++i)
        order.push_back(ItemText(list, i));
    // Without regard to case, equal ones in the order added; the umlaut sorts next to its letter.
    EXPECT_EQ(order, (std::vector<std::string>{"apfel", "Apfel", "\xC4pfel", "Birne", "Zange"}));
    // An inserted string stays where it is put.
    EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 0, Text("Zz")), 0);
    EXPECT_EQ(ItemText(list, 0), "Zz");
    DestroyWindow(parent);
}

TEST(ListBoxControl, KeyboardAndMouseSelectionNotifyTheParent) {
    const HWND parent = Recorder::Create("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND list = MakeList(parent, LBS_NOTIFY);
    for (const char* text : {"Dach", "Decke", "Wand", "Boden"})
        SendMessageA(list, LB_ADDSTRING, 0, Text(text));
    // The item height sets the click positions below; the clicks assume rows start at y 0 and have
    // this height.
    const int height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    ASSERT_GT(height, 0);
    Recorder::ClearLog();
    // Five LBN_SELCHANGE are expected: Down to 0, End to 3, "d" wrapping from 3 to "Dach", "d"
    // again to "Decke", and the click on the third row.
    SendMessageA(list, WM_KEYDOWN, VK_DOWN, 1); // no selection yet: the first item
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
    SendMessageA(list, WM_KEYDOWN, VK_END, 1);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 3);
    SendMessageA(list, WM_KEYDOWN, VK_DOWN, 1); // at the end: no change, no notification
    SendMessageA(list, WM_CHAR, 'd', 1);        // the first item starting with "d"
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
    SendMessageA(list, WM_CHAR, 'd', 1); // the next one
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
    // The middle of the third row, at y of 2.5 heights.
    const LPARAM third = MAKELPARAM(20, 2 * height + height / 2);
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, third);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
    SendMessageA(list, WM_LBUTTONUP, 0, third);
    // A double-click on the item already selected adds LBN_DBLCLK but no LBN_SELCHANGE.
    SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, third);
    // Y 100 is expected to be below the four rows, so the click leaves the selection unchanged.
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 100)); // below the items
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);

    std::vector<int> codes;
    // Only selection changes and double-clicks are kept, so other codes the list sends do not
    // affect the comparison.
    for (const int code : Notifications(list))
        if (code == LBN_SELCHANGE || code == LBN_DBLCLK)
            codes.push_back(code);
    EXPECT_EQ(codes, (std::vector<int>{LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE,
                                       LBN_SELCHANGE, LBN_DBLCLK}));
    EXPECT_NE(SendMessageA(list, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, 0);
    DestroyWindow(parent);
}

TEST(ListBoxControl, WithoutNotifyStyleTheParentHearsNoSelection) {
    const HWND parent = Recorder::Create("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND list = MakeList(parent, 0);
    SendMessageA(list, LB_ADDSTRING, 0, Text("a"));
    SendMessageA(list, LB_ADDSTRING, 0, Text("b"));
    Recorder::ClearLog();
    // Without LBS_NOTIFY the keys still move the selection to 1, yet no LBN_SELCHANGE may be sent.
    SendMessageA(list, WM_KEYDOWN, VK_DOWN, 1);
    SendMessageA(list, WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
    for (const int code : Notifications(list))
        EXPECT_NE(code, LBN_SELCHANGE);
    DestroyWindow(parent);
}

} // namespace
