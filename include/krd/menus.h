// menus.h: menus and toolbars: the library's common menus merged into the programs' menus, menu
// checks and texts, popup menus, the commands allowed without a document window, the programs'
// toolbar base with its registry and large icons, and the docking policy of the toolbars.
#pragma once

#include <krd/menus/CDockToolbarManager.h>
#include <krd/menus/CDockToolbarManager_DefaultToolbarInfo.h>
#include <krd/menus/CHelperDarstellungGrosseToolbar.h>
#include <krd/menus/CProgrammZugriffMenuData.h>
#include <krd/menus/CZUVAzuzBaseToolBar.h>
#include <krd/menus/CZUVAzuzBaseToolBarManager.h>
#include <krd/menus/CZUVAzuzBaseToolBar_DirektRouting.h>
#include <krd/menus/MenuChecks.h>
#include <krd/menus/MenuMerging.h>
#include <krd/menus/MenuTexts.h>
#include <krd/menus/PopupMenuFunctions.h>
#include <krd/menus/ToolbarLargeIcons.h>
