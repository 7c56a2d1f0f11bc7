// CFeaturePackManagers.h: the application-wide managers of the feature pack that the
// application object makes at its start: context menus, keyboard, mouse and shell.
#pragma once

#include <krd/platform/base/CObject.h>
#include <krd/platform/base/CString.h>
#include <krd/platform/ui/Menus.h>

#include <map>

/// The application's context menus by name, each a menu of the resources.
class KRD_API CContextMenuManager : public CObject {
public:
    CContextMenuManager() = default;
    ~CContextMenuManager() override;

    /// Registers the menu resource under the name (its first popup is the context menu).
    BOOL AddMenu(LPCSTR name, UINT resourceId);
    /// The menu registered under the name (a popup of the loaded resource), or null.
    HMENU GetMenuByName(LPCSTR name) const;

private:
    std::map<CString, HMENU> m_menus;
};

/// The keyboard settings (the accelerators the user changed); the family's programs keep their
/// resources' accelerators, so there is nothing to load or save.
class KRD_API CKeyboardManager : public CObject {};

/// The mouse settings of the views (double-click commands); none are configured.
class KRD_API CMouseManager : public CObject {};

/// The shell's file-system helpers of the feature pack's shell controls.
class KRD_API CShellManager : public CObject {};
