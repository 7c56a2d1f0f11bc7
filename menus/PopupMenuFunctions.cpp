// PopupMenuFunctions.cpp: popup menus through the context-menu manager or the plain system menu.
#include <krd/core/app/CZUVAzuzBaseWinApp.h>
#include <krd/menus/PopupMenuFunctions.h>
#include <krd/platform/afx/CDialogEx.h>
#include <krd/platform/afx/CFeaturePackManagers.h>

#include "CMenuContextWnd.h"

#include <memory>

namespace {

constexpr UINT kContextWindowId = 59903;

// TPM_RETURNCMD makes the call return the chosen command id, or 0 when nothing is chosen, and
// TPM_NONOTIFY sends no notification messages; a null owner passes a null window.
UINT SystemPopupMenu(HMENU hMenu, int x, int y, CWnd* owner, int bRightAlign) {
    const UINT flags = TPM_NONOTIFY | TPM_RETURNCMD | (bRightAlign ? TPM_RIGHTALIGN : 0);
    return static_cast<UINT>(::TrackPopupMenu(
        hMenu, flags, x, y, 0, owner != nullptr ? owner->GetSafeHwnd() : nullptr, nullptr));
}

// Null when no application object or no context-menu manager is available.
CContextMenuManager* ApplicationContextMenus() {
    CZUVAzuzBaseWinApp* app = GetZUVAzuzBaseWinApp();
    return app != nullptr ? app->GetContextMenuManager() : nullptr;
}

} // namespace

// Without a context-menu manager, or for a CDialogEx, the plain system popup is used.
UINT ZUVAzuzBaseTrackPopupMenu(HMENU hMenu, int x, int y, CWnd* pWnd, int bRightAlign) {
    CContextMenuManager* manager = ApplicationContextMenus();
    // A dialog has no command routing of a frame: its menus are the plain ones.
    const bool dialog = pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CDialogEx));
    if (manager != nullptr && !dialog)
        return manager->TrackPopupMenu(hMenu, x, y, pWnd, bRightAlign);
    return SystemPopupMenu(hMenu, x, y, pWnd, bRightAlign);
}

// A hidden child of the given window, or of the main window, becomes the popup's window; if it
// cannot be created, the plain system popup is shown with the owner window instead.
UINT ZUVAzuzBaseTrackPopupMenu_NoInitMenuPopup(HMENU hMenu, int x, int y, CWnd* pWnd,
                                               int bRightAlign) {
    CWnd* owner = pWnd != nullptr ? pWnd : AfxGetMainWnd();
    auto hidden = std::make_unique<CMenuContextWnd>();
    const BOOL created =
        owner != nullptr &&
        hidden->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), owner, kContextWindowId);
    const UINT chosen = created ? ZUVAzuzBaseTrackPopupMenu(hMenu, x, y, hidden.get(), bRightAlign)
                                : SystemPopupMenu(hMenu, x, y, owner, bRightAlign);
    // The window is destroyed here, and the unique_ptr then deletes the C++ object when the
    // function returns.
    if (hidden->GetSafeHwnd() != nullptr && ::IsWindow(hidden->GetSafeHwnd()))
        hidden->DestroyWindow();
    return chosen;
}

// Both flags are passed as TRUE to AfxUpdateMenuCommands.
void OnInitMenuPopup(CWnd* pTarget, CMenu* pPopup) {
    AfxUpdateMenuCommands(pPopup, pTarget, TRUE, TRUE);
}
