// PopupMenuLayout.h: where the items of a popup menu stand in the window that shows it.
#pragma once

#include <krd/platform/ui/Menus.h>
#include <krd/platform/ui/WinUser.h>

#include <string>
#include <vector>

namespace krd::ui {

struct PopupMenuLine {
    RECT rect{};
    UINT state = 0; ///< GetMenuState's flags of the item (MF_SEPARATOR, MF_POPUP, MF_GRAYED, ...)
    std::string text;
};

struct PopupMenuLayout {
    std::vector<PopupMenuLine> lines;
    int gutterWidth = 0; ///< the band of check marks and images on the left
    SIZE size{};         ///< the whole window, border included
};

/// The items of the menu laid out from the top in the current look and the dialog font.
PopupMenuLayout LayOutPopupMenu(HMENU menu);

} // namespace krd::ui
