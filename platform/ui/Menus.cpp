// Menus.cpp: menus as handles: creating, filling, searching and changing menus and their items.
#include <krd/platform/ui/Menus.h>

#include <krd/platform/base/LastError.h>

#include "MenuStore.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

using krd::MenuItem;
using krd::MenuStore;

// The state bits an item keeps from MF_* flags. MF_POPUP is kept as subMenu instead, and only
// GetMenuState adds it back.
constexpr UINT kStateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;
// The type bits an item keeps. A plain text item has none of them, which is what IsTextItem tests.
constexpr UINT kTypeFlags =
    MF_SEPARATOR | MF_MENUBREAK | MF_MENUBARBREAK | MF_OWNERDRAW | MF_BITMAP | MF_HELP;
// EnableMenuItem replaces both of these bits together. A plain enabled item has neither.
constexpr UINT kEnableFlags = MF_GRAYED | MF_DISABLED;

// Sets the thread's last error and returns FALSE, so each failing path is a single return.
BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

/// The item that AppendMenuA, InsertMenuA and ModifyMenuA describe with their flags.
MenuItem ItemFromFlags(UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
    // For a popup, idNewItem carries the sub-menu handle and also fills id. For any other item it
    // is the command id. newItem is read as a bitmap handle, as owner-draw data or as text,
    // depending on the type flags.
    MenuItem item;
    item.state = flags & kStateFlags;
    item.type = flags & kTypeFlags;
    if ((flags & MF_POPUP) != 0) {
        item.subMenu = reinterpret_cast<HMENU>(idNewItem);
        item.id = static_cast<UINT>(idNewItem); // as Windows does: the handle's low part
    } else {
        item.id = static_cast<UINT>(idNewItem);
    }
    // A separator keeps no text, bitmap or data, whatever newItem points to.
    if ((flags & MF_SEPARATOR) != 0)
        return item;
    if ((flags & MF_BITMAP) != 0)
        item.bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(newItem));
    else if ((flags & MF_OWNERDRAW) != 0)
        item.data = reinterpret_cast<ULONG_PTR>(newItem);
    else if (newItem != nullptr)
        item.text = newItem;
    return item;
}

// Items without a sub-menu always pass. A popup must name a menu still in the store, so a bad
// handle fails the insert or modify before anything changes.
bool ValidPopup(MenuStore& store, const MenuItem& item) KRD_REQUIRES(store.Lock()) {
    return item.subMenu == nullptr || store.Find(item.subMenu) != nullptr;
}

/// Inserts before the item given by position or command; a position beyond the end appends.
BOOL InsertItem(HMENU menu, UINT position, UINT flags, MenuItem item) {
    MenuStore& store = MenuStore::Instance();
    krd::MutexLock lock(store.Lock());
    krd::Menu* target = store.Find(menu);
    if (target == nullptr)
        return Fail(ERROR_INVALID_MENU_HANDLE);
    if (!ValidPopup(store, item))
        return Fail(ERROR_INVALID_MENU_HANDLE);
    // By position the index is clamped. With 3 items, AppendMenuA's 0xFFFFFFFF gives at = 3, which
    // appends, and a position equal to the size appends too.
    if ((flags & MF_BYPOSITION) != 0) {
        const size_t at = std::min<size_t>(position, target->items.size());
        target->items.insert(target->items.begin() + static_cast<std::ptrdiff_t>(at),
                             std::move(item));
        return TRUE;
    }
    // By command, the found item may sit in a sub-menu. The new item then goes into that sub-menu
    // just before the match, not into the menu passed in.
    const auto place = store.Locate(menu, position, flags);
    if (!place)
        return Fail(ERROR_MENU_ITEM_NOT_FOUND);
    auto& items = place->menu->items;
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(place->position), std::move(item));
    return TRUE;
}

// Shared by RemoveMenu and DeleteMenu. Only the second destroys the popup's sub-menu, so a removed
// sub-menu stays alive for the caller.
BOOL TakeOut(HMENU menu, UINT position, UINT flags, bool destroySubMenu) {
    MenuStore& store = MenuStore::Instance();
    krd::MutexLock lock(store.Lock());
    if (store.Find(menu) == nullptr)
        return Fail(ERROR_INVALID_MENU_HANDLE);
    const auto place = store.Locate(menu, position, flags);
    if (!place)
        return Fail(ERROR_MENU_ITEM_NOT_FOUND);
    // Read before erase, since Item() refers into the vector that erase shifts.
    const HMENU subMenu = place->Item().subMenu;
    place->menu->items.erase(place->menu->items.begin() +
                             static_cast<std::ptrdiff_t>(place->position));
    // Runs after the item is gone, and Destroy also takes the sub-menu's own sub-menus with it.
    if (destroySubMenu && subMenu != nullptr)
        store.Destroy(subMenu);
    return TRUE;
}

/// Copies text the way the menu functions do: the length alone for no buffer, else at most
/// size - 1 characters and a NUL; returns the characters copied (or the length).
int CopyText(const std::string& text, LPSTR out, int size) {
    // No buffer, or a size of 0 or less, only measures: "Open" gives 4.
    if (out == nullptr || size <= 0)
        return static_cast<int>(text.size());
    // size - 1 leaves room for the NUL. With size 3, "Open" copies "Op", writes the NUL at out[2]
    // and returns 2.
    const size_t count = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(out, text.data(), count);
    out[count] = '\0';
    return static_cast<int>(count);
}

// Separators, bitmap items and owner-draw items report no text.
bool IsTextItem(const MenuItem& item) {
    return (item.type & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW)) == 0;
}

// The structure must reach at least to hbmpItem, so the shorter form without that member is
// accepted. hbmpItem itself is used only when cbSize covers the whole structure.
bool ValidInfo(LPCMENUITEMINFOA info) {
    return info != nullptr && info->cbSize >= offsetof(MENUITEMINFOA, hbmpItem);
}

void ApplyInfo(MenuItem& item, const MENUITEMINFOA& info) {
    const bool hasBitmapMember = info.cbSize >= sizeof(MENUITEMINFOA);
    // The type is applied first, so the MIIM_TYPE branch below tests the new type, not the old
    // one.
    if ((info.fMask & (MIIM_FTYPE | MIIM_TYPE)) != 0)
        item.type = info.fType;
    // With MIIM_TYPE, dwTypeData holds a bitmap handle for MFT_BITMAP and text for a text type.
    // For separators and owner-draw items it is not stored.
    if ((info.fMask & MIIM_TYPE) != 0) {
        if ((info.fType & MFT_BITMAP) != 0)
            item.bitmap = reinterpret_cast<HBITMAP>(info.dwTypeData);
        else if (IsTextItem(item))
            item.text = info.dwTypeData != nullptr ? info.dwTypeData : "";
    }
    // MIIM_STRING sets the text whatever the type. A null pointer stores an empty string.
    if ((info.fMask & MIIM_STRING) != 0)
        item.text = info.dwTypeData != nullptr ? info.dwTypeData : "";
    if ((info.fMask & MIIM_STATE) != 0)
        item.state = info.fState;
    if ((info.fMask & MIIM_ID) != 0)
        item.id = info.wID;
    if ((info.fMask & MIIM_SUBMENU) != 0)
        item.subMenu = info.hSubMenu;
    if ((info.fMask & MIIM_CHECKMARKS) != 0) {
        item.checkedBitmap = info.hbmpChecked;
        item.uncheckedBitmap = info.hbmpUnchecked;
    }
    if ((info.fMask & MIIM_DATA) != 0)
        item.data = info.dwItemData;
    if ((info.fMask & MIIM_BITMAP) != 0 && hasBitmapMember)
        item.bitmap = info.hbmpItem;
}

void ReadInfo(const MenuItem& item, MENUITEMINFOA& info) {
    if ((info.fMask & (MIIM_FTYPE | MIIM_TYPE)) != 0)
        info.fType = item.type;
    // For a bitmap item, MIIM_TYPE returns the handle in dwTypeData. A text item copies into
    // dwTypeData with cch as the buffer size and gets back the count copied, or only the length
    // when cch is 0 or the buffer is null. Any other item reports cch 0.
    if ((info.fMask & (MIIM_STRING | MIIM_TYPE)) != 0) {
        if ((info.fMask & MIIM_TYPE) != 0 && (item.type & MFT_BITMAP) != 0)
            info.dwTypeData = reinterpret_cast<LPSTR>(item.bitmap);
        else if (IsTextItem(item))
            info.cch = static_cast<UINT>(CopyText(item.text, info.dwTypeData,
                                                  info.cch == 0 ? 0 : static_cast<int>(info.cch)));
        else
            info.cch = 0;
    }
    if ((info.fMask & MIIM_STATE) != 0)
        info.fState = item.state;
    if ((info.fMask & MIIM_ID) != 0)
        info.wID = item.id;
    if ((info.fMask & MIIM_SUBMENU) != 0)
        info.hSubMenu = item.subMenu;
    if ((info.fMask & MIIM_CHECKMARKS) != 0) {
        info.hbmpChecked = item.checkedBitmap;
        info.hbmpUnchecked = item.uncheckedBitmap;
    }
    if ((info.fMask & MIIM_DATA) != 0)
        info.dwItemData = item.data;
    // Written only when cbSize covers the whole structure, since ValidInfo also accepts the
    // shorter form.
    if ((info.fMask & MIIM_BITMAP) != 0 && info.cbSize >= sizeof(MENUITEMINFOA))
        info.hbmpItem = item.bitmap;
}

} // namespace

// Menu bars and pop-up menus are stored alike, and CreatePopupMenu makes the same empty menu.
HMENU CreateMenu() {
    MenuStore& store = MenuStore::Instance();
    krd::MutexLock lock(store.Lock());
    return store.Create();
}

HMENU CreatePopupMenu() {
    MenuStore& store = MenuStore::Instance();
    krd::MutexLock lock(store.Lock());
    return store.Create();
}

// Also destroys the sub-menus reachable through the items that are still in the store. An unknown
// or already destroyed handle fails.
BOOL DestroyMenu(HMENU menu) {
    MenuStore& store = MenuStore::Instance();
    krd::MutexLock lock(store.Lock());
    return store.Destroy(menu) ? TRUE : Fail(ERROR_INVALID_MENU_HANDLE);
}

BOOL IsMenu(HMENU menu) {
    MenuStore& store = MenuStore::Instance();
    krd::MutexLock lock(store.Lock());
    return store.Find(menu) != nullptr;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
    // InsertItem clamps 0xFFFFFFFF by position to the item count, so the item goes last.
    return InsertItem(menu, 0xFFFFFFFF, MF_BYPOSITION, ItemFromFlags(flags, idNewItem, newItem));
}

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
    // The same flags describe the new item and choose whether position is an index or a command
    // id.
    return InsertItem(menu, position, flags, ItemFromFlags(flags, idNewItem, newItem));
}

BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
    if (!ValidInfo(info))
        return Fail(ERROR_INVALID_PARAMETER);
    // The item starts from the MenuItem defaults, a text item with id 0, and takes only the
    // members that fMask names.
    MenuItem newItem;
    ApplyInfo(newItem, *info);
    return InsertItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND, std::move(newItem));
}

BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
    MenuStore& store = MenuStore::Instance();
    krd::MutexLock lock(store.Lock());
    // The menu, the item and the replacement's sub-menu are all checked before anything changes,
    // so a failed call leaves the menu as it was.
    if (store.Find(menu) == nullptr)
        return Fail(ERROR_INVALID_MENU_HANDLE);
    const auto place = store.Locate(menu, position, flags);
    if (!place)
        return Fail(ERROR_MENU_ITEM_NOT_FOUND);
    MenuItem replacement = ItemFromFlags(flags, idNewItem, newItem);
    if (!ValidPopup(store, replacement))
        return Fail(ERROR_INVALID_MENU_HANDLE);
    const HMENU oldSubMenu = place->Item().subMenu;
    // The whole item is replaced. Check-mark bitmaps, data and any member the flags don't describe
    // go back to their defaults.
    place->Item() = std::move(replacement);
    // The old sub-menu is destroyed only when the new item names a different one, so modifying a
    // popup with its own handle keeps it.
    if (oldSubMenu != nullptr && oldSubMenu != place->Item().subMenu)
        store.Destroy(oldSubMenu);
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    return TakeOut(menu, position, flags, false);
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    return TakeOut(menu, position, flags, true);
}

int GetMenuItemCount(HMENU menu) {
    MenuStore& store = MenuStore::Instance();
    krd::MutexLock lock(store.Lock());
    const krd::Menu* found = store.Find(menu);
    // Returns -1 rather than 0, since 0 is the count of an empty menu.
    if (found == nullptr) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return -1;
    }
    return static_cast<int>(found->items.size());
}

UINT GetMenuItemID(HMENU menu, int position) {
    MenuStore& store = MenuStore::Instance();
    krd::MutexLock lock(store.Lock());
    const auto place = store.Locate(menu, static_cast<UINT>(position), MF_BYPOSITION);
    // A negative position becomes a huge UINT that Locate already rejects. Popup items also give
    // 0xFFFFFFFF instead of their id.
    if (!place || position < 0 || place->Item().subMenu != nullptr)
        return 0xFFFFFFFF;
    return place->Item().id;
}

HMENU GetSubMenu(HMENU menu, int position) {
    MenuStore& store = MenuStore::Instance();
    krd::MutexLock lock(store.Lock());
    const auto place = store.Locate(menu, static_cast<UINT>(position), MF_BYPOSITION);
    // Null for a missing menu, a position out of range, or an item that is not a popup.
    return place && position >= 0 ? place->Item().subMenu : nullptr;
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags) {
    MenuStore& store = MenuStore::Instance();
    krd::MutexLock lock(store.Lock());
    const auto place = store.Locate(menu, id, flags);
    if (!place)
        return 0xFFFFFFFF;
    const MenuItem& item = place->Item();
    // State and type bits are merged into one value, which a plain item returns whole.
    const UINT state = (item.state & kStateFlags) | (item.type & kTypeFlags);
    if (item.subMenu == nullptr)
        return state;
    const krd::Menu* sub = store.Find(item.subMenu);
    const UINT count =
        sub != nullptr ? static_cast<UINT>(std::min<size_t>(sub->items.size(), 0xFF)) : 0;
    // For popups, bits above the low byte are dropped so the item count fits above it. A checked
    // popup with 3 items gives the checked and popup bits plus 3 << 8, and 300 items would be
    // capped at 0xFF.
    return ((state | MF_POPUP) & 0xFF) | (count << 8);
}

int GetMenuStringA(HMENU menu, UINT id, LPSTR text, int maxCount, UINT flags) {
    MenuStore& store = MenuStore::Instance();
    krd::MutexLock lock(store.Lock());
    const auto place = store.Locate(menu, id, flags);
    if (!place) {
        // A missing item still leaves an empty string in a usable buffer and returns 0.
        if (text != nullptr && maxCount > 0)
            text[0] = '\0';
        return 0;
    }
    const MenuItem& item = place->Item();
    // Separators, bitmap items and owner-draw items read as empty text and give 0.
    return CopyText(IsTextItem(item) ? item.text : std::string(), text, maxCount);
}

// The info is checked before the lock is taken. A bad handle and a missing item give different
// errors.
BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info) {
    if (!ValidInfo(info))
        return Fail(ERROR_INVALID_PARAMETER);
    MenuStore& store = MenuStore::Instance();
    krd::MutexLock lock(store.Lock());
    if (store.Find(menu) == nullptr)
        return Fail(ERROR_INVALID_MENU_HANDLE);
    const auto place = store.Locate(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!place)
        return Fail(ERROR_MENU_ITEM_NOT_FOUND);
    ReadInfo(place->Item(), *info);
    return TRUE;
}

BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
    if (!ValidInfo(info))
        return Fail(ERROR_INVALID_PARAMETER);
    MenuStore& store = MenuStore::Instance();
    krd::MutexLock lock(store.Lock());
    if (store.Find(menu) == nullptr)
        return Fail(ERROR_INVALID_MENU_HANDLE);
    const auto place = store.Locate(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!place)
        return Fail(ERROR_MENU_ITEM_NOT_FOUND);
    // Only the members named by fMask change, and the item keeps its place.
    ApplyInfo(place->Item(), *info);
    return TRUE;
}

DWORD CheckMenuItem(HMENU menu, UINT id, UINT check) {
    MenuStore& store = MenuStore::Instance();
    krd::MutexLock lock(store.Lock());
    // The check flags also choose the lookup: MF_BYPOSITION in them makes id a position. A missing
    // item gives 0xFFFFFFFF, otherwise the old MF_CHECKED bit comes back.
    const auto place = store.Locate(menu, id, check);
    if (!place)
        return 0xFFFFFFFF;
    UINT& state = place->Item().state;
    const DWORD previous = state & MF_CHECKED;
    // Only MF_CHECKED is touched: MF_UNCHECKED clears it and the other state bits stay.
    state = (state & ~static_cast<UINT>(MF_CHECKED)) | (check & MF_CHECKED);
    return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT id, UINT enable) {
    MenuStore& store = MenuStore::Instance();
    krd::MutexLock lock(store.Lock());
    // As in CheckMenuItem, the enable flags also choose between position and command.
    const auto place = store.Locate(menu, id, enable);
    if (!place)
        return -1;
    UINT& state = place->Item().state;
    // For example, a grayed item given MF_ENABLED loses both bits and the call returns MF_GRAYED.
    // The -1 above means no such item.
    const BOOL previous = static_cast<BOOL>(state & kEnableFlags);
    state = (state & ~kEnableFlags) | (enable & kEnableFlags);
    return previous;
}
