// MouseInput.h: the pointer: capture, double-clicks and the wheel, and how a display's pointer
// events become the mouse messages of the window under the pointer.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/ui/WinUser.h>

#ifndef WM_CAPTURECHANGED
#define WM_CAPTURECHANGED 0x0215
#endif
#ifndef WM_MOUSEHWHEEL
#define WM_MOUSEHWHEEL 0x020E
#endif
#define WHEEL_DELTA 120
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37

/// The window of the calling thread gets every pointer message until ReleaseCapture, wherever
/// the pointer is; the window that had the capture gets WM_CAPTURECHANGED. Returns the window
/// that had it. Null with ERROR_INVALID_WINDOW_HANDLE for a window not of this thread.
KRD_API HWND SetCapture(HWND hWnd);
KRD_API BOOL ReleaseCapture();
/// The calling thread's capture window, or null.
KRD_API HWND GetCapture();
/// The time between the two clicks of a double-click, in milliseconds.
KRD_API UINT GetDoubleClickTime();

namespace krd::ui {

/// A display reports the pointer over one of its top-level windows (screen coordinates): a
/// move (WM_MOUSEMOVE) or a button (WM_xBUTTONDOWN/UP) with the MK_ keys held after it. It
/// becomes the message of the capture window of the window's thread, or of the deepest enabled
/// window under the point; a second press of the same button on the same window soon enough and
/// near enough becomes WM_xBUTTONDBLCLK where the window's class asks for double-clicks.
/// Returns the window the message was posted to, or null.
KRD_API HWND DeliverPointerInput(HWND topLevel, POINT screen, UINT message, WPARAM keys,
                                 DWORD time);
/// A turn of the wheel (a multiple of WHEEL_DELTA, positive away from the person or to the
/// right), posted as WM_MOUSEWHEEL or WM_MOUSEHWHEEL with the screen point to the capture
/// window or the window under the pointer.
KRD_API HWND DeliverWheelInput(HWND topLevel, POINT screen, WPARAM keys, int delta,
                               bool horizontal);

} // namespace krd::ui
