// CommandAccessTest.cpp: the commands a program allows without a document window, and how the
// frame's command routing disables every other one.
#include <krd/krd.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies the allowed IDs in their stored order into a vector for comparison.
std::vector<UINT> Ids(const CProgrammZugriffMenuData& data) {
    const CArray<UINT, UINT>& ids = data.GetIDs();
    return std::vector<UINT>(ids.GetData(), ids.GetData() + ids.GetSize());
}

// Enabling an ID that is already listed moves it to the end, so 5, 6, 5 gives 6, 5.
// EnableDisable(id, FALSE) removes the ID, and TRUE appends it.
TEST(CommandAccess, EnableKeepsOneEntryAtTheEndAndDisableRemovesIt) {
    CProgrammZugriffMenuData data;
    data.Stammdaten_Items_Enable(5);
    data.Stammdaten_Items_Enable(6);
    data.Stammdaten_Items_Enable(5);
    EXPECT_EQ(Ids(data), (std::vector<UINT>{6, 5}));
    data.Stammdaten_Items_EnableDisable(6, FALSE);
    data.Stammdaten_Items_EnableDisable(7, TRUE);
    EXPECT_EQ(Ids(data), (std::vector<UINT>{5, 7}));
    data.Stammdaten_Items_Disable(42); // not there: nothing happens
    EXPECT_EQ(Ids(data), (std::vector<UINT>{5, 7}));
}

TEST(CommandAccess, WholeMenusAndSubMenusByCaption) {
    // &Datei (Neu 10, -, Zuletzt > (Eins 11)), &Bearbeiten (Kopieren 20)
    const HMENU bar = CreateMenu();
    const HMENU file = CreatePopupMenu();
    const HMENU recent = CreatePopupMenu();
    const HMENU edit = CreatePopupMenu();
    AppendMenuA(recent, MF_STRING, 11, "Eins");
    AppendMenuA(file, MF_STRING, 10, "&Neu");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "Zuletzt");
    AppendMenuA(edit, MF_STRING, 20, "&Kopieren");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&Datei");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Bearbeiten");

    CProgrammZugriffMenuData data;
    // The whole menu is walked depth first, and only command items are collected: 10, then 11 from
    // Zuletzt, then 20. Separators and popup entries add nothing.
    data.Stammdaten_Items_EnableDisable_MenuKomplett(bar, TRUE);
    EXPECT_EQ(Ids(data), (std::vector<UINT>{10, 11, 20}));
    // "DATEI" matches "&Datei", so the caption match ignores case and the "&" marker; it removes
    // the submenu's commands, 10 and 11.
    data.Stammdaten_Items_Disable_SubMenu(bar, "DATEI");
    EXPECT_EQ(Ids(data), (std::vector<UINT>{20}));
    // Enabling the submenu again appends 10 and 11 after 20.
    data.Stammdaten_Items_Enable_SubMenu(bar, "Datei");
    data.Stammdaten_Items_Disable_SubMenu(bar, "Fenster"); // no such menu
    EXPECT_EQ(Ids(data), (std::vector<UINT>{20, 10, 11}));
    DestroyMenu(bar);

    CProgrammZugriffMenuData fromResource;
    // With a null menu, the menu named by the resource string is loaded and walked.
    fromResource.Stammdaten_Items_Enable_MenuKomplett(nullptr, "IDR_ZUSATZ");
    EXPECT_EQ(Ids(fromResource), (std::vector<UINT>{300, 301, 302, 399}));
    // Disabling the submenu "Mehr" removes only 302, and a menu resource that does not exist adds
    // nothing.
    fromResource.Stammdaten_Items_Disable_SubMenu(nullptr, "IDR_ZUSATZ", "Mehr");
    fromResource.Stammdaten_Items_Enable_MenuKomplett(nullptr, "IDR_FEHLT");
    EXPECT_EQ(Ids(fromResource), (std::vector<UINT>{300, 301, 399}));
}

TEST(CommandAccess, DefaultFileHelpAndViewCommands) {
    CProgrammZugriffMenuData data;
    data.Stammdaten_Items_Enable_Default_FileHelpViewMenu();
    const std::vector<UINT> ids = Ids(data);
    // 7 file commands and 16 recent files, 7 help commands, 2 view commands and the 11 commands
    // of the library's look menu.
    EXPECT_EQ(ids.size(), 7u + 16u + 7u + 2u + 11u);
    EXPECT_EQ(ids.front(), static_cast<UINT>(ID_FILE_OPEN));
    for (const UINT id :
         {0xE110u, 0xE11Fu, 0xE140u, 0xE147u, 0xE800u, 0xE801u, 65500u, 65508u, 40015u})
        EXPECT_TRUE(data.IsAllowed(id)) << std::hex << id;
    // ID_FILE_SAVE is not among the default commands.
    EXPECT_FALSE(data.IsAllowed(ID_FILE_SAVE));
}

/// A command-UI request that notes what the routing did with it.
struct NotedCmdUI : CCmdUI {
    // Starts at -1 so a case can tell "Enable never called" apart from 0 (disabled) and 1
    // (enabled).
    int enabled = -1;
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
};

/// A frame whose active frame the test chooses: itself, or a document window.
class TestFrame : public CFrameWnd {
public:
    CFrameWnd* active = nullptr;
    // A null active pointer makes the frame its own active frame, the case with no document
    // window.
    CFrameWnd* GetActiveFrame() override { return active != nullptr ? active : this; }
};

// Only an update request for an unlisted command, with the frame itself active, returns TRUE and
// disables the command. A listed command, an active document frame, a plain CN_COMMAND or a
// missing list each return FALSE, and Enable is never called.
TEST(CommandAccess, UnlistedCommandsAreDisabledOnlyWithoutADocumentWindow) {
    CProgrammZugriffMenuData data;
    data.Stammdaten_Items_Enable(100);
    TestFrame frame, document;
    struct Case {
        const char* what;
        CFrameWnd* active;
        UINT id;
        int code;
        bool withData;
        int result;
        int enabled;
    } cases[] = {
        {"unlisted, no document", nullptr, 200, static_cast<int>(CN_UPDATE_COMMAND_UI), true, TRUE,
         0},
        {"listed, no document", nullptr, 100, static_cast<int>(CN_UPDATE_COMMAND_UI), true, FALSE,
         -1},
        {"unlisted, document active", &document, 200, static_cast<int>(CN_UPDATE_COMMAND_UI), true,
         FALSE, -1},
        {"a command, not its update", nullptr, 200, CN_COMMAND, true, FALSE, -1},
        {"no list", nullptr, 200, static_cast<int>(CN_UPDATE_COMMAND_UI), false, FALSE, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same frame serves every case, so its active frame is set anew each time.
        frame.active = c.active;
        NotedCmdUI state;
        state.m_nID = c.id;
        EXPECT_EQ(Sonderbehandlung_OnCmdMsg_ProgrammZugriffMenuData_H(
                      &frame, c.withData ? &data : nullptr, c.id, c.code, &state, nullptr),
                  c.result);
        EXPECT_EQ(state.enabled, c.enabled);
    }
}

} // namespace

namespace {

TEST(CommandAccess, ToolbarCommandsFromAToolbarOrItsResource) {
    CMFCToolBar toolBar;
    ASSERT_TRUE(toolBar.LoadToolBar(5200));
    CProgrammZugriffMenuData data;
    // TRUE adds the command IDs of the loaded toolbar's buttons, and FALSE removes all of them
    // again.
    data.Stammdaten_Items_EnableDisable_ToolbarKomplett(toolBar, TRUE);
    EXPECT_EQ(Ids(data), (std::vector<UINT>{5201, 5202, 5203}));
    data.Stammdaten_Items_EnableDisable_ToolbarKomplett(toolBar, FALSE);
    EXPECT_TRUE(Ids(data).empty());

    // With a null toolbar, the toolbar is loaded from the resource ID and its commands are added.
    data.Stammdaten_Items_Enable_ToolbarKomplett(nullptr, 5100);
    EXPECT_EQ(Ids(data), (std::vector<UINT>{5101, 5102}));
    data.Stammdaten_Items_Enable_ToolbarKomplett(nullptr, 5300); // its images are missing
    data.Stammdaten_Items_Enable_ToolbarKomplett(nullptr, 4711); // no such toolbar
    EXPECT_EQ(Ids(data), (std::vector<UINT>{5101, 5102}));
}

TEST(CommandAccess, ImageIndexOfAToolbarButton) {
    CMFCToolBar toolBar;
    ASSERT_TRUE(toolBar.LoadToolBar(5000));
    // The index is the image position of the button with that command; an unknown command or a
    // null toolbar gives -1.
    EXPECT_EQ(GetImageIndex(&toolBar, 5003), 2);
    EXPECT_EQ(GetImageIndex(&toolBar, 4711), -1);
    EXPECT_EQ(GetImageIndex(nullptr, 5003), -1);
}

} // namespace
