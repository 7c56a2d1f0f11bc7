// PopupMenu.cpp: TrackPopupMenu: a popup menu shown at a point, the person's choice through the
// presenter, and the owner's notifications around it.
#include <krd/platform/base/LastError.h>
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/PopupMenus.h>
#include <krd/platform/ui/Presenter.h>
#include <krd/platform/ui/Window.h>

#include <algorithm>
#include <optional>

namespace krd::ui {
namespace {

/// Where the menu's window goes: the point is its corner (or the middle of an edge) as the
/// alignment flags say, and the window stays on the screen.
RECT PlacePopup(SIZE size, int x, int y, UINT flags) {
    if ((flags & TPM_RIGHTALIGN) != 0)
        x -= size.cx;
    else if ((flags & TPM_CENTERALIGN) != 0)
        x -= size.cx / 2;
    if ((flags & TPM_BOTTOMALIGN) != 0)
        y -= size.cy;
    else if ((flags & TPM_VCENTERALIGN) != 0)
        y -= size.cy / 2;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    x = std::clamp(x, 0, std::max(0, screenWidth - static_cast<int>(size.cx)));
    y = std::clamp(y, 0, std::max(0, screenHeight - static_cast<int>(size.cy)));
    return RECT{x, y, x + size.cx, y + size.cy};
}

/// The menu (this one or a sub-menu, depth first) that holds an enabled command with the id.
std::optional<HMENU> MenuHoldingCommand(HMENU menu, UINT id, int depth = 0) {
    if (depth > 32)
        return std::nullopt; // a menu that holds itself
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        const HMENU sub = GetSubMenu(menu, position);
        if (sub != nullptr) {
            if (auto found = MenuHoldingCommand(sub, id, depth + 1))
                return found;
        } else if (GetMenuItemID(menu, position) == id) {
            return menu;
        }
    }
    return std::nullopt;
}

bool CommandEnabled(HMENU menu, UINT id) {
    const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
    return state != 0xFFFFFFFF && (state & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)) == 0;
}

/// The presenter's answer, taken only when it names an enabled command of the menu. The
/// sub-menu that holds it is opened first (WM_INITMENUPOPUP), as a person's choice opens it.
UINT CheckedChoice(HMENU menu, UINT chosen, HWND owner, bool notify) {
    if (chosen == 0)
        return 0;
    const std::optional<HMENU> holder = MenuHoldingCommand(menu, chosen);
    if (!holder)
        return 0;
    if (notify && *holder != menu)
        SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(*holder), 0);
    return CommandEnabled(*holder, chosen) ? chosen : 0;
}

UINT ShowAndChoose(HMENU menu, UINT flags, int x, int y, HWND owner) {
    const bool notify = (flags & TPM_NONOTIFY) == 0;
    if (notify) {
        SendMessageA(owner, WM_ENTERMENULOOP, TRUE, 0);
        SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    }
    // Laid out after WM_INITMENUPOPUP, which may change the items.
    const RECT place = PlacePopup(MeasurePopupMenu(menu), x, y, flags);
    const HWND window = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, POPUPMENU_CLASSA, "",
                                        WS_POPUP, place.left, place.top, place.right - place.left,
                                        place.bottom - place.top, owner, nullptr, nullptr, menu);
    if (window != nullptr)
        ShowWindow(window, SW_SHOWNA);
    PopupMenuRequest request;
    request.menu = menu;
    request.owner = owner;
    request.window = window;
    request.at = POINT{x, y};
    request.flags = flags;
    const UINT chosen = CheckedChoice(menu, GetPresenter()->ShowPopupMenu(request), owner, notify);
    if (window != nullptr)
        DestroyWindow(window);
    if (notify) {
        SendMessageA(owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
        SendMessageA(owner, WM_EXITMENULOOP, TRUE, 0);
    }
    return chosen;
}

} // namespace
} // namespace krd::ui

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS) {
    if (!IsMenu(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (!IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const UINT chosen = krd::ui::ShowAndChoose(menu, flags, x, y, owner);
    if ((flags & TPM_RETURNCMD) != 0)
        return static_cast<BOOL>(chosen);
    if (chosen != 0)
        PostMessageA(owner, WM_COMMAND, chosen, 0);
    return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}
