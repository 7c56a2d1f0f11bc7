// WindowIcon.h: the icons a window shows in its caption and task bar entry (WM_SETICON).
#pragma once

#include "StationState.h"

namespace krd::ui {

/// WM_SETICON: sets the window's ICON_BIG or ICON_SMALL icon (null: back to the class icon)
/// and returns the one it had; the display shows the new one.
LRESULT SetWindowIcon(HWND hwnd, WPARAM kind, HICON icon) KRD_EXCLUDES(gStationLock);
/// WM_GETICON: the window's own icon of the kind; ICON_SMALL2 gives the small icon or, without
/// one, the big one.
LRESULT GetWindowIcon(HWND hwnd, WPARAM kind) KRD_EXCLUDES(gStationLock);

/// The icons the window shows: its own, else its class's (lock held).
HICON ShownBigIconLocked(const Window& window) KRD_REQUIRES(gStationLock);
HICON ShownSmallIconLocked(const Window& window) KRD_REQUIRES(gStationLock);

} // namespace krd::ui
