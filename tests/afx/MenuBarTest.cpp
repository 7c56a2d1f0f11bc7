// MenuBarTest.cpp: the menu bar shows the frame's menu at the top and opens its popups with the
// commands' states brought up to date.
#include <krd/platform/afx.h>
#include <krd/platform/ui.h>

#include <gtest/gtest.h>

#include "support/ScriptedPresenter.h"

#include <filesystem>
#include <string>
#include <vector>

using krd::test::ScopedPresenter;

namespace {

constexpr UINT kNew = 4001;
constexpr UINT kSave = 4003;

// The update handler disables New and the command handler logs Save, so a test can see both the
// states shown in a popup and the command picked from it.
class CMenuFrame : public CFrameWndEx {
public:
    std::vector<UINT> commands;
    afx_msg void OnUpdateNew(CCmdUI* ui) { ui->Enable(FALSE); }
    afx_msg void OnSave() { commands.push_back(kSave); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMenuFrame, CFrameWndEx)
ON_UPDATE_COMMAND_UI(kNew, OnUpdateNew)
ON_COMMAND(kSave, OnSave)
END_MESSAGE_MAP()

TEST(MenuBar, ShowsTheFramesMenuAndOpensItsPopupsUpdated) {
    auto* frame = new CMenuFrame;
    // The frame loads its menu from the resource named "PlanMenu". It is allocated with new and
    // ended with DestroyWindow at the end of the test.
    ASSERT_TRUE(frame->Create(nullptr, "Plan", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 200), nullptr,
                              "PlanMenu"));
    CMFCMenuBar menuBar;
    ASSERT_TRUE(menuBar.Create(frame));
    frame->AddPane(&menuBar);
    // The bar takes one item for each top-level entry of the frame's menu; the & marks the second
    // item's mnemonic.
    ASSERT_EQ(menuBar.GetCount(), 2);
    EXPECT_STREQ(menuBar.GetItemText(1), "&Ansicht");
    EXPECT_EQ(menuBar.GetHMenu(), ::GetMenu(frame->m_hWnd));

    // Along the whole top edge, the items side by side from its left.
    CRect client;
    frame->GetClientRect(&client);
    CRect bar;
    menuBar.GetWindowRect(&bar);
    frame->ScreenToClient(&bar);
    EXPECT_EQ(bar.TopLeft(), CPoint(0, 0));
    EXPECT_EQ(bar.Width(), client.Width());
    CRect first;
    CRect second;
    menuBar.GetItemRect(0, &first);
    menuBar.GetItemRect(1, &second);
    // The first item starts at x = 1, inside the bar's border, and the second begins where the
    // first ends.
    EXPECT_EQ(first.left, 1);
    EXPECT_EQ(second.left, first.right);
    EXPECT_LE(first.bottom, bar.Height());

    // The presenter takes the place of the real popup. The queued answer runs while the popup is
    // shown: it reads New's state at that moment and picks Save.
    ScopedPresenter presenter;
    UINT newState = 0;
    presenter->QueuePopupMenuAnswer([&](const krd::PopupMenuRequest& request) {
        newState = ::GetMenuState(request.menu, kNew, MF_BYCOMMAND);
        return kSave;
    });
    const CPoint centre = first.CenterPoint();
    // A press at the centre of the first item opens that item's submenu.
    menuBar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    const std::vector<krd::PopupMenuRequest> shown = presenter->PopupMenus();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].menu, ::GetSubMenu(menuBar.GetHMenu(), 0));
    EXPECT_EQ(shown[0].owner, frame->m_hWnd);
    // The expected place is the item's bottom-left corner in screen coordinates, since the popup's
    // point is a screen point.
    CPoint below(first.left, first.bottom);
    menuBar.ClientToScreen(&below);
    EXPECT_EQ(CPoint(shown[0].at), below) << "opened below its item";
    EXPECT_NE(newState & MF_GRAYED, 0u) << "the frame's update handler ran before it opened";

    MSG msg;
    // The chosen command only reaches OnSave once the queue is drained, so it arrives as a posted
    // message.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    EXPECT_EQ(frame->commands, std::vector<UINT>{kSave});

    // A picture of the bar for a person to look at.
    const std::string folder = std::string(KRD_TEST_BINARY_DIR) + "/pictures/afx";
    std::filesystem::create_directories(folder);
    // The frame is shown before it is rendered so that the picture contains the bar.
    frame->ShowWindow(SW_SHOW);
    EXPECT_TRUE(krd::RenderWindowToPng(frame->m_hWnd, (folder + "/menubar.png").c_str()));
    frame->DestroyWindow();
}

TEST(MenuBar, AltAndTheMnemonicOpenTheMenu) {
    auto* frame = new CMenuFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Plan", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 200), nullptr,
                              "PlanMenu"));
    CMFCMenuBar menuBar;
    ASSERT_TRUE(menuBar.Create(frame));
    frame->AddPane(&menuBar);
    // The mnemonic is matched in either case, so 'A' finds item 1; 'q' matches no item and gives
    // -1.
    EXPECT_EQ(menuBar.FindMnemonic('A'), 1) << "&Ansicht, in any case";
    EXPECT_EQ(menuBar.FindMnemonic('q'), -1);

    ScopedPresenter presenter;
    // What TranslateMessage makes of Alt+A in a child window of the frame.
    const HWND field = ::CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 40, 100, 20,
                                         frame->m_hWnd, nullptr, nullptr, nullptr);
    ::SendMessageA(field, WM_SYSCHAR, 'a', 1 << 29);
    ::SendMessageA(field, WM_SYSCHAR, 'q', 1 << 29); // no such mnemonic: nothing opens
    const std::vector<krd::PopupMenuRequest> shown = presenter->PopupMenus();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].menu, ::GetSubMenu(menuBar.GetHMenu(), 1));
    frame->DestroyWindow();
}

} // namespace
