// menus.h: menus and toolbars: the programs' toolbar base with its registry and large icons,
// and the docking policy of the toolbars with its extra toolbars.
#pragma once

#include <krd/menus/CDockToolbarManager.h>
#include <krd/menus/CDockToolbarManager_DefaultToolbarInfo.h>
#include <krd/menus/CHelperDarstellungGrosseToolbar.h>
#include <krd/menus/CZUVAzuzBaseToolBar.h>
#include <krd/menus/CZUVAzuzBaseToolBarManager.h>
#include <krd/menus/CZUVAzuzBaseToolBar_DirektRouting.h>
#include <krd/menus/ToolbarLargeIcons.h>
