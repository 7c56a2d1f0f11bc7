// MenuMergingTest.cpp: the library's menus merged into a program's menu by caption, copies of
// menus, duplicate checks and superfluous separators.
#include <krd/krd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// The items of a menu as text: captions, "-" for separators, "<caption>>" for sub-menus.
std::vector<std::string> Items(HMENU menu) {
    // Each item is read by position. Captions longer than 99 characters are cut off by the buffer.
    std::vector<std::string> items;
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        char text[100] = {};
        GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
        const UINT state = GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
        // The popup flag is tested first, because for a sub-menu the high byte of the state holds
        // its item count, and that count can set the separator bit.
        if ((state & MF_POPUP) != 0)
            items.push_back(std::string(text) + ">");
        else if ((state & MF_SEPARATOR) != 0)
            items.push_back("-");
        else
            items.push_back(text);
    }
    return items;
}

/// &Datei (Neu 10, Offen 11), &Ansicht (Lineal 20), Ansicht (Gitter 21): a program's menu bar
/// with two menus of the same caption.
struct ProgramMenu {
    ProgramMenu() {
        // The bar owns the three popups once they are appended, and the "Ansicht" menus differ
        // only by the ampersand.
        bar = CreateMenu();
        file = CreatePopupMenu();
        view = CreatePopupMenu();
        view2 = CreatePopupMenu();
        AppendMenuA(file, MF_STRING, 10, "&Neu");
        AppendMenuA(file, MF_STRING, 11, "&Offen");
        AppendMenuA(view, MF_STRING, 20, "&Lineal");
        AppendMenuA(view2, MF_STRING, 21, "Gitter");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&Datei");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&Ansicht");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view2), "Ansicht");
    }
    // DestroyMenu on the bar also destroys its sub-menus, including any merged into them.
    ~ProgramMenu() { DestroyMenu(bar); }
    HMENU bar, file, view, view2;
};

using Merge = int (*)(HMENU, CString, CString, HINSTANCE, int);

TEST(MenuMerging, SubMenusAndSeparatorsGoIntoTheMenuOfTheCaption) {
    struct Case {
        const char* what;
        Merge merge;
        const char* name;
        const char* resource;
        int result;
        std::vector<std::string> view; // the last menu "Ansicht" afterwards
        std::vector<std::string> file;
    } cases[] = {
        {"appended",
         AppendNewCommonMenu,
         "Ansicht",
         "IDR_ZUSATZ",
         1,
         {"Gitter", "-", "Zusatz>", "-", "Mehr>"},
         {"&Neu", "&Offen"}},
        {"inserted first",
         InsertFirstNewCommonMenu,
         "Ansicht",
         "IDR_ZUSATZ",
         1,
         {"Zusatz>", "-", "Mehr>", "-", "Gitter"},
         {"&Neu", "&Offen"}},
        {"caption in any case",
         AppendNewCommonMenu,
         "ansicht",
         "IDR_ZUSATZ",
         1,
         {"Gitter", "-", "Zusatz>", "-", "Mehr>"},
         {"&Neu", "&Offen"}},
        {"commands already there",
         AppendNewCommonMenu,
         "Datei",
         "IDR_DOPPELT",
         1,
         {"Gitter"},
         {"&Neu", "&Offen", "-"}},
        {"no such caption",
         AppendNewCommonMenu,
         "Extras",
         "IDR_ZUSATZ",
         0,
         {"Gitter"},
         {"&Neu", "&Offen"}},
        {"empty name", AppendNewCommonMenu, "", "IDR_ZUSATZ", 0, {"Gitter"}, {"&Neu", "&Offen"}},
        {"no such resource",
         AppendNewCommonMenu,
         "Ansicht",
         "IDR_FEHLT",
         0,
         {"Gitter"},
         {"&Neu", "&Offen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs on a fresh menu bar, once with copies (1) and once without (0), and must
        // give the same items both ways.
        for (const int copy : {0, 1}) {
            ProgramMenu program;
            EXPECT_EQ(c.merge(program.bar, c.name, c.resource, nullptr, copy), c.result);
            EXPECT_EQ(Items(program.view2), c.view);
            EXPECT_EQ(Items(program.file), c.file);
        }
    }
}

TEST(MenuMerging, EveryMenuOfTheCaptionIsMergedButNoCommandTwice) {
    // The menus are merged from the last to the first: the last "Ansicht" gets the sub-menus,
    // the first only the separators, since the menu bar has the commands by then.
    for (const int copy : {0, 1}) {
        ProgramMenu program;
        // The result is 1 even though two menus carry the caption.
        EXPECT_EQ(AppendNewCommonMenu(program.bar, "Ansicht", "IDR_ZUSATZ", nullptr, copy), 1);
        EXPECT_EQ(Items(program.view2),
                  (std::vector<std::string>{"Gitter", "-", "Zusatz>", "-", "Mehr>"}));
        EXPECT_EQ(Items(program.view), (std::vector<std::string>{"&Lineal", "-", "-"}));
    }
}

TEST(MenuMerging, CopiedMenusAreDeepCopiesAndTheOriginalsAreTheLoadedOnes) {
    ProgramMenu copied, taken;
    ASSERT_EQ(AppendNewCommonMenu(copied.bar, "Ansicht", "IDR_ZUSATZ", nullptr, TRUE), 1);
    ASSERT_EQ(AppendNewCommonMenu(taken.bar, "Ansicht", "IDR_ZUSATZ", nullptr, FALSE), 1);
    // "Mehr" > "Tiefer" > "Ganz unten" 302, in both.
    for (const HMENU view : {copied.view2, taken.view2}) {
        // "Mehr" sits at position 4, after "Gitter", a separator, "Zusatz" and a separator. Its
        // first item is "Tiefer", whose first command is 302.
        const HMENU more = GetSubMenu(view, 4);
        ASSERT_NE(more, nullptr);
        const HMENU deeper = GetSubMenu(more, 0);
        ASSERT_NE(deeper, nullptr);
        EXPECT_EQ(GetMenuItemID(deeper, 0), 302u);
    }
    // A copy is a menu of its own: changing it leaves a second merge's menus alone.
    ProgramMenu other;
    AppendNewCommonMenu(other.bar, "Ansicht", "IDR_ZUSATZ", nullptr, TRUE);
    // Position 2 is "Zusatz". Command 300 is removed from the copied menu only, and the other
    // merge's "Zusatz" still starts with 300.
    DeleteMenu(GetSubMenu(copied.view2, 2), 300, MF_BYCOMMAND);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(other.view2, 2), 0), 300u);
}

TEST(MenuMerging, DuplicateChecksSearchSubMenus) {
    ProgramMenu program;
    const HMENU recent = CreatePopupMenu();
    AppendMenuA(recent, MF_STRING, 12, "Zuletzt");
    // "Zuletzt" is nested in "&Datei", which makes id 12 two levels below the bar.
    AppendMenuA(program.file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "Zuletzt");
    struct Case {
        UINT id;
        T_CheckMenuItemResult result;
    } byId[] = {{10, CheckMenuItem_DoppeltesVorkommen},
                {12, CheckMenuItem_DoppeltesVorkommen}, // two levels down
                {99, CheckMenuItem_KeinDoppeltesVorkommen},
                {0, CheckMenuItem_KeinDoppeltesVorkommen}}; // separators never count
    // The separator is added before the checks run, so the id-0 row tests a menu that really
    // contains a separator.
    AppendMenuA(program.file, MF_SEPARATOR, 0, nullptr);
    for (const Case& c : byId)
        EXPECT_EQ(CheckeMenuItemsAufDoppelteVorkommen(c.id, program.bar), c.result) << c.id;
    // A null menu bar never reports a duplicate.
    EXPECT_EQ(CheckeMenuItemsAufDoppelteVorkommen(10u, nullptr),
              CheckMenuItem_KeinDoppeltesVorkommen);

    const HMENU items = CreatePopupMenu();
    const HMENU nested = CreatePopupMenu();
    AppendMenuA(items, MF_STRING, 98, "Neu hier");
    AppendMenuA(nested, MF_STRING, 12, "auch zuletzt");
    // A menu holding only id 98 has no duplicate. After the nested menu with id 12 is appended,
    // the check finds it, so the items' sub-menus are searched as well.
    EXPECT_EQ(CheckeMenuItemsAufDoppelteVorkommen(items, program.bar),
              CheckMenuItem_KeinDoppeltesVorkommen);
    AppendMenuA(items, MF_POPUP, reinterpret_cast<UINT_PTR>(nested), "tiefer");
    EXPECT_EQ(CheckeMenuItemsAufDoppelteVorkommen(items, program.bar),
              CheckMenuItem_DoppeltesVorkommen);
    EXPECT_EQ(CheckeMenuItemsAufDoppelteVorkommen(nullptr, program.bar),
              CheckMenuItem_KeinDoppeltesVorkommen);
    EXPECT_EQ(CheckeMenuItemsAufDoppelteVorkommen(items, nullptr),
              CheckMenuItem_KeinDoppeltesVorkommen);
    // Destroying items also destroys nested. recent belongs to program.bar through program.file.
    DestroyMenu(items);
}

TEST(MenuMerging, SeparatorStatesAndSuperfluousSeparators) {
    // 0xFFFFFFFF is what GetMenuState returns for a missing item.
    EXPECT_EQ(IsMenuSeparator(0xFFFFFFFF), 0) << "no such item";
    // A state with the popup bit set never counts as a separator, even if the separator bit is
    // also set.
    EXPECT_EQ(IsMenuSeparator(MF_POPUP | MF_SEPARATOR), 0);
    EXPECT_NE(IsMenuSeparator(MF_SEPARATOR), 0);
    EXPECT_EQ(IsMenuSeparator(MF_GRAYED), 0);

    struct Case {
        std::vector<std::string> before;
        std::vector<std::string> after;
    } cases[] = {
        {{"-", "A", "-", "-", "B", "-"}, {"A", "-", "B"}},
        {{"-", "-", "-"}, {}},
        {{"A", "-", "-", "-", "B"}, {"A", "-", "B"}},
        {{"A", "B"}, {"A", "B"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        CMenu menu;
        menu.CreatePopupMenu();
        // Ids start at 1, so no string item shares id 0 with the separators.
        UINT id = 1;
        for (const std::string& item : c.before) {
            if (item == "-")
                menu.AppendMenu(MF_SEPARATOR);
            else
                menu.AppendMenu(MF_STRING, id++, item.c_str());
        }
        EntferneUnnoetigeSeparatoren(&menu);
        EXPECT_EQ(Items(menu), c.after);
    }
}

TEST(MenuTexts, ItemTakenOverFromAnotherMenuOrNamedByItsId) {
    ProgramMenu program;
    CMenu source;
    source.Attach(program.bar);
    CMenu menu;
    menu.CreatePopupMenu();
    // Id 21 is found inside a sub-menu of the bar and its caption is taken over. Id 4711 is in no
    // menu, yet it is still added under that id with a caption built from the id.
    AddMenupointFromOther(menu, source, 21);
    AddMenupointFromOther(menu, source, 4711);
    // Detach so that the CMenu destructor leaves the bar alone, since ProgramMenu destroys it.
    source.Detach();
    EXPECT_EQ(Items(menu), (std::vector<std::string>{"Gitter", "Men\xFC ID 4711"}));
    EXPECT_EQ(menu.GetMenuItemID(1), 4711u);

    CStringArray help, extra;
    GetMenunamen_Hilfe(help);
    GetMenunamen_Extra(extra);
    ASSERT_EQ(help.GetSize(), 2);
    EXPECT_STREQ(help[0], "?");
    EXPECT_STREQ(help[1], "Hilfe");
    ASSERT_EQ(extra.GetSize(), 1);
    EXPECT_STREQ(extra[0], "Extras");
}

} // namespace
