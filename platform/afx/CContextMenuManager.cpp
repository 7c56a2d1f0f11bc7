// CContextMenuManager.cpp: the application's named context menus.
#include <krd/platform/afx/CFeaturePackManagers.h>

#include <krd/platform/afx/CFrameWnd.h>
#include <krd/platform/afx/CMenu.h>
#include <krd/platform/afx/ResourceChain.h>
#include <krd/platform/system/Resources.h>

// Each loaded menu is destroyed through the name map only. m_menusById holds the same handles.
CContextMenuManager::~CContextMenuManager() {
    for (auto& [name, menu] : m_menus)
        ::DestroyMenu(menu);
}

BOOL CContextMenuManager::AddMenu(LPCSTR name, UINT resourceId) {
    // A null name or a name already present is rejected before anything is loaded.
    if (name == nullptr || m_menus.count(name) != 0)
        return FALSE;
    LPCSTR resource = MAKEINTRESOURCEA(resourceId);
    const HMENU menu = ::LoadMenuA(AfxFindResourceHandle(resource, RT_MENU), resource);
    if (menu == nullptr)
        return FALSE;
    m_menus.emplace(name, menu);
    m_menusById.emplace(resourceId, menu);
    return TRUE;
}

HMENU CContextMenuManager::GetMenuByName(LPCSTR name) const {
    const auto found = m_menus.find(name != nullptr ? name : "");
    // Returns the first popup of the loaded menu, not the menu bar itself. An unknown or null name
    // gives null.
    return found != m_menus.end() ? ::GetSubMenu(found->second, 0) : nullptr;
}

// Command states are refreshed first. Items are auto-disabled only for a frame owner with
// m_bAutoMenuEnable. TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is
// dismissed.
UINT CContextMenuManager::TrackPopupMenu(HMENU menu, int x, int y, CWnd* owner, BOOL rightAlign) {
    if (owner == nullptr || !::IsMenu(menu))
        return 0;
    const BOOL autoDisable = owner->IsKindOf(RUNTIME_CLASS(CFrameWnd)) &&
                             static_cast<CFrameWnd*>(owner)->m_bAutoMenuEnable;
    AfxUpdateMenuCommands(CMenu::FromHandle(menu), owner, autoDisable, TRUE);
    const UINT flags = TPM_NONOTIFY | TPM_RETURNCMD | (rightAlign ? TPM_RIGHTALIGN : 0);
    return static_cast<UINT>(::TrackPopupMenu(menu, flags, x, y, 0, owner->GetSafeHwnd(), nullptr));
}

BOOL CContextMenuManager::ShowPopupMenu(UINT resourceId, int x, int y, CWnd* owner,
                                        BOOL rightAlign) {
    const auto found = m_menusById.find(resourceId);
    if (found == m_menusById.end() || owner == nullptr)
        return FALSE;
    const UINT chosen = TrackPopupMenu(::GetSubMenu(found->second, 0), x, y, owner, rightAlign);
    if (chosen == 0)
        return FALSE;
    // The command is posted, so it runs after this call returns.
    owner->PostMessage(WM_COMMAND, chosen, 0);
    return TRUE;
}
