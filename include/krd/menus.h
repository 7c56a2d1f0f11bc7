// menus.h: menus and toolbars: the library's common menus merged into the programs' menus, menu
// checks and texts, popup menus, and the commands allowed without a document window.
#pragma once

#include <krd/menus/CProgrammZugriffMenuData.h>
#include <krd/menus/MenuChecks.h>
#include <krd/menus/MenuMerging.h>
#include <krd/menus/MenuTexts.h>
#include <krd/menus/PopupMenuFunctions.h>
