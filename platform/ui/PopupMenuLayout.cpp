// PopupMenuLayout.cpp: the lines of a popup menu: one per item, separators thin, every item as
// wide as the widest text plus its shortcut and the sub-menu arrow.
#include "PopupMenuLayout.h"

#include <krd/platform/ui/DeviceContext.h>
#include <krd/platform/ui/LookRenderer.h>
#include <krd/platform/ui/PopupMenus.h>

#include "LookCanvas.h"

#include <algorithm>

namespace krd::ui {
namespace {

std::string ItemText(HMENU menu, int position) {
    char text[512] = {};
    GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

/// The width of an item's label and shortcut (separated by a tab), with the gap between them.
int TextWidth(HDC dc, const std::string& text, int gap) {
    const size_t tab = text.find('\t');
    int width = MeasureLookText(dc, std::string_view(text).substr(0, tab), nullptr).cx;
    if (tab != std::string::npos)
        width += gap + MeasureLookText(dc, std::string_view(text).substr(tab + 1), nullptr).cx;
    return width;
}

} // namespace

PopupMenuLayout LayOutPopupMenu(HMENU menu) {
    const LookRenderer renderer = CurrentRenderer();
    PopupMenuLayout layout;
    layout.gutterWidth = renderer.Scale(24);
    const int border = renderer.Scale(2);
    const HDC dc = GetDC(nullptr);
    const int lineHeight =
        std::max(renderer.Scale(22), MeasureLookText(dc, "Ag", nullptr).cy + renderer.Scale(8));
    int widest = 0;
    int y = border;
    const int count = std::max(GetMenuItemCount(menu), 0);
    for (int position = 0; position < count; ++position) {
        PopupMenuLine line;
        line.state = GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
        const bool separator = (line.state & MF_SEPARATOR) != 0 && (line.state & MF_POPUP) == 0;
        if (!separator) {
            line.text = ItemText(menu, position);
            widest = std::max(widest, TextWidth(dc, line.text, renderer.Scale(24)));
        }
        const int height = separator ? renderer.Scale(7) : lineHeight;
        line.rect = RECT{border, y, 0, y + height};
        y += height;
        layout.lines.push_back(std::move(line));
    }
    ReleaseDC(nullptr, dc);
    // Gutter, gap before the text, the text, room for the sub-menu arrow.
    const int width = layout.gutterWidth + renderer.Scale(6) + widest + renderer.Scale(24);
    for (PopupMenuLine& line : layout.lines)
        line.rect.right = border + width;
    layout.size = SIZE{width + 2 * border, y + border};
    return layout;
}

SIZE MeasurePopupMenu(HMENU menu) {
    return LayOutPopupMenu(menu).size;
}

} // namespace krd::ui
