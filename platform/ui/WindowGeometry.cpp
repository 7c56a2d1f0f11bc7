// WindowGeometry.cpp: window rectangles, the client area, coordinates and window positions.
#include <krd/platform/base/LastError.h>
#include <krd/platform/system/ThreadIds.h>
#include <krd/platform/ui/LookRenderer.h>
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/Paint.h>
#include <krd/platform/ui/Window.h>

#include "DisplayBackend.h"
#include "Screen.h"
#include "StationState.h"

#include <algorithm>
#include <cstdlib>

using namespace krd::ui;

namespace krd::ui {

// The frame has the same border on all four sides, and the caption height is added to the top only
// when both WS_CAPTION bits are set. For example, a border of 4 and a caption of 20 give {4, 24,
// 4, 4}.
FrameInsets InsetsOf(DWORD style, DWORD exStyle) {
    // The frame's widths are those of the current look, which may change at any time.
    const LookRenderer renderer = CurrentRenderer();
    const int border = renderer.FrameWidth(style, exStyle);
    const int caption = (style & WS_CAPTION) == WS_CAPTION ? renderer.CaptionHeight() : 0;
    return FrameInsets{border, border + caption, border, border};
}

// A window's rect is relative to its parent's client area, so each ancestor adds its own rect
// origin plus its frame insets. A child at (5,5) in a top-level window at (100,50) with insets
// {4,24} lands at (109,79). The walk ends at a top-level window or at a parent handle that no
// longer resolves.
RECT ScreenRectLocked(const Window& window) {
    RECT rect = window.rect;
    for (const Window* parent = window.parent ? FindLocked(window.parent) : nullptr;
         parent != nullptr; parent = parent->parent ? FindLocked(parent->parent) : nullptr) {
        const FrameInsets insets = InsetsOf(parent->style, parent->exStyle);
        const LONG dx = parent->rect.left + insets.left;
        const LONG dy = parent->rect.top + insets.top;
        rect = RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
    }
    return rect;
}

// Gives the client area in the window's own coordinates. A window smaller than its frame gets an
// empty rect rather than an inverted one: width 6 with 4-pixel sides gives left 4 and right max(4,
// 2) = 4.
RECT ClientAreaLocked(const Window& window) {
    const FrameInsets insets = InsetsOf(window.style, window.exStyle);
    const LONG width = window.rect.right - window.rect.left;
    const LONG height = window.rect.bottom - window.rect.top;
    const LONG left = std::min<LONG>(insets.left, width);
    const LONG top = std::min<LONG>(insets.top, height);
    return RECT{left, top, std::max<LONG>(left, width - insets.right),
                std::max<LONG>(top, height - insets.bottom)};
}

// A window is visible only when it and every ancestor that resolves carry WS_VISIBLE.
bool IsVisibleLocked(const Window& window) {
    for (const Window* at = &window; at != nullptr;
         at = at->parent ? FindLocked(at->parent) : nullptr)
        if ((at->style & WS_VISIBLE) == 0)
            return false;
    return true;
}

// The walk starts at hwnd itself, so a window counts as its own descendant.
bool IsDescendantLocked(HWND ancestor, HWND hwnd) {
    for (const Window* at = FindLocked(hwnd); at != nullptr;
         at = at->parent ? FindLocked(at->parent) : nullptr)
        if (at->handle == ancestor)
            return true;
    return false;
}

} // namespace krd::ui

namespace {

// Gives the first monitor's size, placed at origin (0,0), as GetSystemMetrics reports it.
RECT ScreenRect() {
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

/// Applies a new position, size, z-order and visibility (lock held); tells what changed.
void ApplyPosition(Window& window, WINDOWPOS& pos) KRD_REQUIRES(gStationLock) {
    Station& station = TheStation();
    const RECT old = window.rect;
    // Moving shifts right and bottom by the same delta before setting left and top, so the size is
    // kept when only the position changes.
    if ((pos.flags & SWP_NOMOVE) == 0) {
        window.rect.right += pos.x - window.rect.left;
        window.rect.bottom += pos.y - window.rect.top;
        window.rect.left = pos.x;
        window.rect.top = pos.y;
    }
    if ((pos.flags & SWP_NOSIZE) == 0) {
        // Negative sizes become zero.
        window.rect.right = window.rect.left + std::max(pos.cx, 0);
        window.rect.bottom = window.rect.top + std::max(pos.cy, 0);
    }
    if ((pos.flags & SWP_NOZORDER) == 0) {
        // The window is taken out of its sibling list and then put back: at the end for
        // HWND_BOTTOM, right after insertAfter when that is a sibling, and at the front otherwise
        // (HWND_TOP and handles not in the list included).
        std::vector<HWND>& siblings =
            window.parent ? FindLocked(window.parent)->children : station.topLevel;
        std::erase(siblings, window.handle);
        auto at = siblings.begin();
        if (pos.hwndInsertAfter == HWND_BOTTOM)
            at = siblings.end();
        else if (auto after = std::find(siblings.begin(), siblings.end(), pos.hwndInsertAfter);
                 after != siblings.end())
            at = after + 1;
        siblings.insert(at, window.handle);
    }
    if ((pos.flags & SWP_SHOWWINDOW) != 0)
        window.style |= WS_VISIBLE;
    if ((pos.flags & SWP_HIDEWINDOW) != 0)
        window.style &= ~WS_VISIBLE;
    // The flags and fields are rewritten to report what actually happened. WM_WINDOWPOSCHANGED
    // then sees the final rect, and NOMOVE or NOSIZE whenever the position or size ended up
    // unchanged.
    if (old.left == window.rect.left && old.top == window.rect.top)
        pos.flags |= SWP_NOMOVE;
    if (old.right - old.left == window.rect.right - window.rect.left &&
        old.bottom - old.top == window.rect.bottom - window.rect.top)
        pos.flags |= SWP_NOSIZE;
    pos.x = window.rect.left;
    pos.y = window.rect.top;
    pos.cx = window.rect.right - window.rect.left;
    pos.cy = window.rect.bottom - window.rect.top;
    // Showing, hiding or SWP_FRAMECHANGED count as a change even when nothing moved, so these
    // flags alone force invalidation.
    const bool changed = (pos.flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE) ||
                         (pos.flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED)) != 0;
    if (changed && (pos.flags & SWP_NOREDRAW) == 0) {
        InvalidateLocked(window, nullptr, true, true);
        // The parent is invalidated as well, since the area the window covered may have changed.
        if (Window* parent = window.parent ? FindLocked(window.parent) : nullptr)
            InvalidateLocked(*parent, nullptr, true, false);
    }
}

} // namespace

BOOL GetWindowRect(HWND hWnd, LPRECT rect) {
    if (rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The desktop has no Window object; its rect is the screen's.
    if (IsDesktop(hWnd)) {
        *rect = ScreenRect();
        return TRUE;
    }
    krd::MutexLock lock(gStationLock);
    const Window* window = FindLockedOrError(hWnd);
    if (window == nullptr)
        return FALSE;
    *rect = ScreenRectLocked(*window);
    return TRUE;
}

// Grows a client rect by the frame of the style; the menu argument is ignored. For example,
// (0,0,200,100) with insets {4,24,4,4} becomes (-4,-24,204,104).
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD exStyle) {
    if (rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const FrameInsets insets = InsetsOf(style, exStyle);
    *rect = RECT{rect->left - insets.left, rect->top - insets.top, rect->right + insets.right,
                 rect->bottom + insets.bottom};
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT rect) {
    if (rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (IsDesktop(hWnd)) {
        *rect = ScreenRect();
        return TRUE;
    }
    krd::MutexLock lock(gStationLock);
    const Window* window = FindLockedOrError(hWnd);
    if (window == nullptr)
        return FALSE;
    const RECT client = ClientAreaLocked(*window);
    *rect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
    return TRUE;
}

namespace {

/// The screen position of the client area's top left corner.
bool ClientOrigin(HWND hwnd, POINT& origin) KRD_EXCLUDES(gStationLock) {
    // The desktop's client coordinates are screen coordinates.
    if (IsDesktop(hwnd)) {
        origin = POINT{0, 0};
        return true;
    }
    krd::MutexLock lock(gStationLock);
    const Window* window = FindLockedOrError(hwnd);
    if (window == nullptr)
        return false;
    const RECT screen = ScreenRectLocked(*window);
    const RECT client = ClientAreaLocked(*window);
    // The origin is the window's screen position plus the client offset within it.
    origin = POINT{screen.left + client.left, screen.top + client.top};
    return true;
}

} // namespace

BOOL ScreenToClient(HWND hWnd, LPPOINT point) {
    POINT origin{};
    if (point == nullptr || !ClientOrigin(hWnd, origin))
        return FALSE;
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT point) {
    POINT origin{};
    if (point == nullptr || !ClientOrigin(hWnd, origin))
        return FALSE;
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

int GetSystemMetrics(int index) {
    // Both screen sizes come from the first monitor the display reports; unknown metrics give 0.
    const auto screen = [] { return TheDisplay().Monitors().front().monitor; };
    switch (index) {
    case SM_CXSCREEN:
        return screen().right - screen().left;
    case SM_CYSCREEN:
        return screen().bottom - screen().top;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CYCAPTION:
        return CurrentRenderer().CaptionHeight();
    case SM_CXFRAME:
    case SM_CYFRAME:
        // The frame metric is the width of a resizable frame in the current look.
        return CurrentRenderer().FrameWidth(WS_THICKFRAME, 0);
    case SM_CXICON: // icons keep their size on the screen: 32 and 16 design pixels
    case SM_CYICON:
        return krd::ScaleToScreen(32);
    case SM_CXSMICON:
    case SM_CYSMICON:
        return krd::ScaleToScreen(16);
    default:
        return 0;
    }
}

BOOL SetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    // The handle is checked before WM_WINDOWPOSCHANGING, so an unknown window gets
    // ERROR_INVALID_WINDOW_HANDLE without any message being sent.
    if (FindWindowObject(hWnd) == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    WINDOWPOS pos{hWnd, insertAfter, x, y, cx, cy, flags};
    // The window procedure receives pos by address and may change it before it is applied.
    if ((flags & SWP_NOSENDCHANGING) == 0)
        SendMessageA(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    {
        // The lock is held only around ApplyPosition, and the window is looked up again because
        // the message may have destroyed it. Both messages go out without the lock, so a window
        // procedure can call functions here that take it.
        krd::MutexLock lock(gStationLock);
        Window* window = FindLockedOrError(hWnd);
        if (window == nullptr)
            return FALSE;
        ApplyPosition(*window, pos);
    }
    // The display learns the new geometry before WM_WINDOWPOSCHANGED is sent.
    SyncTopLevel(hWnd);
    SendMessageA(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL repaint) {
    // Keeps the z-order and never activates. A repaint of FALSE suppresses invalidation.
    return SetWindowPos(hWnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

namespace {

/// Takes the window to its maximised, minimised or normal placement (by style bits).
void Place(HWND hwnd, int command) KRD_EXCLUDES(gStationLock) {
    RECT target{};
    {
        krd::MutexLock lock(gStationLock);
        Window* window = FindLocked(hwnd);
        if (window == nullptr)
            return;
        // The normal rect is saved only when leaving the normal state. Going from maximised to
        // minimised therefore keeps it for a later restore.
        const bool placed = (window->style & (WS_MAXIMIZE | WS_MINIMIZE)) != 0;
        if (!placed)
            window->restoreRect = window->rect;
        window->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
        // Maximising fills the parent's client area, or the whole screen for a top-level window.
        if (command == SW_MAXIMIZE) {
            window->style |= WS_MAXIMIZE;
            if (const Window* parent = window->parent ? FindLocked(window->parent) : nullptr) {
                const RECT client = ClientAreaLocked(*parent);
                target = RECT{0, 0, client.right - client.left, client.bottom - client.top};
            } else {
                target = ScreenRect();
            }
        } else if (command == SW_MINIMIZE) {
            window->style |= WS_MINIMIZE;
            // A minimised window takes its saved normal rect.
            target = window->restoreRect;
        } else {
            // Restoring returns to the saved normal rect; a window that is already normal keeps
            // its rect.
            target = placed ? window->restoreRect : window->rect;
        }
    }
    // Applied outside the lock through SetWindowPos, so the usual messages and repaint follow.
    // SWP_FRAMECHANGED forces them even when the rect stays the same.
    SetWindowPos(hwnd, nullptr, target.left, target.top, target.right - target.left,
                 target.bottom - target.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

} // namespace

// Records a minimised, maximised or normal state the display has set, changing only the style bits
// and the saved normal rect. Nothing happens when the window already has that state.
void krd::ui::TakePlacementFromDisplay(HWND hwnd, bool minimized, bool maximized) {
    const DWORD placement = minimized ? WS_MINIMIZE : maximized ? WS_MAXIMIZE : 0;
    {
        krd::MutexLock lock(gStationLock);
        Window* window = FindLocked(hwnd);
        if (window == nullptr || (window->style & (WS_MAXIMIZE | WS_MINIMIZE)) == placement)
            return;
        if ((window->style & (WS_MAXIMIZE | WS_MINIMIZE)) == 0)
            window->restoreRect = window->rect;
        window->style = (window->style & ~(WS_MAXIMIZE | WS_MINIMIZE)) | placement;
    }
    // The frame changes with the placement; WM_WINDOWPOSCHANGED brings WM_SIZE of the new kind.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

BOOL ShowWindow(HWND hWnd, int command) {
    bool wasVisible = false;
    bool placed = false;
    bool activatable = false;
    {
        // The window's state is read under the lock, and the work is done without it, since Place
        // and SetWindowPos take the lock themselves.
        krd::MutexLock lock(gStationLock);
        const Window* window = FindLockedOrError(hWnd);
        if (window == nullptr)
            return FALSE;
        wasVisible = (window->style & WS_VISIBLE) != 0;
        placed = (window->style & (WS_MAXIMIZE | WS_MINIMIZE)) != 0;
        // Only a top-level window of the calling thread's queue may be made active.
        activatable =
            (window->style & WS_CHILD) == 0 && window->queue->threadId == GetCurrentThreadId();
    }
    bool show = true;
    bool activate = false;
    // Commands not listed, such as SW_SHOWNA and SW_SHOWNOACTIVATE, show the window without
    // activating it.
    switch (command) {
    case SW_HIDE:
        show = false;
        break;
    case SW_SHOWMAXIMIZED:
        Place(hWnd, SW_MAXIMIZE);
        activate = true;
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        Place(hWnd, SW_MINIMIZE);
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        // Normal and restore commands leave an already normal window where it is.
        if (placed)
            Place(hWnd, SW_RESTORE);
        activate = true;
        break;
    case SW_SHOW:
        activate = true;
        break;
    default:
        break;
    }
    // WM_SHOWWINDOW and the visibility change are sent only when visibility actually flips.
    if (show != wasVisible) {
        SendMessageA(hWnd, WM_SHOWWINDOW, show, 0);
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                         (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }
    if (activate && activatable)
        SetActiveWindow(hWnd);
    // Returns the visibility before the call, not after it.
    return wasVisible ? TRUE : FALSE;
}
