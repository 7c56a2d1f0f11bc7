// CContextMenuManager.cpp: the application's named context menus.
#include <krd/platform/afx/CFeaturePackManagers.h>

#include <krd/platform/afx/ResourceChain.h>
#include <krd/platform/system/Resources.h>

CContextMenuManager::~CContextMenuManager() {
    for (auto& [name, menu] : m_menus)
        ::DestroyMenu(menu);
}

BOOL CContextMenuManager::AddMenu(LPCSTR name, UINT resourceId) {
    if (name == nullptr || m_menus.count(name) != 0)
        return FALSE;
    LPCSTR resource = MAKEINTRESOURCEA(resourceId);
    const HMENU menu = ::LoadMenuA(AfxFindResourceHandle(resource, RT_MENU), resource);
    if (menu == nullptr)
        return FALSE;
    m_menus.emplace(name, menu);
    return TRUE;
}

HMENU CContextMenuManager::GetMenuByName(LPCSTR name) const {
    const auto found = m_menus.find(name != nullptr ? name : "");
    return found != m_menus.end() ? ::GetSubMenu(found->second, 0) : nullptr;
}
