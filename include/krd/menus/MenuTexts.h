// MenuTexts.h: texts of the library's menus and items taken over from other menus.
#pragma once

#include <krd/platform/afx/CMFCMenuBar.h>
#include <krd/platform/afx/CMenu.h>
#include <krd/platform/base/CString.h>
#include <krd/platform/base/CStringArray.h>

/// Appends the caption of the programs' "Extras" menu.
KRD_API void GetMenunamen_Extra(CStringArray& names);
/// Appends the captions the programs' help menu may have: "?" and "Hilfe".
KRD_API void GetMenunamen_Hilfe(CStringArray& names);
/// Appends an item with the id to the menu, with the text the source menu has for it, or
/// "Menü ID <id>" when the source has none.
KRD_API void AddMenupointFromOther(CMenu& menu, CMenu& source, UINT nID);
/// The same with the menu the menu bar shows now as source (none for a null menu bar).
KRD_API void AddMenupointFromOther(CMenu& menu, const CMFCMenuBar* pSource, UINT nID);
