// The dialog keyboard: tab order, groups, Enter and Escape, mnemonics, the default button and
// the focus at the start.
#include <krd/krd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the dialog keyboard on the NAVIGATION template: tab and group order, keys handed to
// IsDialogMessageA, the default push button, WM_NEXTDLGCTL, and the focus at creation. The fixture
// creates a modeless dialog for each test. NavigationProc records the id of every WM_COMMAND in
// Commands, so a test can see which buttons a key pressed. InitialFocusChoice and
// InitFocusArgument are process-wide so that WM_INITDIALOG can be steered and observed from
// outside the dialog procedure.
constexpr int kStatic = -1;
constexpr int kOne = 101;
constexpr int kCheck = 102;
constexpr int kRed = 104;
constexpr int kGreen = 105;
constexpr int kYellow = 107;
constexpr int kApply = 109;

std::vector<int>& Commands() {
    static std::vector<int> commands;
    return commands;
}

/// What WM_INITDIALOG does: give the focus to a control of its choice (and return FALSE), or
/// leave it to the dialog (TRUE).
int& InitialFocusChoice() {
    static int id = 0;
    return id;
}

HWND& InitFocusArgument() {
    static HWND hwnd = nullptr;
    return hwnd;
}

INT_PTR CALLBACK NavigationProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        // The wParam of WM_INITDIALOG is the control the dialog manager means to focus;
        // DialogStart expects this to be the first tab stop, kOne.
        InitFocusArgument() = reinterpret_cast<HWND>(wParam);
        // Returning FALSE tells the dialog manager that the procedure has placed the focus itself;
        // TRUE lets it focus the control passed in wParam.
        if (InitialFocusChoice() != 0) {
            SetFocus(GetDlgItem(dialog, InitialFocusChoice()));
            return FALSE;
        }
        return TRUE;
    case WM_COMMAND:
        Commands().push_back(LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

class DialogNavigation : public ::testing::Test {
protected:
    void SetUp() override {
        Commands().clear();
        m_dialog = CreateDialogParamA(nullptr, "NAVIGATION", nullptr, NavigationProc, 0);
        ASSERT_NE(m_dialog, nullptr) << GetLastError();
    }
    void TearDown() override { DestroyWindow(m_dialog); }

    // Id 0 maps to a null window, so a table row can start from no control; the tab functions then
    // answer with the first or last stop.
    HWND Item(int id) const { return id == 0 ? nullptr : GetDlgItem(m_dialog, id); }
    int FocusId() const { return GetDlgCtrlID(GetFocus()); }

    /// Hands a key message for the focused control to the dialog keyboard.
    BOOL Key(UINT message, WPARAM key) {
        // Only the window, the message and the key are filled in. lParam, time and point stay
        // zero, and the BOOL reports whether the dialog keyboard took the message.
        MSG msg{GetFocus(), message, key, 0, 0, {}};
        return IsDialogMessageA(m_dialog, &msg);
    }

    HWND m_dialog = nullptr;
};

TEST_F(DialogNavigation, TabOrderSkipsDisabledAndHiddenControlsAndWraps) {
    // From no control, forward gives the first stop, kOne, and backward gives the last, IDCANCEL;
    // from IDCANCEL, forward wraps to kOne. Forward from kRed jumps straight to kApply, passing
    // over the rest of its radio group.
    const struct {
        int from;
        BOOL previous;
        int expected;
    } cases[] = {
        {0, FALSE, kOne},       {0, TRUE, IDCANCEL},   {kOne, FALSE, kCheck},
        {kCheck, FALSE, kRed},  {kRed, FALSE, kApply}, {IDCANCEL, FALSE, kOne},
        {kOne, TRUE, IDCANCEL}, {kRed, TRUE, kCheck},  {kStatic, FALSE, kOne},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetNextDlgTabItem(m_dialog, Item(c.from), c.previous), Item(c.expected))
            << c.from << (c.previous ? " back" : " on");
}

TEST_F(DialogNavigation, GroupsRunFromOneGroupControlToTheNext) {
    // Group moves stay within the run from one WS_GROUP control to the next. Forward from kYellow
    // wraps to kRed, backward from kRed wraps to kYellow, and kCheck gets itself back.
    const struct {
        int from;
        BOOL previous;
        int expected;
    } cases[] = {
        {kRed, FALSE, kGreen},  {kGreen, FALSE, kYellow}, // the hidden radio button is left out
        {kYellow, FALSE, kRed},                           // wraps within the group
        {kRed, TRUE, kYellow},  {kCheck, FALSE, kCheck},  // its only partner is disabled
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetNextDlgGroupItem(m_dialog, Item(c.from), c.previous), Item(c.expected))
            << c.from << (c.previous ? " back" : " on");
}

TEST_F(DialogNavigation, KeysMoveTheFocusAndPressButtons) {
    // Arrows in a radio group move the focus and also send the new button's command. Enter presses
    // the focused push button, or else the default kApply. A label's mnemonic focuses the
    // following control without any command, while check box and button mnemonics send their
    // command.
    const struct {
        const char* what;
        int focus;
        UINT message;
        WPARAM key;
        bool shift;
        int focusAfter;
        std::vector<int> commands;
    } cases[] = {
        {"Tab", kOne, WM_KEYDOWN, VK_TAB, false, kCheck, {}},
        {"Shift+Tab", kCheck, WM_KEYDOWN, VK_TAB, true, kOne, {}},
        {"Down in a group", kRed, WM_KEYDOWN, VK_DOWN, false, kGreen, {kGreen}},
        {"Up wraps in a group", kRed, WM_KEYDOWN, VK_UP, false, kYellow, {kYellow}},
        {"Enter on a check box: the default",
         kCheck,
         WM_KEYDOWN,
         VK_RETURN,
         false,
         kCheck,
         {kApply}},
        {"Enter on a push button: that one", kOne, WM_KEYDOWN, VK_RETURN, false, kOne, {kOne}},
        {"Escape", kOne, WM_KEYDOWN, VK_ESCAPE, false, kOne, {IDCANCEL}},
        {"label mnemonic", kCheck, WM_CHAR, 'n', false, kOne, {}},
        {"check box mnemonic", kOne, WM_CHAR, 'K', false, kCheck, {kCheck}},
        {"button mnemonic with Alt", kOne, WM_SYSCHAR, 0xFC /* ü */, false, kOne, {kApply}},
        {"no mnemonic", kOne, WM_CHAR, 'x', false, kOne, {}},
    };
    for (const auto& c : cases) {
        Commands().clear();
        SetFocus(Item(c.focus));
        // Each case records Shift down or Shift up before its key, so the Shift of one case never
        // carries over into the next.
        krd::NoteKeyMessage(
            MSG{nullptr, static_cast<UINT>(c.shift ? WM_KEYDOWN : WM_KEYUP), VK_SHIFT, 0, 0, {}});
        EXPECT_TRUE(Key(c.message, c.key)) << c.what;
        EXPECT_EQ(FocusId(), c.focusAfter) << c.what;
        EXPECT_EQ(Commands(), c.commands) << c.what;
    }
    // The check box's mnemonic also ticked it.
    EXPECT_EQ(SendMessageA(Item(kCheck), BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(DialogNavigation, DefaultButtonFollowsDmSetDefIdAndFallsBackToIdOk) {
    // DC_HASDEFID in the high word says a default exists, and the low word holds its id; the
    // template starts with kApply.
    EXPECT_EQ(SendMessageA(m_dialog, DM_GETDEFID, 0, 0), MAKELRESULT(kApply, DC_HASDEFID));
    SendMessageA(m_dialog, DM_SETDEFID, IDOK, 0);
    EXPECT_EQ(SendMessageA(m_dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
    EXPECT_EQ(GetWindowLongA(Item(IDOK), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(GetWindowLongA(Item(kApply), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    SetFocus(Item(kCheck));
    // Enter on the check box presses the default, IDOK. With the default cleared to 0, Enter still
    // sends IDOK as the fallback. Those are the two IDOK commands checked at the end, while the
    // disabled kApply adds none.
    Key(WM_KEYDOWN, VK_RETURN);
    SendMessageA(m_dialog, DM_SETDEFID, 0, 0);
    EXPECT_EQ(SendMessageA(m_dialog, DM_GETDEFID, 0, 0), 0);
    Key(WM_KEYDOWN, VK_RETURN);
    // A disabled default button is not pressed.
    SendMessageA(m_dialog, DM_SETDEFID, kApply, 0);
    EnableWindow(Item(kApply), FALSE);
    Key(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(Commands(), (std::vector<int>{IDOK, IDOK}));
}

TEST_F(DialogNavigation, MessagesOfOtherWindowsAreNotTheDialogs) {
    const HWND other = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                       nullptr, nullptr);
    MSG msg{other, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_FALSE(IsDialogMessageA(m_dialog, &msg));
    EXPECT_FALSE(IsDialogMessageA(m_dialog, nullptr));
    DestroyWindow(other);
}

TEST_F(DialogNavigation, NextDlgCtlMovesLikeTabOrToTheControlGiven) {
    SetFocus(Item(kOne));
    // With lParam FALSE, wParam 0 moves to the next tab stop and a nonzero wParam to the previous
    // one; with lParam TRUE, wParam is the handle of the control to focus.
    SendMessageA(m_dialog, WM_NEXTDLGCTL, 0, FALSE);
    EXPECT_EQ(FocusId(), kCheck);
    SendMessageA(m_dialog, WM_NEXTDLGCTL, 1, FALSE);
    EXPECT_EQ(FocusId(), kOne);
    SendMessageA(m_dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDCANCEL)), TRUE);
    EXPECT_EQ(FocusId(), IDCANCEL);
}

TEST(DialogStart, FocusGoesToTheFirstTabStopUnlessTheDialogChoseItself) {
    const struct {
        int choice;
        int expected;
    } cases[] = {{0, kOne}, {kRed, kRed}};
    for (const auto& c : cases) {
        InitialFocusChoice() = c.choice;
        const HWND dialog = CreateDialogParamA(nullptr, "NAVIGATION", nullptr, NavigationProc, 0);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(InitFocusArgument(), GetDlgItem(dialog, kOne));
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.expected) << c.choice;
        // The focus comes back to the same control when the dialog is activated again.
        SetActiveWindow(nullptr);
        SetFocus(nullptr);
        SetActiveWindow(dialog);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.expected) << c.choice;
        DestroyWindow(dialog);
    }
}

} // namespace
