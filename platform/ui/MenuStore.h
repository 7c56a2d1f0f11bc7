// MenuStore.h: the menus behind menu handles, their items, and the search for an item.
#pragma once

#include <krd/platform/base/detail/ThreadSafety.h>
#include <krd/platform/ui/Menus.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace krd {

struct MenuItem {
    UINT type = MFT_STRING; // MFT_* bits
    UINT state = 0;         // MFS_* bits
    UINT id = 0;
    HMENU subMenu = nullptr;
    std::string text;
    ULONG_PTR data = 0;
    HBITMAP checkedBitmap = nullptr;
    HBITMAP uncheckedBitmap = nullptr;
    HBITMAP bitmap = nullptr;
};

struct Menu {
    std::vector<MenuItem> items;
};

/// Where an item was found: the menu that holds it and its position there.
struct ItemPlace {
    Menu* menu = nullptr;
    size_t position = 0;
    MenuItem& Item() const { return menu->items[position]; }
};

/// All menus of the process. Handles are numbers that are never given out twice, so a handle
/// of a destroyed menu can never reach another menu. Every access holds the store's lock, also
/// to the menus and items found: a caller takes it once for the whole of its work.
class MenuStore {
public:
    static MenuStore& Instance();

    Mutex& Lock() KRD_RETURN_CAPABILITY(m_mutex) { return m_mutex; }

    HMENU Create() KRD_REQUIRES(m_mutex);
    Menu* Find(HMENU menu) KRD_REQUIRES(m_mutex);
    /// Destroys the menu and the sub-menus of its items; false for an unknown handle.
    bool Destroy(HMENU menu) KRD_REQUIRES(m_mutex);

    /// The item by position (MF_BYPOSITION in flags) or by command id, searched depth-first
    /// through the sub-menus; nothing when there is none.
    std::optional<ItemPlace> Locate(HMENU menu, UINT item, UINT flags) KRD_REQUIRES(m_mutex);

private:
    std::optional<ItemPlace> LocateCommand(Menu& menu, UINT id, int depth) KRD_REQUIRES(m_mutex);

    Mutex m_mutex;
    std::unordered_map<std::uintptr_t, std::unique_ptr<Menu>> m_menus KRD_GUARDED_BY(m_mutex);
    std::uintptr_t m_nextHandle KRD_GUARDED_BY(m_mutex) = 0x10010;
};

} // namespace krd
