// MenuStore.cpp: the menus behind menu handles, their items, and the search for an item.
#include "MenuStore.h"

namespace krd {
namespace {

/// Menus nest only so deep; a menu that (through a mistake of its caller) holds itself is not
/// followed for ever.
constexpr int kMaxDepth = 64;

std::uintptr_t Key(HMENU menu) {
    return reinterpret_cast<std::uintptr_t>(menu);
}

} // namespace

MenuStore& MenuStore::Instance() {
    static MenuStore* store = new MenuStore; // lives to the last destructor of the process
    return *store;
}

HMENU MenuStore::Create() {
    const std::uintptr_t handle = m_nextHandle;
    m_nextHandle += 4;
    m_menus.emplace(handle, std::make_unique<Menu>());
    return reinterpret_cast<HMENU>(handle);
}

Menu* MenuStore::Find(HMENU menu) {
    const auto found = m_menus.find(Key(menu));
    return found == m_menus.end() ? nullptr : found->second.get();
}

bool MenuStore::Destroy(HMENU menu) {
    const auto found = m_menus.find(Key(menu));
    if (found == m_menus.end())
        return false;
    std::unique_ptr<Menu> owned = std::move(found->second);
    m_menus.erase(found);
    for (const MenuItem& item : owned->items) {
        if (item.subMenu != nullptr)
            Destroy(item.subMenu); // already gone when it was shared or destroyed before
    }
    return true;
}

std::optional<ItemPlace> MenuStore::Locate(HMENU menu, UINT item, UINT flags) {
    Menu* found = Find(menu);
    if (found == nullptr)
        return std::nullopt;
    if ((flags & MF_BYPOSITION) != 0) {
        if (item >= found->items.size())
            return std::nullopt;
        return ItemPlace{found, item};
    }
    return LocateCommand(*found, item, 0);
}

std::optional<ItemPlace> MenuStore::LocateCommand(Menu& menu, UINT id, int depth) {
    if (depth > kMaxDepth)
        return std::nullopt;
    for (size_t i = 0; i < menu.items.size(); ++i) {
        const MenuItem& item = menu.items[i];
        if (item.subMenu != nullptr) {
            if (Menu* sub = Find(item.subMenu)) {
                if (auto place = LocateCommand(*sub, id, depth + 1))
                    return place;
            }
        }
        if (item.id == id)
            return ItemPlace{&menu, i};
    }
    return std::nullopt;
}

} // namespace krd
