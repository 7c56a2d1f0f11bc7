// ToolbarTest.cpp: toolbars loaded from resources: their buttons and layout, command states at
// idle, clicks, tooltips that follow the language module, and their picture in two looks.
#include <krd/platform/afx.h>
#include <krd/platform/system/Modules.h>
#include <krd/platform/ui.h>

#include <gtest/gtest.h>

#include "support/TestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// The definition is the one in DockingTest.cpp, so a failed CRect comparison here prints the edges
// too.
void PrintTo(const CRect& rect, std::ostream* out);

namespace {

// The toolbar's resource id. The three command ids follow it, and kOpen has no handler in
// CPlanFrame.
constexpr UINT kToolbarId = 4000;
constexpr UINT kNew = 4001;
constexpr UINT kOpen = 4002;
constexpr UINT kSave = 4003;

// A frame whose handlers decide the toolbar's states: New is disabled, Save is checked and
// handled, Open has no handler at all.
class CPlanFrame : public CFrameWndEx {
public:
    std::vector<UINT> commands;

    afx_msg void OnUpdateNew(CCmdUI* ui) { ui->Enable(FALSE); }
    afx_msg void OnUpdateSave(CCmdUI* ui) { ui->SetCheck(1); }
    afx_msg void OnSave() { commands.push_back(kSave); }
    afx_msg void OnNew() { commands.push_back(kNew); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPlanFrame, CFrameWndEx)
ON_UPDATE_COMMAND_UI(kNew, OnUpdateNew)
ON_UPDATE_COMMAND_UI(kSave, OnUpdateSave)
ON_COMMAND(kSave, OnSave)
ON_COMMAND(kNew, OnNew)
END_MESSAGE_MAP()

class Toolbar : public ::testing::Test {
protected:
    // Docking is enabled on the frame before the toolbar is docked into it. CBRS_TOOLTIPS lets the
    // bar show the tooltip that the tooltip test looks at.
    void SetUp() override {
        m_frame = new CPlanFrame;
        ASSERT_TRUE(m_frame->Create(nullptr, "Plan", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 200)));
        ASSERT_TRUE(m_frame->EnableDocking(CBRS_ALIGN_ANY));
        ASSERT_TRUE(m_toolbar.CreateEx(m_frame, TBSTYLE_FLAT,
                                       WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS));
        ASSERT_TRUE(m_toolbar.LoadToolBar(kToolbarId, 0, 0, TRUE));
        m_toolbar.EnableDocking(CBRS_ALIGN_ANY);
        m_frame->DockPane(&m_toolbar);
    }
    void TearDown() override {
        // The large-icon setting is static and shared by every toolbar, so it is reset here;
        // otherwise a later test would get large buttons.
        CMFCToolBar::SetLargeIcons(FALSE);
        if (m_frame->m_hWnd != nullptr)
            m_frame->DestroyWindow();
    }

    // Button rectangles are in the toolbar's client coordinates, which is what the mouse messages
    // in Click expect.
    CRect ButtonRect(int index) const {
        CRect rect;
        m_toolbar.GetItemRect(index, &rect);
        return rect;
    }
    // Press and release at the same point form a click. Any command it produces is posted, so Pump
    // must run before the frame sees it.
    void Click(int index) {
        const CPoint centre = ButtonRect(index).CenterPoint();
        m_toolbar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
        m_toolbar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    }
    void Pump() {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
    }

    CPlanFrame* m_frame = nullptr;
    CMFCToolBar m_toolbar;
};

TEST_F(Toolbar, LoadsButtonsSeparatorsAndImagesFromItsResources) {
    // New, Open, a separator (id 0, image -1) and Save. The three images are 16 x 15.
    ASSERT_EQ(m_toolbar.GetCount(), 4);
    const UINT ids[] = {kNew, kOpen, 0, kSave};
    const int images[] = {0, 1, -1, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m_toolbar.GetItemID(i), ids[i]) << i;
        EXPECT_EQ(m_toolbar.GetButton(i)->GetImage(), images[i]) << i;
    }
    EXPECT_TRUE(m_toolbar.GetButton(2)->IsSeparator());
    EXPECT_EQ(m_toolbar.GetImages()->GetCount(), 3);
    EXPECT_EQ(m_toolbar.GetLockedImageSize(), CSize(16, 15));
    EXPECT_EQ(m_toolbar.CommandToIndex(kSave), 3);
    // The search starts at index 1, past New at 0, so it finds nothing.
    EXPECT_EQ(m_toolbar.CommandToIndex(kNew, 1), -1);
    EXPECT_EQ(std::count(CMFCToolBar::GetAllToolbars().begin(), CMFCToolBar::GetAllToolbars().end(),
                         &m_toolbar),
              1);

    // A toolbar without resource, or with a resource but no bitmap, keeps what it had.
    EXPECT_FALSE(m_toolbar.LoadToolBar(4999));
    EXPECT_FALSE(m_toolbar.LoadToolBar(IDR_MAINFRAME));
    // Both failed loads leave the four buttons in place.
    EXPECT_EQ(m_toolbar.GetCount(), 4);

    // After the separator at 0 there are 5 items and Save is at 4. An index of 99, past the end,
    // appends at 5. The search from 5 finds the new Save rather than the old one. Removing index 0
    // leaves indices 0..4, so index 5 no longer exists.
    EXPECT_EQ(m_toolbar.InsertSeparator(0), 0);
    EXPECT_EQ(m_toolbar.InsertButton(CMFCToolBarButton(kSave, 2), 99), 5);
    EXPECT_EQ(m_toolbar.CommandToIndex(kSave, 5), 5);
    EXPECT_TRUE(m_toolbar.RemoveButton(0));
    EXPECT_FALSE(m_toolbar.RemoveButton(5));
    EXPECT_EQ(m_toolbar.GetCount(), 5);
}

TEST_F(Toolbar, ButtonsFollowOrientationLargeIconsAndHiddenButtons) {
    struct Case {
        const char* name;
        UINT dockSite;
        bool largeIcons;
        bool hideOpen;
        CRect rects[4];
        CSize barSize;
    };
    // Images of 16 x 15 in buttons of 23 x 22, separators 8 wide, a border of 1 all round.
    const Case cases[] = {
        {"horizontal",
         AFX_IDW_DOCKBAR_TOP,
         false,
         false,
         {{1, 1, 24, 23}, {24, 1, 47, 23}, {47, 1, 55, 23}, {55, 1, 78, 23}},
         {79, 24}},
        {"vertical at the left",
         AFX_IDW_DOCKBAR_LEFT,
         false,
         false,
         {{1, 1, 24, 23}, {1, 23, 24, 45}, {1, 45, 24, 53}, {1, 53, 24, 75}},
         {25, 76}},
        {"large icons twice the size",
         AFX_IDW_DOCKBAR_TOP,
         true,
         false,
         {{1, 1, 40, 38}, {40, 1, 79, 38}, {79, 1, 87, 38}, {87, 1, 126, 38}},
         {127, 39}},
        {"a hidden button makes room",
         AFX_IDW_DOCKBAR_TOP,
         false,
         true,
         {{1, 1, 24, 23}, {0, 0, 0, 0}, {24, 1, 32, 23}, {32, 1, 55, 23}},
         {56, 24}},
    };
    // All cases share one toolbar, so each one sets the icon size and Open's visibility outright.
    // Docking again lays the bar out anew.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMFCToolBar::SetLargeIcons(c.largeIcons);
        m_toolbar.GetButton(1)->SetVisible(!c.hideOpen);
        m_frame->DockPane(&m_toolbar, c.dockSite);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ButtonRect(i), c.rects[i]) << i;
        CRect bar;
        m_toolbar.GetWindowRect(&bar);
        EXPECT_EQ(bar.Size(), c.barSize);
    }
}

TEST_F(Toolbar, IdleUpdateTakesTheStatesFromTheFrameAndClicksPostCommands) {
    // wParam TRUE disables any button whose command no handler takes.
    m_toolbar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_TRUE(m_toolbar.GetButton(0)->IsDisabled()) << "its handler disables New";
    EXPECT_TRUE(m_toolbar.GetButton(1)->IsDisabled()) << "Open has no handler";
    EXPECT_FALSE(m_toolbar.GetButton(3)->IsDisabled());
    EXPECT_TRUE(m_toolbar.GetButton(3)->IsChecked());

    // Without automatic disabling Open keeps the state it had: enabled once more by hand.
    m_toolbar.SetButtonStyle(1, TBBS_BUTTON);
    m_toolbar.SendMessage(WM_IDLEUPDATECMDUI, FALSE);
    EXPECT_FALSE(m_toolbar.GetButton(1)->IsDisabled());

    // Back to automatic disabling, so New is disabled again before the clicks.
    m_toolbar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    Click(0); // disabled: nothing
    Click(3);
    EXPECT_TRUE(m_frame->commands.empty()) << "the command is posted, not sent";
    Pump();
    EXPECT_EQ(m_frame->commands, std::vector<UINT>{kSave});

    // Pressed on one button and let go over another: no command.
    const CPoint save = ButtonRect(3).CenterPoint();
    const CPoint separator = ButtonRect(2).CenterPoint();
    m_toolbar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(save.x, save.y));
    m_toolbar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(separator.x, separator.y));
    Pump();
    EXPECT_EQ(m_frame->commands.size(), 1u);
}

// A toolbar whose drop-down arrows record their clicks instead of opening a menu.
class CDropDownToolbar : public CMFCToolBar {
public:
    std::vector<int> droppedDown;
    // Records which button's arrow was clicked instead of opening a menu.
    void OnDropDown(int index) override { droppedDown.push_back(index); }
};

TEST(ToolbarDropDown, TheArrowDropsDownAndTheFaceSendsTheCommand) {
    auto* frame = new CPlanFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Plan", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 200)));
    CDropDownToolbar toolbar;
    ASSERT_TRUE(toolbar.CreateEx(frame));
    ASSERT_TRUE(toolbar.LoadToolBar(kToolbarId, 0, 0, TRUE));
    toolbar.SetButtonStyle(3, TBBS_DROPDOWN);
    // The bar is not docked; moving it gives it a size and lays out its buttons.
    toolbar.MoveWindow(0, 0, 200, 30);
    CRect save;
    toolbar.GetItemRect(3, &save);
    EXPECT_EQ(save.Width(), 23 + 12) << "room for the arrow";

    auto click = [&](int x) {
        const int y = save.CenterPoint().y;
        toolbar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        toolbar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    };
    // 3 pixels in from the right edge falls inside the 12-pixel arrow; 3 in from the left lands on
    // the face, which posts Save.
    click(save.right - 3);
    EXPECT_EQ(toolbar.droppedDown, std::vector<int>{3});
    click(save.left + 3);
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    EXPECT_EQ(frame->commands, std::vector<UINT>{kSave});
    EXPECT_EQ(toolbar.droppedDown.size(), 1u);
    frame->DestroyWindow();
}

// Makes a toolbar at 144 DPI and writes its picture; the number of misplaced buttons.
int MisplacedButtonsAt144Dpi() {
    // Set before anything is created, since the resolution is read once per process. At 144 DPI,
    // 1.5 times 96, the 16 x 15 images become 24 x 23.
    setenv("KRD_DPI", "144", 1);
    auto* frame = new CPlanFrame;
    frame->Create(nullptr, "Plan", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 200));
    CMFCToolBar toolbar;
    toolbar.CreateEx(frame);
    toolbar.LoadToolBar(kToolbarId, 0, 0, TRUE);
    toolbar.MoveWindow(0, 0, 200, 40);
    int misplaced = 0;
    // 16 x 15 images grown to 24 x 23 with an edge of 7 design pixels (11 at 144 DPI),
    // separators and the gripper of 8 (12), the borders as given.
    const CRect expected[] = {{13, 1, 48, 35}, {48, 1, 83, 35}, {83, 1, 95, 35}, {95, 1, 130, 35}};
    // Each failed comparison adds 1, so the count includes a wrong image size. The count becomes
    // the exit code, and 0 means everything is in place.
    misplaced += toolbar.GetImages()->GetImageSize() != CSize(24, 23);
    for (int i = 0; i < 4; ++i) {
        CRect rect;
        toolbar.GetItemRect(i, &rect);
        misplaced += rect != expected[i];
    }
    const std::string folder = std::string(KRD_TEST_BINARY_DIR) + "/pictures/afx";
    std::filesystem::create_directories(folder);
    frame->ShowWindow(SW_SHOW);
    krd::RenderWindowToPng(frame->m_hWnd, (folder + "/toolbar-144dpi.png").c_str());
    return misplaced;
}

// The resolution is read once per process: the toolbar is made in a child process.
TEST(ToolbarDeathTest, ImagesEdgesAndSeparatorsGrowWithTheResolution) {
    // The threadsafe style runs the test binary again for the child, so the setting and the
    // windows live only in that process. std::_Exit passes the count on as the exit code without
    // running destructors.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(MisplacedButtonsAt144Dpi()), testing::ExitedWithCode(0), "");
}

TEST_F(Toolbar, AFloatingToolbarIsStillUpdatedThroughItsFrame) {
    // The rectangle is in screen coordinates; floating moves the bar into a mini frame.
    ASSERT_TRUE(m_toolbar.FloatPane(CRect(100, 100, 200, 140)));
    // The frame's idle update reaches the bar in its mini frame, outside the frame's children.
    m_frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_TRUE(m_toolbar.GetButton(0)->IsDisabled());
    EXPECT_TRUE(m_toolbar.GetButton(3)->IsChecked());
    // Docking back leaves the bar docked, as TearDown finds it after the other tests.
    ASSERT_TRUE(m_toolbar.DockToRecentPos());
}

TEST_F(Toolbar, TooltipsFollowTheLanguageOfTheResourceModule) {
    CString text;
    ASSERT_TRUE(m_toolbar.GetToolTipText(1, text));
    // The literal is split so that the hex escape ends after two digits and does not take the
    // following f, which is also a hex digit.
    EXPECT_STREQ(text, "\xD6"
                       "ffnen");
    EXPECT_FALSE(m_toolbar.GetToolTipText(2, text)) << "a separator has no tooltip";

    const HINSTANCE german = AfxGetResourceHandle();
    const HINSTANCE english = ::LoadLibraryA(KRD_AFX_ENGLISH_MODULE);
    ASSERT_NE(english, nullptr);
    // The tooltip text is looked up in the current resource module each time it is asked for, so
    // switching the handle switches the language.
    AfxSetResourceHandle(english);
    ASSERT_TRUE(m_toolbar.GetToolTipText(1, text));
    EXPECT_STREQ(text, "Open");

    // Shown under the mouse, with the text of the moment.
    const CPoint open = ButtonRect(1).CenterPoint();
    // Moving the mouse over Open shows the tooltip with the text from the module in use now.
    m_toolbar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(open.x, open.y));
    ASSERT_NE(m_toolbar.GetToolTip(), nullptr);
    CString shown;
    m_toolbar.GetToolTip()->GetWindowText(shown);
    EXPECT_STREQ(shown, "Open");
    EXPECT_TRUE(m_toolbar.GetToolTip()->IsWindowVisible());

    // The German module is restored before the English one is freed, so no lookup goes to a freed
    // module.
    AfxSetResourceHandle(german);
    ::FreeLibrary(english);
    ASSERT_TRUE(m_toolbar.GetToolTipText(0, text));
    EXPECT_STREQ(text, "Neu");
}

TEST_F(Toolbar, IsDrawnInTheColoursOfTheCurrentLook) {
    const std::string folder = std::string(KRD_TEST_BINARY_DIR) + "/pictures/afx";
    std::filesystem::create_directories(folder);
    m_frame->ShowWindow(SW_SHOW);
    m_toolbar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    // The picture is of the whole frame: points of the bar move by the bar's place in it. The
    // bar's background shows beside the separator's line; the middle of Save is its image.
    CRect frame;
    CRect bar;
    m_frame->GetWindowRect(&frame);
    m_toolbar.GetWindowRect(&bar);
    // The picture covers the whole frame window, so the offset moves points from the bar's
    // coordinates into the picture's.
    const CSize offset = bar.TopLeft() - frame.TopLeft();
    // One pixel right of the separator's left edge, at half the bar's height.
    const CPoint background = CPoint(ButtonRect(2).left + 1, bar.Height() / 2) + offset;
    const CPoint image = ButtonRect(3).CenterPoint() + offset;
    std::vector<COLORREF> backgrounds;
    // The background pixel must differ between the two looks, while the middle of Save stays the
    // image's blue in both.
    for (const int style : {2, 7}) {
        const krd::ui::LookScheme& scheme = *krd::ui::LookSchemeForStyle(style);
        krd::ui::SetCurrentLookScheme(scheme);
        const std::string path = folder + "/toolbar-look" + std::to_string(style) + ".png";
        ASSERT_TRUE(krd::RenderWindowToPng(m_frame->m_hWnd, path.c_str()));
        const std::u16string wide(path.begin(), path.end());
        Gdiplus::Bitmap picture(reinterpret_cast<const WCHAR*>(wide.c_str()));
        Gdiplus::Color color;
        ASSERT_EQ(picture.GetPixel(background.x, background.y, &color), Gdiplus::Ok);
        backgrounds.push_back(color.ToCOLORREF());
        ASSERT_EQ(picture.GetPixel(image.x, image.y, &color), Gdiplus::Ok);
        EXPECT_EQ(color.ToCOLORREF(), RGB(40, 80, 220)) << "the blue image of Save";
    }
    // Restores the station look, so later tests do not draw in style 7's look.
    krd::ui::SetCurrentLookScheme(krd::ui::StationLookScheme());
    EXPECT_NE(backgrounds[0], backgrounds[1]);
}

} // namespace
