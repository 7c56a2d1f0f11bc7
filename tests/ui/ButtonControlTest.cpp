// The station's "Button" control beyond push buttons: radio buttons with their group and
// three-state check boxes.
#include "RecordingWindow.h"

#include <gtest/gtest.h>

#include "support/TestEnvironment.h"

#include <string>
#include <vector>

using krd::test::Recorder;

namespace {

// For a child window, the id travels in the HMENU parameter; each button is 120 by 20 at x 10.
HWND MakeButton(HWND parent, DWORD style, int id, int top) {
    return CreateWindowExA(0, "Button", "Option", WS_CHILD | WS_VISIBLE | style, 10, top, 120, 20,
                           parent, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr,
                           nullptr);
}

LRESULT CheckOf(HWND button) {
    return SendMessageA(button, BM_GETCHECK, 0, 0);
}

TEST(ButtonControl, AutoRadioButtonsCheckOneOfTheirGroup) {
    const HWND parent = Recorder::Create("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // WS_GROUP on first starts a group that takes in second and third; nextGroup starts the next
    // group, and manual a third.
    const HWND first = MakeButton(parent, BS_AUTORADIOBUTTON | WS_GROUP, 1, 0);
    const HWND second = MakeButton(parent, BS_AUTORADIOBUTTON, 2, 20);
    const HWND third = MakeButton(parent, BS_AUTORADIOBUTTON, 3, 40);
    const HWND nextGroup = MakeButton(parent, BS_AUTORADIOBUTTON | WS_GROUP, 4, 60);
    const HWND manual = MakeButton(parent, BS_RADIOBUTTON | WS_GROUP, 5, 80);
    SendMessageA(first, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(nextGroup, BM_SETCHECK, BST_CHECKED, 0);
    // The log is cleared after setup, so only the clicks below are counted.
    Recorder::ClearLog();

    SendMessageA(third, BM_CLICK, 0, 0);
    EXPECT_EQ(CheckOf(first), BST_UNCHECKED);
    EXPECT_EQ(CheckOf(second), BST_UNCHECKED);
    EXPECT_EQ(CheckOf(third), BST_CHECKED);
    EXPECT_EQ(CheckOf(nextGroup), BST_CHECKED); // another group keeps its choice
    SendMessageA(third, BM_CLICK, 0, 0);        // a checked radio button stays checked
    EXPECT_EQ(CheckOf(third), BST_CHECKED);

    // A plain radio button leaves the checking to the program; both clicks reach the parent.
    SendMessageA(manual, BM_CLICK, 0, 0);
    EXPECT_EQ(CheckOf(manual), BST_UNCHECKED);
    // Three BN_CLICKED notifications are expected: two clicks on third and one on manual.
    int clicks = 0;
    for (const auto& received : Recorder::Log())
        if (received.message == WM_COMMAND && HIWORD(received.wParam) == BN_CLICKED)
            ++clicks;
    EXPECT_EQ(clicks, 3);
    // Radio buttons report DLGC_RADIOBUTTON, which dialog navigation uses to move among a group.
    EXPECT_NE(SendMessageA(third, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON, 0);
    DestroyWindow(parent);
}

TEST(ButtonControl, ThreeStateCheckBoxesCycleThroughTheirStates) {
    const HWND parent = Recorder::Create("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND automatic = MakeButton(parent, BS_AUTO3STATE, 1, 0);
    const HWND manual = MakeButton(parent, BS_3STATE, 2, 20);
    const HWND twoState = MakeButton(parent, BS_AUTOCHECKBOX, 3, 40);
    // An automatic three-state box starts unchecked and moves to checked, indeterminate,
    // unchecked, then checked again, one step per click.
    const LRESULT cycle[] = {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED, BST_CHECKED};
    for (const LRESULT expected : cycle) {
        SendMessageA(automatic, BM_CLICK, 0, 0);
        EXPECT_EQ(CheckOf(automatic), expected);
    }
    SendMessageA(manual, BM_SETCHECK, BST_INDETERMINATE, 0);
    EXPECT_EQ(CheckOf(manual), BST_INDETERMINATE);
    SendMessageA(manual, BM_CLICK, 0, 0);
    EXPECT_EQ(CheckOf(manual), BST_INDETERMINATE); // the program decides
    // A two-state box has no third state: setting it checks it.
    SendMessageA(twoState, BM_SETCHECK, BST_INDETERMINATE, 0);
    EXPECT_NE(CheckOf(twoState), BST_INDETERMINATE);

    // The box of the third state looks different from both others.
    const std::string picture = krd::test::TestRoot() + "/button.png";
    // Renders the parent to a PNG, expecting success, then reads the 16 by 20 pixels at the top
    // left of manual, where its box is drawn.
    const auto middle = [&] {
        EXPECT_TRUE(krd::RenderWindowToPng(parent, picture.c_str()));
        HDC dc = GetDC(manual);
        std::vector<COLORREF> box;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 16; ++x)
                box.push_back(GetPixel(dc, x, y));
        ReleaseDC(manual, dc);
        return box;
    };
    // The same box is captured in each of its three states and then compared.
    const auto mixed = middle();
    SendMessageA(manual, BM_SETCHECK, BST_CHECKED, 0);
    const auto checked = middle();
    SendMessageA(manual, BM_SETCHECK, BST_UNCHECKED, 0);
    const auto unchecked = middle();
    EXPECT_NE(mixed, checked);
    EXPECT_NE(mixed, unchecked);
    DestroyWindow(parent);
}

} // namespace
