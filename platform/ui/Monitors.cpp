// Monitors.cpp: the display's screens as monitor handles, and the work area.
#include <krd/platform/base/LastError.h>
#include <krd/platform/ui/Monitors.h>
#include <krd/platform/ui/Window.h>

#include "DisplayBackend.h"

#include <algorithm>
#include <climits>
#include <vector>

using krd::ui::MonitorArea;

namespace {

// A handle is the screen's place in the list plus one, so that none is null.
HMONITOR HandleOf(size_t index) {
    // The first screen, at index 0, gets handle 1; GetMonitorInfoA takes the one off again to find
    // the screen.
    return reinterpret_cast<HMONITOR>(index + 1);
}

// Area shared by the two rectangles, or 0 when they only touch or lie apart: {0,0,10,10} and
// {5,5,20,20} share 5 by 5, so 25.
long Overlap(const RECT& a, const RECT& b) {
    const long width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const long height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return width > 0 && height > 0 ? width * height : 0;
}

// Square of the gap between the rectangle and the screen, counting an axis as 0 where they overlap
// on it: {0,0,10,10} against a screen starting at x 15 and spanning the same rows gives dx 5, dy
// 0, so 25.
long DistanceSquared(const RECT& rect, const RECT& screen) {
    const long dx = std::max<long>({screen.left - rect.right, rect.left - screen.right, 0});
    const long dy = std::max<long>({screen.top - rect.bottom, rect.top - screen.bottom, 0});
    return dx * dx + dy * dy;
}

// The screen sharing the most area wins, the earlier one on a tie since only a larger area
// replaces it; with no overlap at all, MONITOR_DEFAULTTONULL gives null, MONITOR_DEFAULTTOPRIMARY
// the first screen, and any other flag the nearest screen.
HMONITOR MonitorOf(const RECT& rect, DWORD flags) {
    const std::vector<MonitorArea> monitors = krd::ui::TheDisplay().Monitors();
    size_t best = 0;
    long most = 0;
    for (size_t index = 0; index < monitors.size(); ++index) {
        if (const long area = Overlap(rect, monitors[index].monitor); area > most) {
            most = area;
            best = index;
        }
    }
    if (most > 0)
        return HandleOf(best);
    if (flags == MONITOR_DEFAULTTONULL)
        return nullptr;
    if (flags == MONITOR_DEFAULTTOPRIMARY)
        return HandleOf(0);
    // Nearest by squared distance, which orders screens the same as true distance without a square
    // root; the earlier screen keeps a tie.
    long nearest = LONG_MAX;
    for (size_t index = 0; index < monitors.size(); ++index) {
        if (const long distance = DistanceSquared(rect, monitors[index].monitor);
            distance < nearest) {
            nearest = distance;
            best = index;
        }
    }
    return HandleOf(best);
}

} // namespace

HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags) {
    if (rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // An empty rectangle counts as the point at its corner.
    const RECT area = rect->right > rect->left && rect->bottom > rect->top
                          ? *rect
                          : RECT{rect->left, rect->top, rect->left + 1, rect->top + 1};
    return MonitorOf(area, flags);
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
    // A point is the one-pixel rectangle at it, so it lies on a screen exactly when that rectangle
    // overlaps it.
    const RECT area{point.x, point.y, point.x + 1, point.y + 1};
    return MonitorOf(area, flags);
}

HMONITOR MonitorFromWindow(HWND hWnd, DWORD flags) {
    RECT rect{};
    // A window whose rectangle cannot be read counts as off every screen: null for
    // MONITOR_DEFAULTTONULL, else the first screen.
    if (!GetWindowRect(hWnd, &rect))
        return flags == MONITOR_DEFAULTTONULL ? nullptr : HandleOf(0);
    return MonitorFromRect(&rect, flags);
}

BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info) {
    const std::vector<MonitorArea> monitors = krd::ui::TheDisplay().Monitors();
    // Handles run from 1 to the screen count, so 0 or anything past the count is refused before
    // indexing.
    const auto index = reinterpret_cast<std::uintptr_t>(monitor);
    if (info == nullptr || info->cbSize < sizeof(MONITORINFO) || index == 0 ||
        index > monitors.size()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->rcMonitor = monitors[index - 1].monitor;
    info->rcWork = monitors[index - 1].work;
    // The first screen in the display's list is the primary one.
    info->dwFlags = index == 1 ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}

BOOL SystemParametersInfoA(UINT action, UINT, LPVOID param, UINT) {
    // Only the work area query is answered, from the first screen; every other action fails.
    if (action != SPI_GETWORKAREA || param == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *static_cast<RECT*>(param) = krd::ui::TheDisplay().Monitors().front().work;
    return TRUE;
}
