// LargeIconsTest.cpp: the large-icon setting per program in the registry, its scale factors, and
// the menu entry that offers the choice.
#include <krd/krd.h>

#include <gtest/gtest.h>

namespace {

// The program's entry name: "Large Icons\" and the test program's file name.
CString ProgramEntry() {
    // GetModuleFileNameA cuts the path at MAX_PATH. _splitpath then drops drive and directory, so
    // the entry depends only on the file name. For example, a program at C:\bin\menus_test.exe
    // gives "Large Icons\menus_test.exe" wherever it runs.
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, sizeof path);
    char name[MAX_PATH] = "";
    char extension[MAX_PATH] = "";
    _splitpath(path, nullptr, nullptr, name, extension);
    return CString("Large Icons\\") + name + extension;
}

// With no CWinApp the entry name is empty. InitToolBarLargeIcons must then leave the large-icon
// flag and the ratio alone and must write nothing to the registry.
TEST(LargeIcons, WithoutApplicationNothingIsStoredOrApplied) {
    EXPECT_TRUE(GetToolBarLargeIconsRegistryEntry().IsEmpty());
    // 2.0 is not the ratio of option 150, so a ratio still at 2.0 afterwards shows that the option
    // was not applied.
    CMFCToolBar::m_dblLargeImageRatio = 2.0;
    InitToolBarLargeIcons(SizeToolbar_150);
    EXPECT_FALSE(CMFCToolBar::IsLargeIcons());
    EXPECT_EQ(CMFCToolBar::m_dblLargeImageRatio, 2.0);
    EXPECT_FALSE(ExistRegistryEntry(ProgramEntry()));
}

TEST(LargeIcons, EachOptionIsStoredAndSetsItsScale) {
    CWinApp app("Grosse Symbole");
    // Once a CWinApp exists, the entry name is built from the running program's file name.
    ASSERT_STREQ(GetToolBarLargeIconsRegistryEntry(), ProgramEntry());
    struct Case {
        unsigned option;
        bool large;
        double ratio; // after the ratio was 3.0
    };
    // Options 1 to 6 turn large icons on, with ratios 2.0, 1.25, 1.5, 1.75, 0.75 and 0.5. Option 0
    // turns them off and sets 1.0. Option 7 turns them off and keeps the earlier ratio, yet like
    // every row it is still stored.
    const Case cases[] = {{0, false, 1.0}, {1, true, 2.0},  {2, true, 1.25}, {3, true, 1.5},
                          {4, true, 1.75}, {5, true, 0.75}, {6, true, 0.5},  {7, false, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // Each option starts from 3.0, so a ratio that the option leaves untouched (option 7)
        // shows up as 3.0.
        CMFCToolBar::m_dblLargeImageRatio = 3.0;
        InitToolBarLargeIcons(static_cast<T_SizeToolbarOption>(c.option));
        EXPECT_EQ(CMFCToolBar::IsLargeIcons(), c.large);
        EXPECT_EQ(CMFCToolBar::m_dblLargeImageRatio, c.ratio);
        EXPECT_EQ(GetRegistryEntry(ProgramEntry()), c.option);
    }
}

TEST(LargeIcons, EveryNewToolbarAppliesTheStoredOption) {
    CWinApp app("Grosse Symbole");
    // Nothing stored yet: the program's default applies and is stored.
    DefaultLargeIcons = SizeToolbar_125;
    CZUVAzuzBaseToolBar first;
    DefaultLargeIcons = SizeToolbar_Normal;
    EXPECT_TRUE(CMFCToolBar::IsLargeIcons());
    EXPECT_EQ(CMFCToolBar::m_dblLargeImageRatio, 1.25);
    // 2 is the stored form of SizeToolbar_125, the same as the table row {2, true, 1.25}.
    EXPECT_EQ(GetRegistryEntry(ProgramEntry()), 2ul);

    // Once a value is stored, the next constructed toolbar applies it: 0 gives no large icons and
    // a ratio of 1.0.
    SetRegistryEntry(ProgramEntry(), 0ul);
    CZUVAzuzBaseToolBar second;
    EXPECT_FALSE(CMFCToolBar::IsLargeIcons());
    EXPECT_EQ(CMFCToolBar::m_dblLargeImageRatio, 1.0);
}

// The menu entry is decided once per process: each value in a test (a process) of its own.
TEST(LargeIcons, MenuEntryNeedsTheHelperAndEnableMenuOne) {
    SetRegistryEntry("Large Icons\\EnableMenu", 1ul);
    CHelperDarstellungGrosseToolbar::SetFctData([](CMFCToolBar*) {}, [](CCmdUI*) {});
    // The entry shows only when EnableMenu is 1 and both helper functions have been set.
    EXPECT_TRUE(ShowLargeIconsRegistryMenuEntry());
}

TEST(LargeIcons, MenuEntryStaysOffForEnableMenuTwo) {
    SetRegistryEntry("Large Icons\\EnableMenu", 2ul);
    CHelperDarstellungGrosseToolbar::SetFctData([](CMFCToolBar*) {}, [](CCmdUI*) {});
    // EnableMenu 2 keeps the entry off even though the helper is set.
    EXPECT_FALSE(ShowLargeIconsRegistryMenuEntry());
    SetRegistryEntry("Large Icons\\EnableMenu", 1ul);
    // Since the answer is cached at the first call, changing EnableMenu to 1 here has no effect.
    EXPECT_FALSE(ShowLargeIconsRegistryMenuEntry()) << "taken once, at the first call";
}

TEST(LargeIcons, HelperDisablesTheEntryUntilTheProgramHandlesIt) {
    struct State : CCmdUI {
        // -1 marks that Enable was never called. Otherwise the field holds the last argument.
        int enabled = -1;
        void Enable(BOOL on) override { enabled = on; }
    } state;
    // Before SetFctData, the update handler disables the entry and the helper reports that it is
    // not initialised.
    CHelperDarstellungGrosseToolbar::OnUpdateDarstellungGrosseToolbar(&state);
    EXPECT_EQ(state.enabled, FALSE);
    EXPECT_FALSE(CHelperDarstellungGrosseToolbar::Initialisiert());

    int commands = 0;
    // From now on the update handler forwards to the given update function, and the command
    // handler calls the command function once per call, even with a null toolbar.
    CHelperDarstellungGrosseToolbar::SetFctData([&](CMFCToolBar*) { ++commands; },
                                                [](CCmdUI* ui) { ui->Enable(TRUE); });
    EXPECT_TRUE(CHelperDarstellungGrosseToolbar::Initialisiert());
    CHelperDarstellungGrosseToolbar::OnUpdateDarstellungGrosseToolbar(&state);
    EXPECT_EQ(state.enabled, TRUE);
    CHelperDarstellungGrosseToolbar::OnDarstellungGrosseToolbar(nullptr);
    EXPECT_EQ(commands, 1);
    // The helper is reached through static calls, so its functions are cleared here to keep them
    // out of later tests in this process.
    CHelperDarstellungGrosseToolbar::SetFctData(nullptr, nullptr);
}

} // namespace
