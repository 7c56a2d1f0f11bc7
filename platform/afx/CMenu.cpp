// CMenu.cpp: the framework's menu object around a menu handle.
#include <krd/platform/afx/CMenu.h>

#include <krd/platform/afx/CWnd.h>
#include <krd/platform/afx/ResourceChain.h>
#include <krd/platform/system/Resources.h>

#include <krd/platform/base/detail/ThreadSafety.h>

#include <map>
#include <memory>

namespace {

/// The objects attached to menu handles, for FromHandle.
class AttachedMenus {
public:
    // Allocated once and never deleted, so the map stays usable even from destructors run at
    // program exit.
    static AttachedMenus& Instance() {
        static AttachedMenus* menus = new AttachedMenus;
        return *menus;
    }
    void Set(HMENU menu, CMenu* object) {
        krd::MutexLock lock(m_mutex);
        // Overwrites any object recorded earlier for the same handle.
        m_objects[menu] = object;
    }
    void Clear(HMENU menu, CMenu* object) {
        // Removes the entry only while it still names this object, so detaching one object does
        // not drop another object that attached the same handle later.
        krd::MutexLock lock(m_mutex);
        const auto found = m_objects.find(menu);
        if (found != m_objects.end() && found->second == object)
            m_objects.erase(found);
    }
    CMenu* Get(HMENU menu) {
        krd::MutexLock lock(m_mutex);
        const auto found = m_objects.find(menu);
        return found == m_objects.end() ? nullptr : found->second;
    }

private:
    krd::Mutex m_mutex;
    std::map<HMENU, CMenu*> m_objects KRD_GUARDED_BY(m_mutex);
};

/// A temporary object refers to a menu without owning it: it never destroys the menu.
class TemporaryMenu : public CMenu {
public:
    // Clearing the handle first makes the base destructor's DestroyMenu return FALSE, so the
    // borrowed menu survives.
    ~TemporaryMenu() override { m_hMenu = nullptr; }
};

/// One temporary object per handle and thread, until the thread's next idle time.
thread_local std::map<HMENU, std::unique_ptr<TemporaryMenu>> tTemporaries;

} // namespace

IMPLEMENT_DYNAMIC(CMenu, CObject)

CMenu::~CMenu() {
    DestroyMenu();
}

// An attached object is preferred. Otherwise one temporary per handle on this thread is reused,
// and its pointer stays valid until DeleteTempMap runs on that thread.
CMenu* CMenu::FromHandle(HMENU menu) {
    if (menu == nullptr)
        return nullptr;
    if (CMenu* attached = AttachedMenus::Instance().Get(menu))
        return attached;
    auto& temporary = tTemporaries[menu];
    if (!temporary)
        temporary = std::make_unique<TemporaryMenu>();
    // Restores the handle in case the temporary was detached since it was made.
    temporary->m_hMenu = menu;
    return temporary.get();
}

void CMenu::DeleteTempMap() {
    // Destroys only the temporary objects; their menus stay alive.
    tTemporaries.clear();
}

BOOL CMenu::Attach(HMENU menu) {
    // Refuses a null handle and an object that already holds a menu.
    if (menu == nullptr || m_hMenu != nullptr)
        return FALSE;
    m_hMenu = menu;
    AttachedMenus::Instance().Set(menu, this);
    return TRUE;
}

HMENU CMenu::Detach() {
    const HMENU menu = m_hMenu;
    if (menu != nullptr)
        AttachedMenus::Instance().Clear(menu, this);
    m_hMenu = nullptr;
    return menu;
}

BOOL CMenu::CreateMenu() {
    return Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu() {
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::LoadMenu(LPCSTR resourceName) {
    // The module that holds the menu is found through the resource chain.
    const HINSTANCE module = AfxFindResourceHandle(resourceName, RT_MENU);
    return Attach(::LoadMenuA(module, resourceName));
}

BOOL CMenu::LoadMenu(UINT resourceId) {
    return LoadMenu(MAKEINTRESOURCEA(resourceId));
}

BOOL CMenu::DestroyMenu() {
    if (m_hMenu == nullptr)
        return FALSE;
    // Detach removes the map entry before the handle is destroyed, so FromHandle cannot return an
    // object whose menu is gone.
    return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
    return ::AppendMenuA(m_hMenu, flags, idNewItem, newItem);
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
    return ::InsertMenuA(m_hMenu, position, flags, idNewItem, newItem);
}

BOOL CMenu::InsertMenuItem(UINT item, LPMENUITEMINFOA info, BOOL byPosition) {
    return ::InsertMenuItemA(m_hMenu, item, byPosition, info);
}

BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
    return ::ModifyMenuA(m_hMenu, position, flags, idNewItem, newItem);
}

BOOL CMenu::RemoveMenu(UINT position, UINT flags) {
    return ::RemoveMenu(m_hMenu, position, flags);
}

BOOL CMenu::DeleteMenu(UINT position, UINT flags) {
    return ::DeleteMenu(m_hMenu, position, flags);
}

UINT CMenu::GetMenuItemCount() const {
    return static_cast<UINT>(::GetMenuItemCount(m_hMenu));
}

UINT CMenu::GetMenuItemID(int position) const {
    return ::GetMenuItemID(m_hMenu, position);
}

UINT CMenu::GetMenuState(UINT id, UINT flags) const {
    return ::GetMenuState(m_hMenu, id, flags);
}

int CMenu::GetMenuString(UINT id, LPSTR text, int maxCount, UINT flags) const {
    return ::GetMenuStringA(m_hMenu, id, text, maxCount, flags);
}

int CMenu::GetMenuString(UINT id, CString& text, UINT flags) const {
    // The first call measures the string. The buffer then gets room for that many characters plus
    // the terminator, so "Open" gives 4 and a buffer of 5.
    const int length = ::GetMenuStringA(m_hMenu, id, nullptr, 0, flags);
    ::GetMenuStringA(m_hMenu, id, text.GetBuffer(length), length + 1, flags);
    text.ReleaseBuffer();
    return text.GetLength();
}

BOOL CMenu::GetMenuItemInfo(UINT item, LPMENUITEMINFOA info, BOOL byPosition) {
    return ::GetMenuItemInfoA(m_hMenu, item, byPosition, info);
}

BOOL CMenu::SetMenuItemInfo(UINT item, LPMENUITEMINFOA info, BOOL byPosition) {
    return ::SetMenuItemInfoA(m_hMenu, item, byPosition, info);
}

// An attached object if there is one, otherwise a temporary; null when no submenu is at the
// position.
CMenu* CMenu::GetSubMenu(int position) const {
    return FromHandle(::GetSubMenu(m_hMenu, position));
}

UINT CMenu::CheckMenuItem(UINT id, UINT check) {
    return ::CheckMenuItem(m_hMenu, id, check);
}

UINT CMenu::EnableMenuItem(UINT id, UINT enable) {
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, id, enable));
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
    // A null owner passes a null window to the system call.
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0,
                            owner != nullptr ? owner->GetSafeHwnd() : nullptr, rect);
}

BOOL CMenu::TrackPopupMenuEx(UINT flags, int x, int y, CWnd* owner, LPTPMPARAMS params) {
    return ::TrackPopupMenuEx(m_hMenu, flags, x, y,
                              owner != nullptr ? owner->GetSafeHwnd() : nullptr, params);
}
