// WindowIcon.cpp: the icons a window shows in its caption and task bar entry (WM_SETICON).
#include "WindowIcon.h"

#include "DisplayBackend.h"

#include <utility>

namespace krd::ui {

// Only ICON_BIG and ICON_SMALL can be set. ICON_SMALL2 and other kinds return 0 with nothing
// changed.
LRESULT SetWindowIcon(HWND hwnd, WPARAM kind, HICON icon) {
    if (kind != ICON_BIG && kind != ICON_SMALL)
        return 0;
    HICON previous = nullptr;
    {
        MutexLock lock(gStationLock);
        Window* window = FindLocked(hwnd);
        if (window == nullptr)
            return 0;
        HICON& slot = kind == ICON_BIG ? window->bigIcon : window->smallIcon;
        // The swap is done under the lock, so the icon returned is exactly the one replaced.
        previous = std::exchange(slot, icon);
    }
    // Runs after the lock is released.
    SyncTopLevel(hwnd); // the display shows the icon with the window
    return reinterpret_cast<LRESULT>(previous);
}

// Gives only the window's own icon, never the class's; unknown kinds give null.
LRESULT GetWindowIcon(HWND hwnd, WPARAM kind) {
    MutexLock lock(gStationLock);
    const Window* window = FindLocked(hwnd);
    if (window == nullptr)
        return 0;
    HICON icon = nullptr;
    if (kind == ICON_BIG)
        icon = window->bigIcon;
    else if (kind == ICON_SMALL)
        icon = window->smallIcon;
    else if (kind == ICON_SMALL2)
        icon = window->smallIcon != nullptr ? window->smallIcon : window->bigIcon;
    return reinterpret_cast<LRESULT>(icon);
}

HICON ShownBigIconLocked(const Window& window) {
    if (window.bigIcon != nullptr)
        return window.bigIcon;
    // A window without a class shows no class icon.
    return window.windowClass ? window.windowClass->icon : nullptr;
}

HICON ShownSmallIconLocked(const Window& window) {
    if (window.smallIcon != nullptr)
        return window.smallIcon;
    return window.windowClass ? window.windowClass->smallIcon : nullptr;
}

} // namespace krd::ui
