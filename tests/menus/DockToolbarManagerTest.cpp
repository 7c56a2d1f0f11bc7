// DockToolbarManagerTest.cpp: the docking policy of the toolbars: the extra toolbar before or
// after the main toolbar in its row, toolbars without one, and the life of the extra toolbars.
#include <krd/krd.h>

#include <gtest/gtest.h>

#include "ToolbarFixtures.h"

#include <string>
#include <vector>

namespace {

using namespace krd::test;

// A toolbar made as the programs make theirs (with new: UndockAndFree deletes it).
CZUVAzuzBaseToolBar* MakeToolbar(CWnd* frame, UINT id) {
    auto* toolBar = new CZUVAzuzBaseToolBar;
    toolBar->m_hResourceModule = TestModule();
    EXPECT_TRUE(toolBar->CreateAndLoad(id, frame, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    return toolBar;
}

// The resource ids of the panes in the row of the toolbar, in their order, with their left
// edges checked to follow each other without gaps.
std::vector<UINT> RowOf(CMFCToolBar& toolBar) {
    std::vector<UINT> ids;
    CDockingPanesRow* row = toolBar.GetPaneRow();
    if (row == nullptr)
        return ids;
    int left = 0;
    for (CPane* pane : row->GetPaneList()) {
        auto* member = DYNAMIC_DOWNCAST(CZUVAzuzBaseToolBar, pane);
        ids.push_back(member != nullptr ? member->GetResourceID() : 0);
        CRect rect;
        pane->GetWindowRect(&rect);
        pane->GetParent()->ScreenToClient(&rect);
        EXPECT_EQ(rect.left, left) << "panes of a row lie side by side";
        left = rect.right;
    }
    return ids;
}

class DockToolbarManagerTest : public ::testing::Test {
protected:
    void SetUp() override { m_frame = MakeFrame(); }
    void TearDown() override {
        SetDockToolbarManager(nullptr);
        GetDockToolbarManager().BevoreDelete(m_frame);
        if (m_frame->m_hWnd != nullptr)
            m_frame->DestroyWindow();
    }
    CFrameWndEx* m_frame = nullptr;
};

TEST_F(DockToolbarManagerTest, TheExtraToolbarJoinsTheMainToolbarsRowFirstOrLast) {
    struct Case {
        const char* name;
        CDockToolbarManager* manager; // null: the default
        bool excluded;                // the main toolbar's id is in the exclusion list
        UINT extraId;
        std::vector<UINT> row;
    };
    const Case cases[] = {
        {"default manager: no extra toolbar", nullptr, false, kExtra, {kMain}},
        {"always last",
         new CDockToolbarManager_ImmerAmEnde(kExtra, TestModule()),
         false,
         kExtra,
         {kMain, kExtra}},
        {"always first",
         new CDockToolbarManager_ImmerAmAnfang(kExtra, TestModule()),
         false,
         kExtra,
         {kExtra, kMain}},
        {"id 0 never makes one",
         new CDockToolbarManager_ImmerAmEnde(0, TestModule()),
         false,
         0,
         {kMain}},
        {"an excluded toolbar docks alone",
         new CDockToolbarManager_ImmerAmAnfang(kExtra, TestModule()),
         true,
         kExtra,
         {kMain}},
        {"an extra toolbar that cannot load",
         new CDockToolbarManager_ImmerAmEnde(kWithoutImages, TestModule()),
         false,
         kWithoutImages,
         {kMain}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDockToolbarManager(c.manager);
        if (c.excluded)
            GetDockToolbarManager().m_arrAusnahmen.Add(kMain);
        CFrameWndEx* frame = MakeFrame();
        CZUVAzuzBaseToolBar* main = MakeToolbar(frame, kMain);
        CZUVAzuzBaseToolBar* other = MakeToolbar(frame, kOther);
        CArray<CZUVAzuzBaseToolBar*, CZUVAzuzBaseToolBar*> others;
        others.Add(other);
        DockToolbars(frame, main, others);

        EXPECT_EQ(RowOf(*main), c.row);
        EXPECT_EQ(RowOf(*other), std::vector<UINT>{kOther})
            << "further toolbars get rows of their own";
        const bool hasExtra = c.row.size() > 1;
        EXPECT_EQ(GetDockToolbarManager_DefaultToolbarInfoArray().GetToolbar(frame) != nullptr,
                  hasExtra);
        // Docking the frame's main toolbar again makes no second extra toolbar.
        GetDockToolbarManager().DockFirstPane(frame, main, 0, nullptr);
        EXPECT_EQ(GetDockToolbarManager_DefaultToolbarInfoArray().GetSize(), hasExtra ? 1 : 0);

        CArray<CZUVAzuzBaseToolBar*, CZUVAzuzBaseToolBar*> all;
        all.Add(main);
        all.Add(other);
        UndockAndFree(all);
        EXPECT_EQ(all.GetSize(), 0);
        GetDockToolbarManager().UndockAndFreeToolbar(frame);
        EXPECT_EQ(GetDockToolbarManager_DefaultToolbarInfoArray().GetSize(), 0);
        frame->DestroyWindow();
    }
}

TEST_F(DockToolbarManagerTest, ExtraToolbarsLiveAsLongAsTheirFrame) {
    SetDockToolbarManager(new CDockToolbarManager_ImmerAmEnde(kExtra, TestModule()));
    auto& list = GetDockToolbarManager_DefaultToolbarInfoArray();
    CZUVAzuzBaseToolBar* main = MakeToolbar(m_frame, kMain);
    CArray<CZUVAzuzBaseToolBar*, CZUVAzuzBaseToolBar*> none;
    DockToolbars(m_frame, main, none);
    CZUVAzuzBaseToolBar* extra = list.GetToolbar(m_frame);
    ASSERT_NE(extra, nullptr);
    EXPECT_TRUE(extra->IsKindOf(RUNTIME_CLASS(CDockToolbarManager_ZusatzToolBar)));
    EXPECT_EQ(extra->GetOwner(), m_frame) << "without a main window the frame gets its commands";

    // Out-of-range indexes are ignored.
    list.SaveRemoveAndDelete(-1);
    list.SaveRemoveAndDelete(static_cast<int>(list.GetSize()));
    EXPECT_EQ(list.GetSize(), 1);

    // The main toolbar going takes nothing from the list.
    UndockAndFree_H(main);
    EXPECT_EQ(list.GetSize(), 1);

    // An extra toolbar deleted by someone else leaves the list (and is not deleted twice).
    delete extra;
    EXPECT_EQ(list.GetSize(), 0);

    // A second frame's extra toolbar goes with its frame.
    main = MakeToolbar(m_frame, kMain);
    DockToolbars(m_frame, main, none);
    CFrameWndEx* second = MakeFrame();
    CZUVAzuzBaseToolBar* secondMain = MakeToolbar(second, kMain);
    DockToolbars(second, secondMain, none);
    ASSERT_EQ(list.GetSize(), 2);
    GetDockToolbarManager().BevoreDelete(second);
    EXPECT_EQ(list.GetSize(), 1);
    // Made for a frame whose commands go elsewhere (the main window for child frames).
    CZUVAzuzBaseToolBar* made = list.GetOrCreateToolbar(second, kExtra, TestModule(), m_frame);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetOwner(), m_frame);
    EXPECT_EQ(list.GetOrCreateToolbar(second, 0, TestModule(), nullptr), made);
    list.BevoreDelete(second);
    EXPECT_EQ(list.GetToolbar(second), nullptr);
    EXPECT_NE(list.GetToolbar(m_frame), nullptr);

    // The extra toolbars belong to the list, not to the manager: they outlive a new manager.
    SetDockToolbarManager(new CDockToolbarManager_ImmerAmAnfang(kExtra, TestModule()));
    EXPECT_EQ(list.GetSize(), 1);
    UndockAndFree_H(secondMain);
    UndockAndFree_H(main);
    second->DestroyWindow();
}

TEST_F(DockToolbarManagerTest, NullFramesToolbarsAndPanesAreIgnored) {
    SetDockToolbarManager(new CDockToolbarManager_ImmerAmAnfang(kExtra, TestModule()));
    CArray<CZUVAzuzBaseToolBar*, CZUVAzuzBaseToolBar*> none;
    DockToolbars(m_frame, nullptr, none);
    DockPaneHelper(m_frame, nullptr, 0, nullptr);
    UndockAndFree_H(nullptr);
    GetDockToolbarManager().DockPaneLeftOf(nullptr, nullptr, nullptr);
    EXPECT_FALSE(GetDockToolbarManager().HabeZusatztoolbarFuerDieseToolbar(nullptr));
    EXPECT_EQ(GetDockToolbarManager_DefaultToolbarInfoArray().GetSize(), 0);

    // A window that is no frame docks nothing.
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, AFX_WND, "", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    CZUVAzuzBaseToolBar* main = MakeToolbar(&plain, kMain);
    main->EnableDocking(CBRS_ALIGN_ANY);
    DockPaneHelper(&plain, main, 0, nullptr);
    EXPECT_FALSE(main->IsDocked());
    UndockAndFree_H(main);
    plain.DestroyWindow();
}

} // namespace
