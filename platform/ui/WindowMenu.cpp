// WindowMenu.cpp: the menu bar a window holds.
#include <krd/platform/base/LastError.h>
#include <krd/platform/ui/Menus.h>
#include <krd/platform/ui/Paint.h>

#include "StationState.h"

using namespace krd::ui;

HMENU GetMenu(HWND hWnd) KRD_EXCLUDES(gStationLock) {
    krd::MutexLock lock(gStationLock);
    const Window* window = FindLockedOrError(hWnd);
    // Child windows give null, whatever their menu field holds.
    return window != nullptr && (window->style & WS_CHILD) == 0 ? window->menu : nullptr;
}

BOOL SetMenu(HWND hWnd, HMENU menu) KRD_EXCLUDES(gStationLock) {
    krd::MutexLock lock(gStationLock);
    Window* window = FindLockedOrError(hWnd);
    if (window == nullptr)
        return FALSE;
    if ((window->style & WS_CHILD) != 0) {
        // Child windows can't hold a menu bar.
        SetLastError(ERROR_CHILD_WINDOW_MENU);
        return FALSE;
    }
    window->menu = menu;
    return TRUE;
}

BOOL DrawMenuBar(HWND hWnd) {
    // Invalidates the window together with its frame, so both are redrawn.
    return RedrawWindow(hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}
