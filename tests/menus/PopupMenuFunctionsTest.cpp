// PopupMenuFunctionsTest.cpp: popup menus through the application's context-menu manager or the
// plain popup menu, with and without asking the program for the items' states.
#include <krd/krd.h>

#include <gtest/gtest.h>

#include "support/ScriptedPresenter.h"

#include <memory>

namespace {

// All ids stay below 16 so that they can index m_enabled.
constexpr UINT kDisabledByHandler = 10; // its update handler disables it
constexpr UINT kHandled = 11;           // has a command handler
constexpr UINT kWithoutHandler = 12;    // nobody handles it
constexpr UINT kInSubMenu = 13;         // without handler, in a sub-menu

class CommandFrame : public CFrameWnd {
public:
    afx_msg void OnHandled() {}
    afx_msg void OnUpdateDisabled(CCmdUI* cmdUI) { cmdUI->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

// Only kHandled has a command handler and only kDisabledByHandler has an update handler.
// kWithoutHandler and kInSubMenu have neither.
BEGIN_MESSAGE_MAP(CommandFrame, CFrameWnd)
ON_COMMAND(kHandled, OnHandled)
ON_UPDATE_COMMAND_UI(kDisabledByHandler, OnUpdateDisabled)
END_MESSAGE_MAP()

/// A frame with command handlers, a popup menu of its commands (all enabled at first), and a
/// presenter that notes the items' states when the menu is shown.
class PopupMenuFunctions : public ::testing::Test {
protected:
    void SetUp() override {
        m_frame = new CommandFrame;
        ASSERT_TRUE(m_frame->Create(nullptr, "Rahmen"));
        m_menu = CreatePopupMenu();
        // Once appended as a popup, sub belongs to m_menu and is destroyed with it in TearDown.
        const HMENU sub = CreatePopupMenu();
        AppendMenuA(sub, MF_STRING, kInSubMenu, "Tief");
        AppendMenuA(m_menu, MF_STRING, kDisabledByHandler, "Gesperrt");
        AppendMenuA(m_menu, MF_STRING, kHandled, "Behandelt");
        AppendMenuA(m_menu, MF_STRING, kWithoutHandler, "Ohne");
        AppendMenuA(m_menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Mehr");
    }
    void TearDown() override {
        m_frame->DestroyWindow(); // the frame deletes itself
        DestroyMenu(m_menu);
    }

    /// Shows the menu through the function, choosing the command; returns what it returned and
    /// notes whether each command was enabled while the menu was up.
    template <typename Show> UINT ShowChoosing(UINT choice, Show show) {
        krd::test::ScopedPresenter presenter;
        // The answer runs while the menu is up. It records the owner it was given and each
        // command's grayed state at that moment, and returns choice as the picked command.
        presenter->QueuePopupMenuAnswer([&](const krd::PopupMenuRequest& request) {
            m_owner = request.owner;
            for (const UINT id : {kDisabledByHandler, kHandled, kWithoutHandler, kInSubMenu})
                m_enabled[id] = (GetMenuState(m_menu, id, MF_BYCOMMAND) & MF_GRAYED) == 0;
            return choice;
        });
        const UINT chosen = show();
        MSG msg;
        // PM_REMOVE takes any posted WM_COMMAND off this thread's queue, so the check cannot carry
        // over into later tests.
        m_posted = PeekMessageA(&msg, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE);
        return chosen;
    }

    CommandFrame* m_frame = nullptr;
    HMENU m_menu = nullptr;
    HWND m_owner = nullptr;
    // Indexed by command id, and false for every id until a menu has been shown.
    bool m_enabled[16] = {};
    BOOL m_posted = FALSE;
};

TEST_F(PopupMenuFunctions, WithoutApplicationTheItemsKeepTheirStates) {
    // Without a CWinApp the frame's handlers are never consulted, so kDisabledByHandler stays
    // enabled.
    const UINT chosen = ShowChoosing(
        kWithoutHandler, [&] { return ZUVAzuzBaseTrackPopupMenu(m_menu, 10, 10, m_frame, FALSE); });
    EXPECT_EQ(chosen, kWithoutHandler);
    EXPECT_TRUE(m_enabled[kDisabledByHandler]) << "nobody asked the frame";
    EXPECT_FALSE(m_posted) << "the command is returned, not sent";
}

TEST_F(PopupMenuFunctions, ManagerAsksTheFrameForTheStatesOfAllItems) {
    CZUVAzuzBaseWinApp app;
    ASSERT_TRUE(app.InitContextMenuManager());
    // With the context-menu manager the frame's handlers decide every item's state. An item with
    // no handler is grayed, so choosing it yields 0.
    EXPECT_EQ(
        ShowChoosing(kWithoutHandler,
                     [&] { return ZUVAzuzBaseTrackPopupMenu(m_menu, 10, 10, m_frame, TRUE); }),
        0u)
        << "a command without handler is disabled and cannot be chosen";
    EXPECT_FALSE(m_enabled[kDisabledByHandler]);
    EXPECT_TRUE(m_enabled[kHandled]);
    EXPECT_FALSE(m_enabled[kWithoutHandler]);
    EXPECT_FALSE(m_enabled[kInSubMenu]) << "sub-menus are asked too";
    EXPECT_EQ(
        ShowChoosing(kHandled,
                     [&] { return ZUVAzuzBaseTrackPopupMenu(m_menu, 10, 10, m_frame, TRUE); }),
        kHandled);
    EXPECT_FALSE(m_posted);
}

TEST_F(PopupMenuFunctions, DialogOwnerGetsThePlainMenu) {
    CZUVAzuzBaseWinApp app;
    ASSERT_TRUE(app.InitContextMenuManager());
    // A Static window attached to a CDialogEx serves as a dialog owner. It gets the menu with its
    // states untouched.
    const HWND window = CreateWindowExA(0, "Static", "Dialog", WS_POPUP, 0, 0, 50, 50, nullptr,
                                        nullptr, nullptr, nullptr);
    CDialogEx dialog;
    ASSERT_TRUE(dialog.Attach(window));
    const UINT chosen = ShowChoosing(
        kWithoutHandler, [&] { return ZUVAzuzBaseTrackPopupMenu(m_menu, 10, 10, &dialog, FALSE); });
    // Detach before the raw DestroyWindow so that the CDialogEx no longer holds the handle when it
    // is destroyed.
    dialog.Detach();
    DestroyWindow(window);
    EXPECT_EQ(chosen, kWithoutHandler);
    EXPECT_TRUE(m_enabled[kDisabledByHandler]);
}

TEST_F(PopupMenuFunctions, NoInitMenuPopupShowsForAHiddenChildThatChangesNothing) {
    CZUVAzuzBaseWinApp app;
    ASSERT_TRUE(app.InitContextMenuManager());
    // This variant hands the presenter a different, hidden owner that is gone afterwards. The item
    // states are left as they were.
    const UINT chosen = ShowChoosing(kWithoutHandler, [&] {
        return ZUVAzuzBaseTrackPopupMenu_NoInitMenuPopup(m_menu, 10, 10, m_frame, FALSE);
    });
    EXPECT_EQ(chosen, kWithoutHandler);
    EXPECT_TRUE(m_enabled[kDisabledByHandler]);
    EXPECT_TRUE(m_enabled[kWithoutHandler]);
    EXPECT_NE(m_owner, m_frame->GetSafeHwnd());
    EXPECT_FALSE(IsWindow(m_owner)) << "the hidden owner is gone afterwards";
    EXPECT_EQ(m_frame->GetDlgItem(59903), nullptr);
}

TEST_F(PopupMenuFunctions, InitMenuPopupOutsideAFrameUpdatesSubMenusAndDisablesUnhandled) {
    // Called directly with the frame, this updates the sub-menu too and grays every item that has
    // no handler or whose update handler disables it.
    OnInitMenuPopup(m_frame, CMenu::FromHandle(m_menu));
    EXPECT_EQ(GetMenuState(m_menu, kDisabledByHandler, MF_BYCOMMAND) & MF_GRAYED,
              static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(m_menu, kHandled, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(GetMenuState(m_menu, kWithoutHandler, MF_BYCOMMAND) & MF_GRAYED,
              static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(m_menu, kInSubMenu, MF_BYCOMMAND) & MF_GRAYED,
              static_cast<UINT>(MF_GRAYED));
}

} // namespace
