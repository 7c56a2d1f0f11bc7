// HitTest.h: what DefWindowProc answers for WM_NCHITTEST and WM_SETCURSOR.
#pragma once

#include <krd/platform/ui/WinUser.h>

namespace krd::ui {

/// The part of the window the screen point lies on: client area, caption, a sizing edge or
/// corner (WS_THICKFRAME), another border, or nothing.
LRESULT DefaultHitTest(HWND hwnd, POINT screen);
/// The cursor for the part hit: the parent decides first; the wait cursor while one is wanted;
/// the class cursor in the client area, the sizing arrows on the edges, else the arrow. TRUE
/// when a cursor was set.
LRESULT DefaultSetCursor(HWND hwnd, WPARAM cursorWindow, LPARAM hitAndMessage);

} // namespace krd::ui
