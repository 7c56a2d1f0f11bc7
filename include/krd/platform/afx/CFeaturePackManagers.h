// CFeaturePackManagers.h: the application-wide managers of the feature pack that the
// application object makes at its start: context menus, keyboard, mouse and shell.
#pragma once

#include <krd/platform/base/CObject.h>
#include <krd/platform/base/CString.h>
#include <krd/platform/ui/Menus.h>

#include <map>

class CWnd;

/// The application's context menus by name, each a menu of the resources.
class KRD_API CContextMenuManager : public CObject {
public:
    CContextMenuManager() = default;
    ~CContextMenuManager() override;

    /// Registers the menu resource under the name (its first popup is the context menu).
    BOOL AddMenu(LPCSTR name, UINT resourceId);
    /// The menu registered under the name (a popup of the loaded resource), or null.
    HMENU GetMenuByName(LPCSTR name) const;

    /// Shows the popup menu for the owner and returns the chosen command (0: none); the command
    /// is not sent. The items' states are asked of the owner first (CCmdUI through its routing;
    /// a frame disables commands without handler when its menus do), sub-menus included.
    UINT TrackPopupMenu(HMENU menu, int x, int y, CWnd* owner, BOOL rightAlign = FALSE);
    /// The same for the menu registered under the resource id, whose command is sent to the
    /// owner as WM_COMMAND. FALSE when no menu has that id or nothing was chosen.
    BOOL ShowPopupMenu(UINT resourceId, int x, int y, CWnd* owner, BOOL rightAlign = FALSE);

private:
    std::map<CString, HMENU> m_menus;
    std::map<UINT, HMENU> m_menusById;
};

/// The keyboard settings (the accelerators the user changed); the family's programs keep their
/// resources' accelerators, so there is nothing to load or save.
class KRD_API CKeyboardManager : public CObject {};

/// The mouse settings of the views (double-click commands); none are configured.
class KRD_API CMouseManager : public CObject {};

/// The shell's file-system helpers of the feature pack's shell controls.
class KRD_API CShellManager : public CObject {};
