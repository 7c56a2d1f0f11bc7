// MenuHandlesTest.cpp: menus as handles: building, searching, states and texts of items.
#include <krd/platform/base.h>
#include <krd/platform/ui/Menus.h>

#include <gtest/gtest.h>

#include <string>

namespace {

/// Datei (Neu 10, separator, Zuletzt > (Eins 11, Zwei 12)), Bearbeiten (Kopieren 20)
class MenuTree : public ::testing::Test {
protected:
    // Submenus are filled before they are attached; a popup item takes its submenu handle, cast to
    // UINT_PTR, in place of an item ID.
    void SetUp() override {
        m_bar = CreateMenu();
        m_file = CreatePopupMenu();
        m_recent = CreatePopupMenu();
        m_edit = CreatePopupMenu();
        ASSERT_TRUE(AppendMenuA(m_recent, MF_STRING, 11, "Eins"));
        ASSERT_TRUE(AppendMenuA(m_recent, MF_STRING | MF_CHECKED, 12, "Zwei"));
        ASSERT_TRUE(AppendMenuA(m_file, MF_STRING, 10, "&Neu"));
        ASSERT_TRUE(AppendMenuA(m_file, MF_SEPARATOR, 0, nullptr));
        ASSERT_TRUE(
            AppendMenuA(m_file, MF_POPUP, reinterpret_cast<UINT_PTR>(m_recent), "&Zuletzt"));
        ASSERT_TRUE(AppendMenuA(m_edit, MF_STRING | MF_GRAYED, 20, "&Kopieren"));
        ASSERT_TRUE(AppendMenuA(m_bar, MF_POPUP, reinterpret_cast<UINT_PTR>(m_file), "&Datei"));
        ASSERT_TRUE(
            AppendMenuA(m_bar, MF_POPUP, reinterpret_cast<UINT_PTR>(m_edit), "&Bearbeiten"));
    }
    // Only the bar is destroyed here; DestroyTakesTheSubMenusAlong shows this also destroys every
    // submenu reached from it.
    void TearDown() override { DestroyMenu(m_bar); }

    HMENU m_bar = nullptr, m_file = nullptr, m_recent = nullptr, m_edit = nullptr;
};

// GetMenuItemID gives 0 for a separator, and 0xFFFFFFFF for a popup and for any position out of
// range, including -1.
TEST_F(MenuTree, ItemIdsCountsAndSubMenus) {
    EXPECT_EQ(GetMenuItemCount(m_bar), 2);
    EXPECT_EQ(GetMenuItemCount(m_file), 3);
    EXPECT_EQ(GetMenuItemID(m_file, 0), 10u);
    EXPECT_EQ(GetMenuItemID(m_file, 1), 0u) << "separator";
    EXPECT_EQ(GetMenuItemID(m_file, 2), 0xFFFFFFFFu) << "popup";
    EXPECT_EQ(GetMenuItemID(m_file, 3), 0xFFFFFFFFu) << "no item";
    EXPECT_EQ(GetMenuItemID(m_file, -1), 0xFFFFFFFFu);
    EXPECT_EQ(GetSubMenu(m_bar, 0), m_file);
    EXPECT_EQ(GetSubMenu(m_file, 2), m_recent);
    EXPECT_EQ(GetSubMenu(m_file, 0), nullptr);
}

// By position, a popup's state holds MF_POPUP plus its submenu's item count in bits 8 to 15:
// m_recent has 2 items, so 2u << 8; m_edit has 1, so 1u << 8. By command, the search descends into
// submenus; an ID or position that is not found gives 0xFFFFFFFF.
TEST_F(MenuTree, MenuStateByPositionAndByCommand) {
    struct Case {
        HMENU menu;
        UINT item;
        UINT flags;
        UINT state;
    } cases[] = {
        {m_file, 0, MF_BYPOSITION, 0},
        {m_file, 1, MF_BYPOSITION, MF_SEPARATOR},
        {m_file, 2, MF_BYPOSITION, MF_POPUP | (2u << 8)},
        {m_bar, 1, MF_BYPOSITION, MF_POPUP | (1u << 8)},
        {m_bar, 12, MF_BYCOMMAND, MF_CHECKED}, // two levels down
        {m_bar, 20, MF_BYCOMMAND, MF_GRAYED},
        {m_bar, 99, MF_BYCOMMAND, 0xFFFFFFFF},
        {m_file, 7, MF_BYPOSITION, 0xFFFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetMenuState(c.menu, c.item, c.flags), c.state) << c.item;
}

TEST_F(MenuTree, CheckAndEnableReturnThePreviousState) {
    // Both calls return the state the item had before.
    EXPECT_EQ(CheckMenuItem(m_bar, 11, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(m_bar, 11, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    // Position 1 of m_recent is item 12, which starts checked; after this call its state is 0.
    EXPECT_EQ(CheckMenuItem(m_recent, 1, MF_BYPOSITION | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(GetMenuState(m_recent, 12, MF_BYCOMMAND), 0u);
    // MF_BYCOMMAND is 0, so flags without MF_BYPOSITION look up by command, here for an ID that is
    // not found.
    EXPECT_EQ(CheckMenuItem(m_bar, 99, MF_CHECKED), 0xFFFFFFFFu);

    // Item 20 starts grayed, so enabling returns MF_GRAYED, and disabling it afterwards returns
    // MF_ENABLED.
    EXPECT_EQ(EnableMenuItem(m_bar, 20, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(m_bar, 20, MF_BYCOMMAND | MF_DISABLED), MF_ENABLED);
    EXPECT_EQ(GetMenuState(m_bar, 20, MF_BYCOMMAND), static_cast<UINT>(MF_DISABLED));
    // For an item that is not found, EnableMenuItem returns -1, the same bits as CheckMenuItem's
    // 0xFFFFFFFF.
    EXPECT_EQ(EnableMenuItem(m_bar, 99, MF_GRAYED), -1);
}

TEST_F(MenuTree, MenuStringsByPositionAndByCommand) {
    char text[64];
    // The result counts the characters copied, without the terminating NUL.
    EXPECT_EQ(GetMenuStringA(m_bar, 0, text, sizeof text, MF_BYPOSITION), 6);
    EXPECT_STREQ(text, "&Datei");
    EXPECT_EQ(GetMenuStringA(m_bar, 12, text, sizeof text, MF_BYCOMMAND), 4);
    EXPECT_STREQ(text, "Zwei");
    EXPECT_EQ(GetMenuStringA(m_bar, 0, nullptr, 0, MF_BYPOSITION), 6) << "length only";
    // A 4-byte buffer holds 3 characters plus the NUL, so "&Bearbeiten" is cut to "&Be" and 3 is
    // returned.
    EXPECT_EQ(GetMenuStringA(m_bar, 1, text, 4, MF_BYPOSITION), 3);
    EXPECT_STREQ(text, "&Be");
    // A separator and an ID that is not found both give 0.
    EXPECT_EQ(GetMenuStringA(m_file, 1, text, sizeof text, MF_BYPOSITION), 0) << "separator";
    EXPECT_EQ(GetMenuStringA(m_bar, 99, text, sizeof text, MF_BYCOMMAND), 0);
}

TEST_F(MenuTree, InsertByCommandGoesIntoTheMenuThatHoldsTheItem) {
    // Inserting by command finds item 12 inside m_recent and puts the new item before it, at
    // position 1.
    ASSERT_TRUE(InsertMenuA(m_bar, 12, MF_BYCOMMAND | MF_STRING, 13, "Davor"));
    EXPECT_EQ(GetMenuItemCount(m_recent), 3);
    EXPECT_EQ(GetMenuItemID(m_recent, 1), 13u);
    ASSERT_TRUE(InsertMenuA(m_file, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
    // Position 0xFFFFFFFF appends. m_file then reads separator, Neu, separator, Zuletzt, Ende, so
    // Ende sits at position 4.
    ASSERT_TRUE(InsertMenuA(m_file, 0xFFFFFFFF, MF_BYPOSITION | MF_STRING, 14, "Ende"));
    EXPECT_EQ(GetMenuItemCount(m_file), 5);
    EXPECT_EQ(GetMenuState(m_file, 0, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(GetMenuItemID(m_file, 4), 14u);
    // An unknown command fails with ERROR_MENU_ITEM_NOT_FOUND.
    EXPECT_FALSE(InsertMenuA(m_bar, 99, MF_BYCOMMAND, 15, "x"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MENU_ITEM_NOT_FOUND));
}

TEST_F(MenuTree, RemoveKeepsTheSubMenuDeleteDestroysIt) {
    // RemoveMenu detaches the popup but leaves it alive; its items can no longer be reached from
    // the bar.
    ASSERT_TRUE(RemoveMenu(m_file, 2, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(m_recent));
    EXPECT_EQ(GetMenuState(m_bar, 12, MF_BYCOMMAND), 0xFFFFFFFFu) << "no longer reachable";
    // Attached again, m_recent is destroyed with the bar in TearDown.
    ASSERT_TRUE(AppendMenuA(m_file, MF_POPUP, reinterpret_cast<UINT_PTR>(m_recent), "Zuletzt"));
    // DeleteMenu on a popup destroys its submenu, here m_edit.
    ASSERT_TRUE(DeleteMenu(m_bar, 1, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(m_edit));
    // By command, item 11 is found in m_recent, two levels down, which leaves one item there.
    ASSERT_TRUE(DeleteMenu(m_bar, 11, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(m_recent), 1);
}

TEST_F(MenuTree, ModifyReplacingAPopupDestroysIt) {
    // Replacing a popup item with a plain string destroys the old submenu.
    ASSERT_TRUE(ModifyMenuA(m_file, 2, MF_BYPOSITION | MF_STRING, 30, "Statt Untermenü"));
    EXPECT_FALSE(IsMenu(m_recent));
    EXPECT_EQ(GetMenuItemID(m_file, 2), 30u);
    // By command, the flags replace the item's state, so item 10 ends up checked.
    ASSERT_TRUE(ModifyMenuA(m_bar, 10, MF_BYCOMMAND | MF_STRING | MF_CHECKED, 10, "Neu!"));
    EXPECT_EQ(GetMenuState(m_file, 0, MF_BYPOSITION), static_cast<UINT>(MF_CHECKED));
}

TEST_F(MenuTree, DestroyTakesTheSubMenusAlong) {
    ASSERT_TRUE(DestroyMenu(m_bar));
    for (HMENU menu : {m_bar, m_file, m_recent, m_edit})
        EXPECT_FALSE(IsMenu(menu));
    // Queries on a destroyed submenu fail with -1.
    EXPECT_EQ(GetMenuItemCount(m_file), -1);
    EXPECT_FALSE(DestroyMenu(m_bar));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
    EXPECT_FALSE(AppendMenuA(m_file, MF_STRING, 1, "x"));
    const HMENU fresh = CreateMenu();
    // A new menu gets a different handle from the destroyed bar.
    EXPECT_NE(fresh, m_bar) << "a handle is never given out again";
    DestroyMenu(fresh);
    // Clearing m_bar keeps TearDown from destroying the bar a second time.
    m_bar = nullptr;
}

TEST_F(MenuTree, ItemInfoReadsAndWritesTheRequestedMembers) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    // Only the members named in fMask are read or written. dwTypeData is still null here, so cch
    // gets the text's length.
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
    ASSERT_TRUE(GetMenuItemInfoA(m_file, 2, TRUE, &info));
    EXPECT_EQ(info.fType, static_cast<UINT>(MFT_STRING));
    EXPECT_EQ(info.hSubMenu, m_recent);
    // "&Zuletzt" has 8 characters.
    EXPECT_EQ(info.cch, 8u) << "without a buffer: the text's length";

    char text[5];
    info.fMask = MIIM_STRING;
    info.dwTypeData = text;
    info.cch = sizeof text;
    ASSERT_TRUE(GetMenuItemInfoA(m_file, 2, TRUE, &info));
    // The 5-byte buffer takes 4 characters plus the NUL, and cch reports the 4 copied.
    EXPECT_STREQ(text, "&Zul");
    EXPECT_EQ(info.cch, 4u);

    info.fMask = MIIM_FTYPE | MIIM_ID;
    ASSERT_TRUE(GetMenuItemInfoA(m_file, 1, TRUE, &info));
    EXPECT_EQ(info.fType, static_cast<UINT>(MFT_SEPARATOR));
    EXPECT_EQ(info.wID, 0u);

    MENUITEMINFOA change{};
    change.cbSize = sizeof change;
    change.fMask = MIIM_STRING | MIIM_STATE | MIIM_DATA;
    change.dwTypeData = const_cast<LPSTR>("Alt");
    change.fState = MFS_CHECKED | MFS_GRAYED;
    change.dwItemData = 4711;
    // FALSE means by command; ID 11 is found inside m_recent, which is where the change takes
    // effect.
    ASSERT_TRUE(SetMenuItemInfoA(m_bar, 11, FALSE, &change));
    EXPECT_EQ(GetMenuState(m_recent, 0, MF_BYPOSITION), static_cast<UINT>(MF_CHECKED | MFS_GRAYED));
    info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA;
    ASSERT_TRUE(GetMenuItemInfoA(m_recent, 0, TRUE, &info));
    EXPECT_EQ(info.dwItemData, 4711u);

    // A cbSize that matches no known layout is refused with ERROR_INVALID_PARAMETER.
    info.cbSize = 8;
    EXPECT_FALSE(GetMenuItemInfoA(m_file, 0, TRUE, &info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(MenuTree, InsertMenuItemBuildsPopupsAndSeparators) {
    const HMENU sub = CreatePopupMenu();
    AppendMenuA(sub, MF_STRING, 40, "Vierzig");
    MENUITEMINFOA item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_SUBMENU | MIIM_STRING;
    item.hSubMenu = sub;
    item.dwTypeData = const_cast<LPSTR>("Extras");
    // MIIM_SUBMENU makes the new item a popup; at position 1 it lands between Datei and
    // Bearbeiten.
    ASSERT_TRUE(InsertMenuItemA(m_bar, 1, TRUE, &item));
    item.fMask = MIIM_FTYPE;
    item.fType = MFT_SEPARATOR;
    // By command (FALSE), ID 40 is found inside sub, so the separator goes before Vierzig in sub
    // and not in the bar.
    ASSERT_TRUE(InsertMenuItemA(m_bar, 40, FALSE, &item));
    EXPECT_EQ(GetMenuItemCount(m_bar), 3);
    EXPECT_EQ(GetSubMenu(m_bar, 1), sub);
    EXPECT_EQ(GetMenuState(sub, 0, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(GetMenuItemID(sub, 1), 40u);
}

} // namespace
