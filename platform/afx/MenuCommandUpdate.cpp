// MenuCommandUpdate.cpp: the command states of a popup menu's items, asked of a command target
// through CCmdUI before the menu is shown.
#include <krd/platform/afx/CCmdTarget.h>
#include <krd/platform/afx/CMenu.h>

namespace {

constexpr UINT kNoCommand = static_cast<UINT>(-1);
constexpr UINT kFirstSystemCommand = 0xF000;
constexpr int kMaxDepth = 32; // a menu that holds itself must not loop

void UpdateItems(CMenu* popup, CCmdTarget* target, BOOL disableIfNoHandler, BOOL subMenusToo,
                 int depth);

/// An item that opens a sub-menu: enabled as the sub-menu's first command is (never disabled
/// for want of a handler), then, when asked, the sub-menu's own items.
void UpdateSubMenuItem(CCmdUI& state, CMenu* popup, CCmdTarget* target, BOOL disableIfNoHandler,
                       BOOL subMenusToo, int depth) {
    CMenu* sub = popup->GetSubMenu(static_cast<int>(state.m_nIndex));
    if (sub == nullptr)
        return;
    const UINT first = sub->GetMenuItemID(0);
    if (first != 0 && first != kNoCommand) {
        state.m_nID = first;
        state.m_pSubMenu = sub;
        state.DoUpdate(target, FALSE);
        state.m_pSubMenu = nullptr;
    }
    if (subMenusToo && depth < kMaxDepth)
        UpdateItems(sub, target, disableIfNoHandler, subMenusToo, depth + 1);
}

void UpdateItems(CMenu* popup, CCmdTarget* target, BOOL disableIfNoHandler, BOOL subMenusToo,
                 int depth) {
    CCmdUI state;
    state.m_pMenu = popup;
    state.m_nIndexMax = popup->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = popup->GetMenuItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0)
            continue; // separators
        if (state.m_nID == kNoCommand) {
            UpdateSubMenuItem(state, popup, target, disableIfNoHandler, subMenusToo, depth);
        } else {
            state.m_pSubMenu = nullptr;
            state.DoUpdate(target, disableIfNoHandler && state.m_nID < kFirstSystemCommand);
        }
        // A handler may have taken items out: step back over them and over the items that
        // still carry the command just updated.
        const UINT count = popup->GetMenuItemCount();
        if (count < state.m_nIndexMax) {
            state.m_nIndex -= (state.m_nIndexMax - count);
            while (state.m_nIndex < count &&
                   popup->GetMenuItemID(static_cast<int>(state.m_nIndex)) == state.m_nID)
                state.m_nIndex++;
        }
        state.m_nIndexMax = count;
    }
}

} // namespace

void AfxUpdateMenuCommands(CMenu* popup, CCmdTarget* target, BOOL disableIfNoHandler,
                           BOOL subMenusToo) {
    if (popup != nullptr && target != nullptr)
        UpdateItems(popup, target, disableIfNoHandler, subMenusToo, 0);
}
