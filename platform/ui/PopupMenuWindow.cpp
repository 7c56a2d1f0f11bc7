// PopupMenuWindow.cpp: the window class that shows a popup menu: its items in the current look,
// one of them highlighted as under the mouse.
#include <krd/platform/ui/LookRenderer.h>
#include <krd/platform/ui/PopupMenus.h>
#include <krd/platform/ui/Window.h>

#include "ControlSupport.h"
#include "PopupMenuLayout.h"
#include "WindowClass.h"

namespace krd::ui {
namespace {

// Window extra bytes: the menu shown, then the position of the highlighted item (-1: none).
constexpr int kMenuOffset = 0;
// The class's extra bytes have to hold two LONG_PTR values: the menu at 0 and the highlighted
// position right after it.
constexpr int kHotOffset = sizeof(LONG_PTR);

HMENU ShownMenu(HWND hwnd) {
    return reinterpret_cast<HMENU>(GetWindowLongPtrA(hwnd, kMenuOffset));
}

// The disabled and checked flags add to hot or normal; a grayed, checked item under the mouse gets
// hot, disabled and checked together.
unsigned LineState(const PopupMenuLine& line, bool hot) {
    unsigned state = hot ? kPartHot : kPartNormal;
    if ((line.state & (MF_GRAYED | MF_DISABLED)) != 0)
        state |= kPartDisabled;
    if ((line.state & MF_CHECKED) != 0)
        state |= kPartChecked;
    return state;
}

void PaintPopupMenu(HWND hwnd, HDC dc, const RECT& client) {
    const LookRenderer renderer = CurrentRenderer();
    // The layout is recomputed from the menu on every paint, so changed items show their new
    // texts, while the window keeps the size it was created with.
    const PopupMenuLayout layout = LayOutPopupMenu(ShownMenu(hwnd));
    // The background across the whole client area is drawn first, with its gutter 2 scaled pixels
    // wider than the items' gutter.
    renderer.DrawPopupMenu(dc, client, layout.gutterWidth + renderer.Scale(2));
    const LONG_PTR hot = GetWindowLongPtrA(hwnd, kHotOffset);
    for (size_t position = 0; position < layout.lines.size(); ++position) {
        const PopupMenuLine& line = layout.lines[position];
        // The same separator test as the layout uses: an item flagged MF_POPUP is never drawn as a
        // separator.
        if ((line.state & MF_POPUP) == 0 && (line.state & MF_SEPARATOR) != 0) {
            renderer.DrawMenuSeparator(dc, line.rect, layout.gutterWidth);
            continue;
        }
        // The stored position -1 matches no line, so nothing is highlighted.
        const unsigned state = LineState(line, static_cast<LONG_PTR>(position) == hot);
        renderer.DrawPopupMenuItem(dc, line.rect, line.text, state, layout.gutterWidth);
        if ((line.state & MF_POPUP) != 0)
            renderer.DrawSubMenuArrow(dc, line.rect, state);
    }
}

} // namespace

LRESULT CALLBACK PopupMenuProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // The menu arrives as lpCreateParams, the last argument given to CreateWindowExA.
        SetWindowLongPtrA(hwnd, kMenuOffset, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        SetWindowLongPtrA(hwnd, kHotOffset, -1);
        return 0;
    }
    case WM_PAINT:
        return PaintControl(
            hwnd, [hwnd](HDC dc, const RECT& client) { PaintPopupMenu(hwnd, dc, client); });
    case WM_ERASEBKGND:
        // The background is reported as erased, leaving all drawing to WM_PAINT.
        return 1;
    case MN_GETHMENU:
        return reinterpret_cast<LRESULT>(ShownMenu(hwnd));
    case MN_SELECTITEM:
        // wParam is narrowed to int and widened again, so an all-ones wParam is stored as -1 and
        // clears the highlight; the repaint skips erasing.
        SetWindowLongPtrA(hwnd, kHotOffset, static_cast<LONG_PTR>(static_cast<int>(wParam)));
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace krd::ui
