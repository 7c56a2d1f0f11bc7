// CMenu.h: the framework's menu object around a menu handle.
#pragma once

#include <krd/platform/base/CObject.h>
#include <krd/platform/base/CString.h>
#include <krd/platform/ui/Menus.h>
#include <krd/platform/ui/PopupMenus.h>

class CWnd;

/// Owns the menu it holds: the destructor destroys an attached menu. FromHandle gives an
/// object for any handle without taking it over.
class KRD_API CMenu : public CObject {
    DECLARE_DYNAMIC(CMenu)
public:
    CMenu() = default;
    ~CMenu() override;

    HMENU m_hMenu = nullptr;

    /// The object attached to the handle, or a temporary object of the calling thread that
    /// only refers to it (it never destroys the menu) and lives until the thread's next idle
    /// time. Null for a null handle.
    static CMenu* FromHandle(HMENU menu);
    /// Deletes the calling thread's temporary objects (the thread's idle processing does).
    static void DeleteTempMap();

    BOOL Attach(HMENU menu);
    HMENU Detach();
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return GetSafeHmenu(); }

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    /// Loads the menu resource from the module the framework's resource chain finds first.
    BOOL LoadMenu(LPCSTR resourceName);
    BOOL LoadMenu(UINT resourceId);
    BOOL DestroyMenu();

    BOOL AppendMenu(UINT flags, UINT_PTR idNewItem = 0, LPCSTR newItem = nullptr);
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR idNewItem = 0, LPCSTR newItem = nullptr);
    BOOL InsertMenuItem(UINT item, LPMENUITEMINFOA info, BOOL byPosition = FALSE);
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR idNewItem = 0, LPCSTR newItem = nullptr);
    BOOL RemoveMenu(UINT position, UINT flags);
    BOOL DeleteMenu(UINT position, UINT flags);

    UINT GetMenuItemCount() const;
    UINT GetMenuItemID(int position) const;
    UINT GetMenuState(UINT id, UINT flags) const;
    int GetMenuString(UINT id, LPSTR text, int maxCount, UINT flags) const;
    int GetMenuString(UINT id, CString& text, UINT flags) const;
    BOOL GetMenuItemInfo(UINT item, LPMENUITEMINFOA info, BOOL byPosition = FALSE);
    BOOL SetMenuItemInfo(UINT item, LPMENUITEMINFOA info, BOOL byPosition = FALSE);
    /// The sub-menu at the position as an object (FromHandle), or null.
    CMenu* GetSubMenu(int position) const;
    UINT CheckMenuItem(UINT id, UINT check);
    UINT EnableMenuItem(UINT id, UINT enable);

    /// Shows the menu as a popup at the screen point for the owner (TrackPopupMenu's rules).
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);
    BOOL TrackPopupMenuEx(UINT flags, int x, int y, CWnd* owner, LPTPMPARAMS params);
};
