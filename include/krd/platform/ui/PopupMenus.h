// PopupMenus.h: popup menus shown at a point (context menus) and the window that shows them.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/ui/Menus.h>
#include <krd/platform/ui/WinUser.h>

// Flags of TrackPopupMenu and TrackPopupMenuEx.
#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_HORIZONTAL 0x0000L
#define TPM_VERTICAL 0x0040L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L

#define WM_UNINITMENUPOPUP 0x0125

// The window class of a shown popup menu, and its messages.
#define POPUPMENU_CLASSA "#32768"
#define MN_GETHMENU 0x01E1
/// Highlights the item at the position in wParam (-1: none), as under the mouse.
#define MN_SELECTITEM 0x01E5

struct TPMPARAMS {
    UINT cbSize;
    RECT rcExclude; ///< screen area the menu must not cover (the button that opened it)
};
typedef TPMPARAMS* LPTPMPARAMS;

/// Shows the popup menu at the screen point and lets the person choose one of its commands.
/// The owner gets WM_ENTERMENULOOP, WM_INITMENUPOPUP (for the menu, and for a sub-menu before a
/// command of it is taken), WM_UNINITMENUPOPUP and WM_EXITMENULOOP unless TPM_NONOTIFY is set.
/// With TPM_RETURNCMD the chosen command's id is returned (0: none); else WM_COMMAND with it is
/// posted to the owner and the result is TRUE. A disabled item is never chosen. FALSE with
/// ERROR_INVALID_MENU_HANDLE or ERROR_INVALID_WINDOW_HANDLE for a bad menu or owner.
KRD_API BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                            const RECT* ignored);
KRD_API BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);

namespace krd::ui {

/// The size a popup window needs to show the menu's items in the current look.
KRD_API SIZE MeasurePopupMenu(HMENU menu);

} // namespace krd::ui
