// MenuChecks.cpp: duplicate commands across menus, and separators that separate nothing.
#include <krd/menus/MenuChecks.h>

namespace {

// GetMenuState returns this value, -1, for an item that does not exist.
constexpr UINT kNoItem = 0xFFFFFFFF;
constexpr int kMaxDepth = 32; // a menu that holds itself must not loop

// Depth first through sub-menus; beyond kMaxDepth levels a branch counts as not found, and id 0
// never matches.
bool HasCommand(UINT nID, HMENU hMenu, int depth) {
    if (hMenu == nullptr || depth > kMaxDepth)
        return false;
    const int count = ::GetMenuItemCount(hMenu);
    for (int position = 0; position < count; ++position) {
        if (const HMENU sub = ::GetSubMenu(hMenu, position)) {
            if (HasCommand(nID, sub, depth + 1))
                return true;
        } else if (const UINT id = ::GetMenuItemID(hMenu, position); id != 0 && id == nID) {
            return true;
        }
    }
    return false;
}

// Each command anywhere in hItems is searched for in the whole of hMenu; the first hit ends the
// search with true.
bool AnyCommandIn(HMENU hItems, HMENU hMenu, int depth) {
    if (hItems == nullptr || depth > kMaxDepth)
        return false;
    const int count = ::GetMenuItemCount(hItems);
    for (int position = 0; position < count; ++position) {
        if (const HMENU sub = ::GetSubMenu(hItems, position)) {
            if (AnyCommandIn(sub, hMenu, depth + 1))
                return true;
        } else if (const UINT id = ::GetMenuItemID(hItems, position);
                   id != 0 && HasCommand(id, hMenu, 0)) {
            return true;
        }
    }
    return false;
}

bool SeparatorAt(CMenu* menu, UINT position) {
    return IsMenuSeparator(menu->GetMenuState(position, MF_BYPOSITION)) != 0;
}

} // namespace

// One id against a whole menu tree; a null menu gives no duplicate.
T_CheckMenuItemResult CheckeMenuItemsAufDoppelteVorkommen(UINT nID, HMENU hMenu) {
    return HasCommand(nID, hMenu, 0) ? CheckMenuItem_DoppeltesVorkommen
                                     : CheckMenuItem_KeinDoppeltesVorkommen;
}

T_CheckMenuItemResult CheckeMenuItemsAufDoppelteVorkommen(HMENU hItems, HMENU hMenu) {
    if (hMenu == nullptr)
        return CheckMenuItem_KeinDoppeltesVorkommen;
    return AnyCommandIn(hItems, hMenu, 0) ? CheckMenuItem_DoppeltesVorkommen
                                          : CheckMenuItem_KeinDoppeltesVorkommen;
}

// A missing item or a popup is never a separator; otherwise the MF_SEPARATOR bit itself is
// returned, so callers test for nonzero rather than 1.
int IsMenuSeparator(UINT nState) {
    if (nState == kNoItem || (nState & MF_POPUP) != 0)
        return 0;
    return static_cast<int>(nState & MF_SEPARATOR);
}

// Leading and trailing separators go first, then each run is cut down to its first separator; e.g.
// [sep, A, sep, sep, B, sep] becomes [A, sep, sep, B] and then [A, sep, B].
void EntferneUnnoetigeSeparatoren(CMenu* pMenu) {
    if (pMenu == nullptr || pMenu->GetMenuItemCount() == 0)
        return;
    while (pMenu->GetMenuItemCount() > 0 && SeparatorAt(pMenu, 0))
        pMenu->RemoveMenu(0, MF_BYPOSITION);
    while (pMenu->GetMenuItemCount() > 0 && SeparatorAt(pMenu, pMenu->GetMenuItemCount() - 1))
        pMenu->RemoveMenu(pMenu->GetMenuItemCount() - 1, MF_BYPOSITION);
    // Walking downward keeps the positions below each removal valid; the loop stops at position 1,
    // whose left neighbour is position 0.
    for (UINT position = pMenu->GetMenuItemCount(); position-- > 1;) {
        if (SeparatorAt(pMenu, position) && SeparatorAt(pMenu, position - 1))
            pMenu->RemoveMenu(position, MF_BYPOSITION);
    }
}
