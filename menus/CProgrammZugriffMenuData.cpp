// CProgrammZugriffMenuData.cpp: the list of commands allowed without a document window.
#include <krd/core/LibraryStartup.h>
#include <krd/menus/CProgrammZugriffMenuData.h>
#include <krd/platform/afx/AfxRes.h>
#include <krd/platform/afx/CFrameWnd.h>
#include <krd/platform/afx/CMenu.h>
#include <krd/resources/CResourceHandler.h>

namespace {

// Holds one menu caption; longer captions are cut.
constexpr int kTextBuffer = 500;
constexpr int kMaxDepth = 32; // a menu that holds itself must not loop

// Allowed by the file-menu default, together with the recent-file range below.
constexpr UINT kFileCommands[] = {ID_FILE_OPEN,  ID_FILE_NEW,           ID_FILE_PRINT_SETUP,
                                  ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_DIRECT,
                                  ID_APP_EXIT};
// Sixteen IDs, 0xE110 through 0xE11F inclusive, all allowed by the file-menu default.
constexpr UINT kFirstRecentFile = 0xE110;
constexpr UINT kLastRecentFile = 0xE11F;
constexpr UINT kHelpCommands[] = {ID_APP_ABOUT,    ID_HELP_INDEX, ID_HELP_FINDER, ID_HELP_USING,
                                  ID_CONTEXT_HELP, ID_HELP,       ID_DEFAULT_HELP};
constexpr UINT kViewCommands[] = {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR};

// Fills info with the item's type, ID and submenu, and tells whether its type is exactly
// MFT_SEPARATOR. A separator with other type flags added does not count.
bool IsExactlySeparator(HMENU menu, int position, MENUITEMINFOA& info) {
    info = MENUITEMINFOA{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
    return ::GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info) &&
           info.fType == MFT_SEPARATOR;
}

/// The first top-level item that opens a sub-menu with the caption (without "&", any case).
HMENU FindSubMenu(HMENU menu, const char* name) {
    // Only the top level is searched. "&Datei" matches "datei" because ampersands are removed and
    // case is ignored; a null name is compared as empty text.
    const int count = ::GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        const HMENU sub = ::GetSubMenu(menu, position);
        if (sub == nullptr)
            continue;
        char text[kTextBuffer] = {};
        ::GetMenuStringA(menu, static_cast<UINT>(position), text, kTextBuffer, MF_BYPOSITION);
        CString caption(text);
        caption.Remove('&');
        if (caption.CompareNoCase(name != nullptr ? name : "") == 0)
            return sub;
    }
    return nullptr;
}

// Calls apply, depth-first, with the command ID of every non-separator item in the menu and its
// submenus. Items with ID 0 are skipped, and submenus deeper than kMaxDepth are not entered.
void ForEachCommand(HMENU menu, int depth, const auto& apply) {
    if (menu == nullptr || depth > kMaxDepth)
        return;
    const int count = ::GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOA info;
        if (!IsExactlySeparator(menu, position, info) && info.cbSize != 0) {
            if (info.hSubMenu != nullptr)
                ForEachCommand(info.hSubMenu, depth + 1, apply);
            else if (info.fMask != 0 && ::GetMenuItemID(menu, position) != 0)
                apply(::GetMenuItemID(menu, position));
        }
    }
}

} // namespace

// Any copies are removed first, so the ID is listed exactly once however often it is enabled.
void CProgrammZugriffMenuData::Stammdaten_Items_Enable(UINT nID) {
    Stammdaten_Items_Disable(nID);
    m_IDs.Add(nID);
}

void CProgrammZugriffMenuData::Stammdaten_Items_Disable(UINT nID) {
    // Walks backwards so that RemoveAt does not shift an unvisited entry into the index just
    // checked.
    for (INT_PTR index = m_IDs.GetSize() - 1; index >= 0; --index) {
        if (m_IDs[index] == nID)
            m_IDs.RemoveAt(index);
    }
}

void CProgrammZugriffMenuData::Stammdaten_Items_EnableDisable(UINT nID, int bEnable) {
    if (bEnable)
        Stammdaten_Items_Enable(nID);
    else
        Stammdaten_Items_Disable(nID);
}

// A linear search: only IDs added through the Enable calls count as allowed.
bool CProgrammZugriffMenuData::IsAllowed(UINT nID) const {
    for (INT_PTR index = 0; index < m_IDs.GetSize(); ++index) {
        if (m_IDs[index] == nID)
            return true;
    }
    return false;
}

void CProgrammZugriffMenuData::Stammdaten_Items_EnableDisable_MenuKomplett(HMENU hMenu,
                                                                           int bEnable) {
    // Each command in the whole menu tree is added or removed in the same way.
    ForEachCommand(hMenu, 0, [&](UINT id) { Stammdaten_Items_EnableDisable(id, bEnable); });
}

void CProgrammZugriffMenuData::Stammdaten_Items_Enable_MenuKomplett(HINSTANCE hInst,
                                                                    const char* menuName) {
    // The menu is loaded only to read its IDs and is destroyed afterwards. A missing resource
    // changes nothing.
    const HMENU menu = ::LoadMenuA(hInst, menuName);
    if (menu == nullptr)
        return;
    Stammdaten_Items_EnableDisable_MenuKomplett(menu, TRUE);
    ::DestroyMenu(menu);
}

void CProgrammZugriffMenuData::Stammdaten_Items_EnableDisable_ToolbarKomplett(
    const CMFCToolBar& toolBar, int bEnable) {
    // Each button ID of the toolbar is treated like a menu command.
    for (int index = 0; index < toolBar.GetCount(); ++index) {
        const UINT id = toolBar.GetItemID(index);
        if (id != 0xFFFFFFFF)
            Stammdaten_Items_EnableDisable(id, bEnable);
    }
}

void CProgrammZugriffMenuData::Stammdaten_Items_Enable_ToolbarKomplett(HINSTANCE hInst,
                                                                       UINT nToolBarID) {
    // Kept alive for the whole function, so it exists while the toolbar is loaded. The local
    // toolbar serves only to read its button IDs and goes when the function returns.
    const CTempResourceHandler module(hInst);
    CMFCToolBar toolBar;
    if (toolBar.LoadToolBar(nToolBarID))
        Stammdaten_Items_EnableDisable_ToolbarKomplett(toolBar, TRUE);
}

void CProgrammZugriffMenuData::Stammdaten_Items_EnableDisable_SubMenu(HMENU hMenu,
                                                                      const char* subMenuName,
                                                                      int bEnable) {
    // A caption not found among the top-level items changes nothing.
    if (const HMENU sub = FindSubMenu(hMenu, subMenuName))
        Stammdaten_Items_EnableDisable_MenuKomplett(sub, bEnable);
}

void CProgrammZugriffMenuData::Stammdaten_Items_EnableDisable_SubMenu(HINSTANCE hInst,
                                                                      const char* menuName,
                                                                      const char* subMenuName,
                                                                      int bEnable) {
    const HMENU menu = ::LoadMenuA(hInst, menuName);
    if (menu == nullptr)
        return;
    Stammdaten_Items_EnableDisable_SubMenu(menu, subMenuName, bEnable);
    ::DestroyMenu(menu);
}

void CProgrammZugriffMenuData::Stammdaten_Items_Enable_SubMenu(HMENU hMenu,
                                                               const char* subMenuName) {
    Stammdaten_Items_EnableDisable_SubMenu(hMenu, subMenuName, TRUE);
}

void CProgrammZugriffMenuData::Stammdaten_Items_Enable_SubMenu(HINSTANCE hInst,
                                                               const char* menuName,
                                                               const char* subMenuName) {
    Stammdaten_Items_EnableDisable_SubMenu(hInst, menuName, subMenuName, TRUE);
}

void CProgrammZugriffMenuData::Stammdaten_Items_Disable_SubMenu(HMENU hMenu,
                                                                const char* subMenuName) {
    Stammdaten_Items_EnableDisable_SubMenu(hMenu, subMenuName, FALSE);
}

void CProgrammZugriffMenuData::Stammdaten_Items_Disable_SubMenu(HINSTANCE hInst,
                                                                const char* menuName,
                                                                const char* subMenuName) {
    Stammdaten_Items_EnableDisable_SubMenu(hInst, menuName, subMenuName, FALSE);
}

// Repeated calls leave the list unchanged, since Enable never adds duplicates.
void CProgrammZugriffMenuData::Stammdaten_Items_Enable_Default_FileMenu() {
    for (const UINT id : kFileCommands)
        Stammdaten_Items_Enable(id);
    for (UINT id = kFirstRecentFile; id <= kLastRecentFile; ++id)
        Stammdaten_Items_Enable(id);
}

void CProgrammZugriffMenuData::Stammdaten_Items_Enable_Default_HelpMenu() {
    for (const UINT id : kHelpCommands)
        Stammdaten_Items_Enable(id);
}

void CProgrammZugriffMenuData::Stammdaten_Items_Enable_Default_ViewMenu() {
    for (const UINT id : kViewCommands)
        Stammdaten_Items_Enable(id);
    // Everything in this library's IDR_APP_LOOK_SUBMENU menu is allowed too. When that resource
    // cannot be loaded, only the two view commands are added.
    Stammdaten_Items_Enable_MenuKomplett(hInstanceKRDDLL, "IDR_APP_LOOK_SUBMENU");
}

void CProgrammZugriffMenuData::Stammdaten_Items_Enable_Default_FileHelpViewMenu() {
    Stammdaten_Items_Enable_Default_FileMenu();
    Stammdaten_Items_Enable_Default_HelpMenu();
    Stammdaten_Items_Enable_Default_ViewMenu();
}

// Returns TRUE only when it has disabled the command's user interface itself. In every other case
// FALSE lets normal command routing go on.
int Sonderbehandlung_OnCmdMsg_ProgrammZugriffMenuData_H(CWnd* pFrame,
                                                        CProgrammZugriffMenuData* pData, UINT nID,
                                                        int nCode, void* pExtra,
                                                        AFX_CMDHANDLERINFO*) {
    // Only update requests with a CCmdUI in pExtra are handled here, so commands themselves are
    // never blocked.
    if (pData == nullptr || pFrame == nullptr || pExtra == nullptr ||
        static_cast<UINT>(nCode) != CN_UPDATE_COMMAND_UI)
        return FALSE;
    // When a frame has an active child frame of its own, such as a document window, the list does
    // not apply. A window that is not a frame is always checked against the list.
    if (pFrame->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        auto* frame = static_cast<CFrameWnd*>(pFrame);
        const CFrameWnd* active = frame->GetActiveFrame();
        if (active != nullptr && active != frame)
            return FALSE; // a document window is active: the list has no say
    }
    // Allowed IDs are left to their own update handlers.
    if (pData->IsAllowed(nID))
        return FALSE;
    // With only the file-menu defaults enabled, ID_HELP is not listed, so its item is disabled and
    // TRUE stops further routing.
    static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
    return TRUE;
}
