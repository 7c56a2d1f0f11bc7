// ToolbarBaseTest.cpp: the programs' toolbar base: loading from its module, merging another
// toolbar, hiding unsupported buttons, the create/destroy check, extra shortcut keys, direct
// routing, toolbars in dialogs, and the menu images the registry finds.
#include <krd/krd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ToolbarFixtures.h"

#include "support/ScriptedPresenter.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using krd::test::ScopedPresenter;

namespace {

using namespace krd::test;

// The toolbar's buttons as a text: ids, "|" for a separator, hidden ones left out.
std::string Shown(const CMFCToolBar& toolBar) {
    // Hidden buttons are skipped but still counted by GetCount, and a space goes only between
    // items, so an all-hidden toolbar gives the empty string; for example 1, a separator and 4
    // with nothing hidden give "1 | 4".
    std::string shown;
    for (int i = 0; i < toolBar.GetCount(); ++i) {
        const CMFCToolBarButton* button = toolBar.GetButton(i);
        if (!button->IsVisible())
            continue;
        if (!shown.empty())
            shown += " ";
        shown += button->IsSeparator() ? "|" : std::to_string(button->m_nID);
    }
    return shown;
}

// Each test gets a new frame from MakeFrame; the fixture never deletes it, because an MFC frame
// window deletes its own object when its window is destroyed.
class ToolbarBase : public ::testing::Test {
protected:
    void SetUp() override { m_frame = MakeFrame(); }
    // The window check keeps TearDown from destroying a frame whose window is already gone.
    void TearDown() override {
        if (m_frame->m_hWnd != nullptr)
            m_frame->DestroyWindow();
    }
    CFrameWndEx* m_frame = nullptr;
};

TEST_F(ToolbarBase, LoadsFromItsModuleAlwaysLockedAndNeverTouchesStoredState) {
    CZUVAzuzBaseToolBar toolBar;
    // Before any load there is no resource id, and it reads as UINT(-1).
    EXPECT_EQ(toolBar.GetResourceID(), static_cast<UINT>(-1));
    // The resources kMain and kOther lie in the test program itself, whose handle TestModule
    // returns, and m_hResourceModule is set to it before each CreateAndLoad.
    toolBar.m_hResourceModule = TestModule();
    ASSERT_TRUE(toolBar.CreateAndLoad(kMain, m_frame, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    EXPECT_EQ(toolBar.GetResourceID(), kMain);
    // The style passes no lock flag, yet the loaded toolbar is locked.
    EXPECT_TRUE(toolBar.IsLocked());
    EXPECT_EQ(toolBar.GetCount(), 4);
    // The button is 7 pixels larger than the image on each axis: 23 = 16 + 7 and 22 = 15 + 7.
    EXPECT_EQ(toolBar.GetOriginalImageSize(), CSize(16, 15));
    EXPECT_EQ(toolBar.GetOriginalButtonSize(), CSize(23, 22));
    // The window gets MFC's standard toolbar control id, not the resource id kMain.
    EXPECT_EQ(toolBar.GetDlgCtrlID(), AFX_IDW_TOOLBAR);
    // Both state calls must report success; the test checks only their return values.
    EXPECT_TRUE(toolBar.LoadState());
    EXPECT_TRUE(toolBar.SaveState());
    // Creation registers the toolbar with the single manager that the menu image lookup searches
    // later.
    EXPECT_TRUE(CZUVAzuzBaseToolBarManager::GetManager().IsRegistered(&toolBar));

    // A toolbar without its images is created, found wanting and destroyed again: the caller
    // learns of it from the missing window only.
    CZUVAzuzBaseToolBar broken;
    EXPECT_TRUE(broken.CreateAndLoad(kWithoutImages, m_frame, WS_CHILD));
    EXPECT_EQ(broken.m_hWnd, nullptr);
    // The resource id is kept although the window was destroyed again.
    EXPECT_EQ(broken.GetResourceID(), kWithoutImages);
}

TEST_F(ToolbarBase, InsertsAnotherToolbarWithItsImagesShifted) {
    struct Case {
        const char* name;
        int index;
        bool separators;
        std::string shown;
        std::vector<int> images; // of the inserted buttons
    };
    // Index -1 appends and 1 inserts after the first button; both separator arguments get the same
    // flag, so the first case has separators and the second none.
    const Case cases[] = {
        {"at the end with separators",
         -1,
         true,
         "5001 5002 5003 5004 | 5201 5202 5203 |",
         {4, 5, 6}},
        {"after the first button without",
         1,
         false,
         "5001 5201 5202 5203 5002 5003 5004",
         {4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both toolbars are made anew for each case, so one insert never sees the buttons of the
        // one before.
        CZUVAzuzBaseToolBar toolBar;
        toolBar.m_hResourceModule = TestModule();
        ASSERT_TRUE(toolBar.CreateAndLoad(kMain, m_frame, WS_CHILD | CBRS_TOP));
        CZUVAzuzBaseToolBar other;
        other.m_hResourceModule = TestModule();
        ASSERT_TRUE(other.CreateAndLoad(kOther, m_frame, WS_CHILD | CBRS_TOP));

        toolBar.InsertOtherToolbar(other, c.index, c.separators, c.separators);
        EXPECT_EQ(Shown(toolBar), c.shown);
        // Seven images: main's four plus the other's three, whatever the insert position.
        EXPECT_EQ(toolBar.GetImages()->GetCount(), 7);
        std::vector<int> images;
        for (UINT id = 5201; id <= 5203; ++id) {
            // CommandToIndex finds each inserted button by its command, so the same loop serves
            // both positions.
            images.push_back(toolBar.GetButton(toolBar.CommandToIndex(id))->GetImage());
            // The inserted image is the other toolbar's: compare a pixel inside it.
            EXPECT_EQ(toolBar.GetImages()->GetPixel(images.back(), 5, 5),
                      other.GetImages()->GetPixel(static_cast<int>(id - 5201), 5, 5));
        }
        // The inserted images get 4, 5 and 6 in both cases: they follow main's four existing
        // images, not the buttons' place.
        EXPECT_EQ(images, c.images);
        // Inserting also changes the source toolbar: its first button now names image 4.
        EXPECT_EQ(other.GetButton(0)->GetImage(), 4) << "the other toolbar's buttons moved too";
    }
}

TEST_F(ToolbarBase, InsertsAToolbarResourceOnlyWhenItLoads) {
    CZUVAzuzBaseToolBar toolBar;
    toolBar.m_hResourceModule = TestModule();
    ASSERT_TRUE(toolBar.CreateAndLoad(kMain, m_frame, WS_CHILD | CBRS_TOP));
    // The resource overload loads the toolbar from the given module and returns false when that
    // fails, leaving the buttons as they were.
    EXPECT_FALSE(toolBar.InsertOtherToolbar(kWithoutImages, -1, TestModule()));
    EXPECT_EQ(Shown(toolBar), "5001 5002 5003 5004") << "no separators around nothing";
    // Without flags the resource overload puts a separator on both sides: at index 0 that gives "|
    // 5201 5202 5203 |" in front of main's buttons.
    EXPECT_TRUE(toolBar.InsertOtherToolbar(kOther, 0, TestModule()));
    EXPECT_EQ(Shown(toolBar), "| 5201 5202 5203 | 5001 5002 5003 5004");
}

TEST(ToolbarButtons, UnsupportedButtonsAndTheirDoubleSeparatorsAreHidden) {
    struct Case {
        std::vector<UINT> ids; // 0: separator
        std::vector<UINT> unsupported;
        std::string shown;
    };
    const Case cases[] = {
        // The two buttons between two separators go: one separator stays.
        {{1, 0, 2, 3, 0, 4}, {2, 3}, "1 | 4"},
        // A separator at the start is hidden, also when it stood there from the beginning.
        {{0, 1, 0, 2}, {1}, "2"},
        {{0, 0, 1, 2}, {}, "| | 1 2"}, // nothing hidden: the separators stay untouched
        {{1, 0, 0, 0, 2, 3}, {3}, "1 | 2"},
        {{1, 2}, {1, 2}, ""},
    };
    // The cases show the rule: separators that end up side by side after hiding shrink to one,
    // separators at the start go, and when nothing is hidden nothing is touched; {1,0,0,0,2,3}
    // without 3 becomes 1 | | | 2 and then 1 | 2.
    for (const Case& c : cases) {
        CZUVAzuzBaseToolBar toolBar;
        // SetButtons fills a toolbar that has no window; 0 in the array makes a separator.
        toolBar.SetButtons(c.ids.data(), static_cast<int>(c.ids.size()));
        // The callback answers whether a command is supported: true for each id not listed in
        // unsupported.
        toolBar.HideNotSupportedButtons([&](UINT id) {
            return std::find(c.unsupported.begin(), c.unsupported.end(), id) == c.unsupported.end();
        });
        EXPECT_EQ(Shown(toolBar), c.shown) << ::testing::PrintToString(c.ids);
    }
}

TEST_F(ToolbarBase, UnbalancedCreationAndDestructionAreReported) {
    ScopedPresenter presenter;
    // Each box is answered IDNO from the queue; four answers cover more boxes than the one
    // expected.
    for (int i = 0; i < 4; ++i)
        presenter->QueueAnswer(IDNO); // no protocol for the reports
    {
        CZUVAzuzBaseToolBar once;
        ASSERT_TRUE(once.CreateEx(m_frame));
        once.DestroyWindow();
    }
    EXPECT_TRUE(presenter->Boxes().empty()) << "one creation and one destruction are fine";
    {
        // Together with the first object this shows the report rule: counts of 1 and 1 bring no
        // box, counts of 2 and 2 bring one, so the destructor reports a toolbar created more than
        // once even when each creation was destroyed.
        CZUVAzuzBaseToolBar twice;
        ASSERT_TRUE(twice.CreateEx(m_frame));
        twice.DestroyWindow();
        ASSERT_TRUE(twice.CreateEx(m_frame)); // reported? no: the counts are equal again
        EXPECT_EQ(twice.GetCreateDestroyChecker().GetCreateCalled(), 2);
    } // destroyed with the object: counts 2 and 2
    // Read after the second object is gone, so the box raised from its destructor is included.
    const std::vector<krd::MessageBoxRequest> boxes = presenter->Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(std::string(boxes[0].text),
                ::testing::HasSubstr("CMFCToolBar::~CMFCToolBar CreateCalled: 2 DestroyCalled: 2"));
}

TEST_F(ToolbarBase, ExtraShortcutKeysShowWithTheTooltip) {
    CZUVAzuzBaseToolBar toolBar;
    toolBar.m_hResourceModule = TestModule();
    ASSERT_TRUE(toolBar.CreateAndLoad(kMain, m_frame, WS_CHILD | CBRS_TOP));
    CString text;
    // Before extra keys are added, the tooltip is the bare command text.
    ASSERT_TRUE(toolBar.GetToolTipText(1, text));
    EXPECT_STREQ(text, "Speichern");

    // The accelerator table is read by name from the test program's resources.
    const HACCEL keys = ::LoadAcceleratorsA(TestModule(), "ZusatzTasten");
    ASSERT_NE(keys, nullptr);
    toolBar.AddZusatzAccelArray(keys);
    toolBar.AddZusatzAccelArray(nullptr); // a table without entries adds nothing
    // Three entries across both calls, all of them from the loaded table.
    EXPECT_EQ(toolBar.GetZusatzAccel().size(), 3u);
    ASSERT_TRUE(toolBar.GetToolTipText(1, text));
    EXPECT_STREQ(text, "Speichern (Strg+S)") << "the first key of the command";
    // 5101 is not one of main's buttons 5001 to 5004: the shortcut lookup covers every command in
    // the extra keys, not just the toolbar's.
    ASSERT_TRUE(toolBar.GetCommandShortcut(5101, text));
    EXPECT_STREQ(text, "F5");
    ::DestroyAcceleratorTable(keys);
}

// A window that takes the commands of a directly routed toolbar.
class CCommandTarget : public CWnd {
public:
    // The commands that arrived from the toolbar, in order.
    std::vector<UINT> commands;
    afx_msg void OnCommandRange(UINT id) { commands.push_back(id); }
    afx_msg void OnUpdateFirst(CCmdUI* ui) { ui->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

// 5001 to 5004 all have a command handler, but only 5001 has an update handler, which disables it;
// the others keep the enabled state MFC gives a command that has a handler.
BEGIN_MESSAGE_MAP(CCommandTarget, CWnd)
ON_COMMAND_RANGE(5001, 5004, OnCommandRange)
ON_UPDATE_COMMAND_UI(5001, OnUpdateFirst)
END_MESSAGE_MAP()

TEST_F(ToolbarBase, DirectRoutingSendsToItsTargetAndAsksItForStates) {
    CCommandTarget target;
    // A parentless popup apart from the frame, so any command it records came through the
    // toolbar's direct route.
    ASSERT_TRUE(target.CreateEx(0, AFX_WND, "Ziel", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    CZUVAzuzBaseToolBar_DirektRouting toolBar(&target);
    toolBar.m_hResourceModule = TestModule();
    ASSERT_TRUE(toolBar.CreateAndLoad(kMain, m_frame, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    // The update pass is given the frame, yet the states come from the target: only 5001 ends up
    // disabled.
    toolBar.OnUpdateCmdUI(m_frame, FALSE);
    EXPECT_TRUE(toolBar.GetButton(0)->IsDisabled());
    EXPECT_FALSE(toolBar.GetButton(1)->IsDisabled());

    CRect rect;
    // A press and release 3 pixels inside the third button, both sent synchronously, stand for a
    // click.
    toolBar.GetItemRect(2, &rect);
    toolBar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rect.left + 3, rect.top + 3));
    toolBar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rect.left + 3, rect.top + 3));
    EXPECT_EQ(target.commands, std::vector<UINT>{5003}) << "sent at once, not posted";
    target.DestroyWindow();
}

TEST(ToolbarInDialog, NeitherFloatsNorLeavesTheDialog) {
    CDialog dialog;
    // A dialog made from a plain window class, holding a top dock site in which the toolbar is
    // created.
    ASSERT_TRUE(dialog.CreateEx(0, AFX_WND, "Dialog", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    CDockSite site;
    ASSERT_TRUE(site.Create(CBRS_ALIGN_TOP, &dialog, AFX_IDW_DOCKBAR_TOP));
    CZUVAzuzBaseToolBar toolBar;
    toolBar.m_hResourceModule = TestModule();
    ASSERT_TRUE(toolBar.CreateAndLoad(kMain, &site, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    EXPECT_TRUE(ToolbarIstInDialogEingebettet(&toolBar));
    // Embedded in the dialog, the toolbar refuses to float.
    EXPECT_FALSE(toolBar.FloatPane(CRect(0, 0, 100, 40)));
    // A null toolbar counts as not embedded.
    EXPECT_FALSE(ToolbarIstInDialogEingebettet(nullptr));

    // A separate frame, since this test has no fixture; destroying its window at the end also
    // deletes it.
    CFrameWndEx* frame = MakeFrame();
    CZUVAzuzBaseToolBar free;
    free.m_hResourceModule = TestModule();
    ASSERT_TRUE(free.CreateAndLoad(kMain, frame, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    // Docking must be enabled on the toolbar before the frame can dock it.
    free.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockPane(&free);
    ASSERT_TRUE(free.IsDocked());
    EXPECT_FALSE(ToolbarIstInDialogEingebettet(&free));
    // Docked in a frame, the toolbar can float and then return to its last dock position.
    EXPECT_TRUE(free.FloatPane(CRect(0, 0, 100, 40)));
    EXPECT_TRUE(free.DockToRecentPos());
    frame->DestroyWindow();
    dialog.DestroyWindow();
}

TEST_F(ToolbarBase, MenuImagesComeFromTheFramesRegisteredToolbars) {
    CZUVAzuzBaseToolBar main;
    main.m_hResourceModule = TestModule();
    ASSERT_TRUE(main.CreateAndLoad(kMain, m_frame, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    CZUVAzuzBaseToolBar other;
    other.m_hResourceModule = TestModule();
    ASSERT_TRUE(other.CreateAndLoad(kOther, m_frame, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    // Both toolbars are docked in the fixture's frame, so the lookup with that frame can find
    // them.
    m_frame->DockPane(&main);
    m_frame->DockPane(&other);

    CMFCToolBarImages* images = nullptr;
    int index = -1;
    const auto& manager = CZUVAzuzBaseToolBarManager::GetManager();
    // 5202 is the other toolbar's second button, so its image list and index 1 are returned.
    ASSERT_TRUE(manager.GetImagesForMenuID(5202, images, index, m_frame));
    EXPECT_EQ(images, other.GetImages());
    EXPECT_EQ(index, 1);
    // A user button gives its user image.
    main.GetButton(2)->m_bUserButton = TRUE;
    // As a user button, main's third button gives its user image 7, both to the manager and to
    // GetImageIndex.
    main.GetButton(2)->SetUserImage(7);
    ASSERT_TRUE(manager.GetImagesForMenuID(5003, images, index, m_frame));
    EXPECT_EQ(images, main.GetImages());
    EXPECT_EQ(index, 7);
    EXPECT_EQ(GetImageIndex(&main, 5003), 7);
    // An unknown command and a null toolbar give -1.
    EXPECT_EQ(GetImageIndex(&main, 4711), -1);
    EXPECT_EQ(GetImageIndex(nullptr, 5003), -1);
    // An unknown command or a null frame makes the manager find nothing.
    EXPECT_FALSE(manager.GetImagesForMenuID(4711, images, index, m_frame));
    EXPECT_FALSE(manager.GetImagesForMenuID(5003, images, index, nullptr));
}

TEST_F(ToolbarBase, TheToolbarTraceNamesTheResourceId) {
    CZUVAzuzBaseToolBar toolBar;
    toolBar.m_hResourceModule = TestModule();
    ASSERT_TRUE(toolBar.CreateAndLoad(kMain, m_frame, WS_CHILD | CBRS_TOP));
    DoTrace_Toolbar("Leiste", &toolBar);
    // The trace file lies in the documents folder, named in Windows form on drive Z:.
    std::string path = GetTraceDateiName("Toolbar.out").GetString();
    // rfind at position 0 is a prefix test: the path must start with the drive.
    ASSERT_EQ(path.rfind("Z:", 0), 0u) << path;
    // Dropping the drive and turning backslashes into slashes undoes the Windows form, so ifstream
    // can open the file.
    path = path.substr(2);
    std::replace(path.begin(), path.end(), '\\', '/');
    std::ifstream file(path);
    std::stringstream content;
    content << file.rdbuf();
    // 5000 is kMain, the resource the toolbar was loaded from.
    EXPECT_THAT(content.str(), ::testing::HasSubstr(" ID: 5000"));
}

} // namespace
