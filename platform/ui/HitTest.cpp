// HitTest.cpp: which part of a window a point is on, and the cursor that part shows.
#include <krd/platform/ui/Cursor.h>
#include <krd/platform/ui/LookRenderer.h>
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/MouseInput.h>
#include <krd/platform/ui/Window.h>

#include "HitTest.h"
#include "StationState.h"

namespace krd::ui {
namespace {

bool Holds(const RECT& rect, POINT point) {
    // The rectangle is half-open: left to right excludes right, so with left 0 and right 100, x =
    // 99 is inside and x = 100 is not.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

/// A sizing edge or corner, by how near the point lies to each side.
LRESULT SizingEdge(const RECT& window, POINT point, int border) {
    // Corners reach past the border along each edge. With a border of 4 and a scale of 1, a point
    // on the top border within 16 pixels of the left side counts as top-left.
    const int corner = border + CurrentRenderer().Scale(12); // corners reach along the edges
    const bool left = point.x < window.left + border;
    const bool right = point.x >= window.right - border;
    const bool top = point.y < window.top + border;
    const bool bottom = point.y >= window.bottom - border;
    const bool nearLeft = point.x < window.left + corner;
    const bool nearRight = point.x >= window.right - corner;
    const bool nearTop = point.y < window.top + corner;
    const bool nearBottom = point.y >= window.bottom - corner;
    // Corners are tested before plain edges, so a point near a corner never gets a plain edge
    // code.
    if ((top && nearLeft) || (left && nearTop))
        return HTTOPLEFT;
    if ((top && nearRight) || (right && nearTop))
        return HTTOPRIGHT;
    if ((bottom && nearLeft) || (left && nearBottom))
        return HTBOTTOMLEFT;
    if ((bottom && nearRight) || (right && nearBottom))
        return HTBOTTOMRIGHT;
    if (left)
        return HTLEFT;
    if (right)
        return HTRIGHT;
    // This is reached only when the point lies on one of the four borders. The caller ensures
    // that, because the point is inside the window but outside the inner rectangle.
    return top ? HTTOP : HTBOTTOM;
}

HCURSOR ClassCursor(HWND hwnd) {
    // The station lock is held while the window and its class are looked up, and the cursor is
    // read from the class.
    MutexLock lock(gStationLock);
    const Window* window = FindLocked(hwnd);
    return window != nullptr && window->windowClass != nullptr ? window->windowClass->cursor
                                                               : nullptr;
}

LPCSTR SizingCursor(WORD hit) {
    switch (hit) {
    case HTLEFT:
    case HTRIGHT:
        return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM:
        return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        return IDC_SIZENESW;
    default:
        return IDC_ARROW;
    }
}

} // namespace

LRESULT DefaultHitTest(HWND hwnd, POINT screen) {
    RECT window{};
    if (!GetWindowRect(hwnd, &window) || !Holds(window, screen))
        return HTNOWHERE;
    RECT client{};
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    // The client rectangle is moved into screen coordinates by the screen position of the client
    // origin, so it can be compared with the screen point.
    ClientToScreen(hwnd, &origin);
    client = RECT{client.left + origin.x, client.top + origin.y, client.right + origin.x,
                  client.bottom + origin.y};
    if (Holds(client, screen))
        return HTCLIENT;
    const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    const int border = CurrentRenderer().FrameWidth(static_cast<DWORD>(style), 0);
    // Only windows that have WS_THICKFRAME and are not maximized get sizing edges; the border
    // strip of other windows falls through to caption or border.
    if ((style & WS_THICKFRAME) != 0 && (style & WS_MAXIMIZE) == 0) {
        const RECT inner{window.left + border, window.top + border, window.right - border,
                         window.bottom - border};
        if (!Holds(inner, screen))
            return SizingEdge(window, screen, border);
    }
    // Both WS_CAPTION bits must be set, and only the part above the client area counts as caption.
    if ((style & WS_CAPTION) == WS_CAPTION && screen.y < client.top)
        return HTCAPTION;
    return HTBORDER;
}

LRESULT DefaultSetCursor(HWND hwnd, WPARAM cursorWindow, LPARAM hitAndMessage) {
    const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    // A child window lets its parent answer first, and a nonzero reply from the parent ends the
    // handling.
    if ((style & WS_CHILD) != 0) {
        if (const HWND parent = GetParent(hwnd);
            parent != nullptr && SendMessageA(parent, WM_SETCURSOR, cursorWindow, hitAndMessage))
            return TRUE;
    }
    const WORD hit = LOWORD(hitAndMessage);
    // The wait cursor overrides every part hit, but it is checked only after the parent has
    // declined.
    if (krd::IsWaitCursorWanted()) {
        SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        return TRUE;
    }
    if (hit == HTCLIENT) {
        const HCURSOR cursor = ClassCursor(hwnd);
        // Returning FALSE without setting a cursor leaves the choice to the window.
        if (cursor == nullptr)
            return FALSE; // the window sets its cursor itself
        SetCursor(cursor);
        return TRUE;
    }
    // Outside the client area, the edges and corners get sizing arrows, and every other part,
    // including the caption, gets the plain arrow.
    SetCursor(LoadCursorA(nullptr, SizingCursor(hit)));
    return TRUE;
}

} // namespace krd::ui
