// MenuChecks.h: duplicate commands and superfluous separators in menus.
#pragma once

#include <krd/platform/afx/CMenu.h>

enum T_CheckMenuItemResult {
    CheckMenuItem_KeinDoppeltesVorkommen = 0,
    CheckMenuItem_DoppeltesVorkommen = 1,
};

/// Whether the command id occurs in the menu or any of its sub-menus (id 0 never does).
KRD_API T_CheckMenuItemResult CheckeMenuItemsAufDoppelteVorkommen(UINT nID, HMENU hMenu);
/// Whether any command of hItems (sub-menus included) occurs in hMenu.
KRD_API T_CheckMenuItemResult CheckeMenuItemsAufDoppelteVorkommen(HMENU hItems, HMENU hMenu);
/// Non-zero when GetMenuState's value is that of a separator (not of a missing item or popup).
KRD_API int IsMenuSeparator(UINT nState);
/// Removes leading, trailing and doubled separators.
KRD_API void EntferneUnnoetigeSeparatoren(CMenu* pMenu);
