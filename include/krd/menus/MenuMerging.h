// MenuMerging.h: merging the library's and the programs' menu resources into a program's menu.
#pragma once

#include <krd/platform/afx/CMenu.h>
#include <krd/platform/base/CString.h>

/// Merges the sub-menus of the menu resource into every top-level menu of hMenu whose caption
/// (without "&", any case) is the menu name: after a separator at the end of that menu. Sub-menus
/// whose commands hMenu already has anywhere are left out; with bCopy they are copied, else the
/// loaded menus themselves go in. 1 when the resource holds a sub-menu, 0 when no menu matched,
/// the name is empty or the resource cannot be loaded.
KRD_API int AppendNewCommonMenu(HMENU hMenu, CString strMenuName, CString strResourceName,
                                HINSTANCE hInst, int bCopy);
/// The same, with the merged items and a separator at the start of the matching menus.
KRD_API int InsertFirstNewCommonMenu(HMENU hMenu, CString strMenuName, CString strResourceName,
                                     HINSTANCE hInst, int bCopy);
/// Inserts a copy of every item of hSource at the position of pDest, sub-menus copied deeply
/// (texts, ids and separators; not states, check marks or bitmaps).
KRD_API void InsertCopyOfSubMenu(int nPos, CMenu* pDest, HMENU hSource);
