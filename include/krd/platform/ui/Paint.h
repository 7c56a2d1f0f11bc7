// Paint.h: invalid areas, WM_PAINT and the paint device context of a window.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/ui/WinUser.h>

/// Adds the rectangle (client coordinates; NULL is the whole client area) to the window's
/// update area; WM_PAINT follows when the queue holds nothing more urgent.
KRD_API BOOL InvalidateRect(HWND hWnd, const RECT* rect, BOOL erase);
KRD_API BOOL ValidateRect(HWND hWnd, const RECT* rect);
KRD_API BOOL GetUpdateRect(HWND hWnd, LPRECT rect, BOOL erase);
/// Sends WM_PAINT at once when the window has an update area.
KRD_API BOOL UpdateWindow(HWND hWnd);
KRD_API BOOL RedrawWindow(HWND hWnd, const RECT* updateRect, HRGN updateRegion, UINT flags);
/// Prepares painting: erases the background when asked (WM_ERASEBKGND), empties the update
/// area and gives a device context clipped to the window's client area.
KRD_API HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT paint);
KRD_API BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* paint);
