// Menus.h: menus as handles: creating, loading, filling, searching and changing menus and their
// items (no display).
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

#ifndef ERROR_MENU_ITEM_NOT_FOUND
#define ERROR_MENU_ITEM_NOT_FOUND 1456L
#endif

// Flags of AppendMenu, InsertMenu, ModifyMenu, CheckMenuItem, EnableMenuItem and the result of
// GetMenuState.
#define MF_INSERT 0x00000000L
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_USECHECKBITMAPS 0x00000200L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_UNHILITE 0x00000000L
#define MF_HILITE 0x00000080L
#define MF_DEFAULT 0x00001000L
#define MF_SYSMENU 0x00002000L
#define MF_HELP 0x00004000L
#define MF_RIGHTJUSTIFY 0x00004000L
#define MF_MOUSESELECT 0x00008000L

// Item types and states of MENUITEMINFOA.
#define MFT_STRING MF_STRING
#define MFT_BITMAP MF_BITMAP
#define MFT_MENUBARBREAK MF_MENUBARBREAK
#define MFT_MENUBREAK MF_MENUBREAK
#define MFT_OWNERDRAW MF_OWNERDRAW
#define MFT_RADIOCHECK 0x00000200L
#define MFT_SEPARATOR MF_SEPARATOR
#define MFT_RIGHTORDER 0x00002000L
#define MFT_RIGHTJUSTIFY MF_RIGHTJUSTIFY
#define MFS_GRAYED 0x00000003L
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED
#define MFS_HILITE MF_HILITE
#define MFS_ENABLED MF_ENABLED
#define MFS_UNCHECKED MF_UNCHECKED
#define MFS_UNHILITE MF_UNHILITE
#define MFS_DEFAULT MF_DEFAULT

// Members of MENUITEMINFOA that a call reads or writes.
#define MIIM_STATE 0x00000001
#define MIIM_ID 0x00000002
#define MIIM_SUBMENU 0x00000004
#define MIIM_CHECKMARKS 0x00000008
#define MIIM_TYPE 0x00000010
#define MIIM_DATA 0x00000020
#define MIIM_STRING 0x00000040
#define MIIM_BITMAP 0x00000080
#define MIIM_FTYPE 0x00000100

struct MENUITEMINFOA {
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    ULONG_PTR dwItemData;
    LPSTR dwTypeData;
    UINT cch;
    HBITMAP hbmpItem;
};
typedef MENUITEMINFOA* LPMENUITEMINFOA;
typedef const MENUITEMINFOA* LPCMENUITEMINFOA;

/// A new empty menu bar or popup menu; the caller destroys it (or the menu it is put into).
KRD_API HMENU CreateMenu();
KRD_API HMENU CreatePopupMenu();
/// Destroys the menu and every sub-menu of its items. FALSE with ERROR_INVALID_MENU_HANDLE for
/// a handle that is no menu (any more).
KRD_API BOOL DestroyMenu(HMENU menu);
KRD_API BOOL IsMenu(HMENU menu);

/// Adds an item: with MF_POPUP the new item opens the menu given as id (the item then belongs
/// to it), with MF_SEPARATOR it is a separator, else a command with the id and the text.
KRD_API BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
/// Inserts before the item given by position (MF_BYPOSITION; -1 or the count appends) or by
/// command (searched in sub-menus too, inserted into the menu that holds it).
KRD_API BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
KRD_API BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info);
/// Replaces an item's type, state, id and text (its old sub-menu is destroyed when replaced).
KRD_API BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
/// Takes an item out; RemoveMenu leaves its sub-menu alive, DeleteMenu destroys it.
KRD_API BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
KRD_API BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);

/// The number of items, -1 for an invalid handle.
KRD_API int GetMenuItemCount(HMENU menu);
/// The id of the item at the position: 0 for a separator, 0xFFFFFFFF for an item that opens a
/// sub-menu or a position without item.
KRD_API UINT GetMenuItemID(HMENU menu, int position);
KRD_API HMENU GetSubMenu(HMENU menu, int position);
/// The item's flags (MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_SEPARATOR, MF_POPUP, ...); for an
/// item that opens a sub-menu the high byte holds the sub-menu's item count. 0xFFFFFFFF when
/// there is no such item.
KRD_API UINT GetMenuState(HMENU menu, UINT id, UINT flags);
/// Copies the item's text (at most maxCount - 1 characters and a NUL) and returns the
/// characters copied; with a null buffer returns the text's length. 0 when there is no item.
KRD_API int GetMenuStringA(HMENU menu, UINT id, LPSTR text, int maxCount, UINT flags);
KRD_API BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info);
KRD_API BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info);
/// Set the check mark or the enabled state; return the previous state (MF_CHECKED or
/// MF_UNCHECKED; MF_ENABLED, MF_GRAYED or MF_DISABLED), 0xFFFFFFFF when there is no item.
KRD_API DWORD CheckMenuItem(HMENU menu, UINT id, UINT check);
KRD_API BOOL EnableMenuItem(HMENU menu, UINT id, UINT enable);

/// The menu resource of the module (null: the program), built as a new menu bar. Null with
/// the error of FindResourceA, or ERROR_INVALID_DATA for damaged resource data.
KRD_API HMENU LoadMenuA(HINSTANCE instance, LPCSTR menuName);

/// The menu bar of a window that is no child (null when it has none or for a child).
KRD_API HMENU GetMenu(HWND hWnd);
/// Gives the window a new menu bar (null: none); the old one is not destroyed. Fails with
/// ERROR_CHILD_WINDOW_MENU for a child window. The window destroys the menu bar it has when it is
/// destroyed.
KRD_API BOOL SetMenu(HWND hWnd, HMENU menu);
/// Shows the menu bar again after a change; the window's frame is repainted.
KRD_API BOOL DrawMenuBar(HWND hWnd);

#ifndef ERROR_CHILD_WINDOW_MENU
#define ERROR_CHILD_WINDOW_MENU 1436L
#endif
