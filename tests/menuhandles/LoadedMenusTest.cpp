// LoadedMenusTest.cpp: menus built from menu resources, and the framework's CMenu.
#include "ModuleTestSupport.h"
#include "TestModuleIds.h"

#include <krd/platform/afx/CMenu.h>
#include <krd/platform/afx/ResourceChain.h>
#include <krd/platform/base.h>
#include <krd/platform/system/Modules.h>
#include <krd/platform/ui/Menus.h>

#include <gtest/gtest.h>

namespace {

// SetUp loads the test module before each test and TearDown frees it; the assertion in SetUp stops
// the test when loading fails.
class LoadedMenus : public ::testing::Test {
protected:
    void SetUp() override {
        m_module = LoadLibraryA(krd::test::TestModulePath().c_str());
        ASSERT_NE(m_module, nullptr);
    }
    void TearDown() override { FreeLibrary(m_module); }

    HINSTANCE m_module = nullptr;
};

// Reads the text of the item at a position into a 100-byte buffer, so at most 99 characters are
// returned.
std::string Text(HMENU menu, UINT position) {
    char text[100];
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

// The resource becomes two top-level items; the file submenu has four, where item 1 is grayed and
// item 2 is a separator with ID 0. State lookups by command find checked and disabled items, and a
// disabled item can also keep MF_MENUBREAK.
TEST_F(LoadedMenus, MenuResourceBecomesAMenuWithItsFlags) {
    const HMENU menu = LoadMenuA(m_module, "IDR_TEST_MENU");
    ASSERT_NE(menu, nullptr) << GetLastError();
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    EXPECT_EQ(Text(menu, 0), "&Datei");
    EXPECT_EQ(GetMenuState(menu, ID_HILFE, MF_BYCOMMAND), static_cast<UINT>(MF_HELP));

    const HMENU file = GetSubMenu(menu, 0);
    ASSERT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(Text(file, 1), "\xD6&ffnen...") << "texts in the system code page";
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(GetMenuItemID(file, 2), 0u);
    EXPECT_EQ(GetMenuState(menu, ID_ANSICHT_GROSS, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(menu, ID_ANSICHT_KLEIN, MF_BYCOMMAND),
              static_cast<UINT>(MF_DISABLED | MF_MENUBREAK));
    EXPECT_TRUE(DestroyMenu(menu));
}

TEST_F(LoadedMenus, MissingMenuResource) {
    EXPECT_EQ(LoadMenuA(m_module, "KEIN_MENU"), nullptr);
    // A missing name yields null, with ERROR_RESOURCE_NAME_NOT_FOUND as the last error.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST_F(LoadedMenus, CMenuOwnsWhatItHoldsAndFromHandleDoesNot) {
    HMENU handle = nullptr;
    {
        CMenu menu;
        // LoadMenu reads from the current resource handle, so the test points it at the module and
        // restores the previous handle right after.
        const HINSTANCE before = AfxGetResourceHandle();
        AfxSetResourceHandle(m_module);
        ASSERT_TRUE(menu.LoadMenu("IDR_TEST_MENU"));
        AfxSetResourceHandle(before);
        handle = menu.m_hMenu;
        // For a handle an object holds, FromHandle returns that object itself.
        EXPECT_EQ(CMenu::FromHandle(handle), &menu) << "the attached object";
        CMenu* file = menu.GetSubMenu(0);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->m_hMenu, GetSubMenu(handle, 0));
        // A submenu handle that no object holds gets a temporary object, and FromHandle returns
        // the same one on every call.
        EXPECT_EQ(file, CMenu::FromHandle(GetSubMenu(handle, 0))) << "one temporary per handle";
        CString text;
        // The return value 10 is the number of characters copied into the text.
        EXPECT_EQ(file->GetMenuString(1, text, MF_BYPOSITION), 10);
        EXPECT_EQ(text, "\xD6&ffnen...");
        // CheckMenuItem returns the item's previous state.
        EXPECT_EQ(file->CheckMenuItem(ID_DATEI_NEU, MF_CHECKED), static_cast<UINT>(MF_UNCHECKED));
    }
    // Leaving the block runs CMenu's destructor on the attached menu.
    EXPECT_FALSE(IsMenu(handle)) << "the destructor destroys the attached menu";

    const HMENU plain = CreateMenu();
    {
        CMenu menu;
        ASSERT_TRUE(menu.Attach(plain));
        // Attach refuses a second handle while one is held.
        EXPECT_FALSE(menu.Attach(plain)) << "already holds one";
        EXPECT_EQ(menu.Detach(), plain);
        // After Detach the handle is no longer mapped to this object, so its destructor leaves the
        // menu alive.
        EXPECT_NE(CMenu::FromHandle(plain), &menu);
    }
    EXPECT_TRUE(IsMenu(plain)) << "detached before the destructor";
    EXPECT_EQ(CMenu::FromHandle(nullptr), nullptr);
    DestroyMenu(plain);
}

} // namespace
