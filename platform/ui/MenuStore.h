// MenuStore.h: the menus behind menu handles, their items, and the search for an item.
#pragma once

#include <krd/platform/ui/Menus.h>

#include <memory>
#include <mutex>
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
/// of a destroyed menu can never reach another menu. Every access holds the store's lock.
class MenuStore {
public:
    static MenuStore& Instance();

    std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(m_mutex); }

    HMENU Create();
    Menu* Find(HMENU menu);
    /// Destroys the menu and the sub-menus of its items; false for an unknown handle.
    bool Destroy(HMENU menu);

    /// The item by position (MF_BYPOSITION in flags) or by command id, searched depth-first
    /// through the sub-menus; nothing when there is none.
    std::optional<ItemPlace> Locate(HMENU menu, UINT item, UINT flags);

private:
    std::optional<ItemPlace> LocateCommand(Menu& menu, UINT id, int depth);

    std::recursive_mutex m_mutex;
    std::unordered_map<std::uintptr_t, std::unique_ptr<Menu>> m_menus;
    std::uintptr_t m_nextHandle = 0x10010;
};

} // namespace krd
