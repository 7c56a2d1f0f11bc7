// DeviceContext.h: device contexts (screen, memory, window) and drawing on them: selection,
// colours, fills, lines, pixels, block transfers and device-independent bitmaps.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/ui/GdiTypes.h>

/// A memory device context compatible with the device (the screen for null), holding a 1 x 1
/// monochrome bitmap until another bitmap is selected.
KRD_API HDC CreateCompatibleDC(HDC dc);
KRD_API BOOL DeleteDC(HDC dc);

/// A device context of the window's client area; for a null window the screen (the headless
/// screen has 96 dots per inch unless KRD_DPI sets another value). Free it with ReleaseDC.
KRD_API HDC GetDC(HWND window);
KRD_API int ReleaseDC(HWND window, HDC dc);

/// Saves the state (selected objects, colours, modes, position); returns the new level or 0.
KRD_API int SaveDC(HDC dc);
/// Restores the state of level (a negative level counts back from the latest).
KRD_API BOOL RestoreDC(HDC dc, int savedLevel);

KRD_API int GetDeviceCaps(HDC dc, int index);

/// Selects a bitmap (memory device contexts only), brush, pen or font; returns the object it
/// replaces, or null on failure.
KRD_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
KRD_API HGDIOBJ GetCurrentObject(HDC dc, UINT type);
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7

KRD_API HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
/// Maps the selected palette into the system palette; the headless screen is a true-colour
/// device without a system palette, so no entry needs mapping (0).
KRD_API UINT RealizePalette(HDC dc);

KRD_API COLORREF SetTextColor(HDC dc, COLORREF color);
KRD_API COLORREF GetTextColor(HDC dc);
KRD_API COLORREF SetBkColor(HDC dc, COLORREF color);
KRD_API COLORREF GetBkColor(HDC dc);
KRD_API int SetBkMode(HDC dc, int mode);
KRD_API int GetBkMode(HDC dc);

/// Moves the origin of the device's coordinates (in device units).
KRD_API BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
KRD_API BOOL GetViewportOrgEx(HDC dc, LPPOINT origin);
/// Narrows the clipping region to its intersection with the rectangle (logical coordinates).
KRD_API int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
#define NULLREGION 1
#define SIMPLEREGION 2
#define RGN_ERROR 0

/// Fills the rectangle (right and bottom excluded) with the brush.
KRD_API int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
/// Outlines the rectangle with the selected pen and fills its inside with the selected brush.
KRD_API BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
KRD_API BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
/// Draws from the current position to the point (excluded) with the selected pen.
KRD_API BOOL LineTo(HDC dc, int x, int y);
KRD_API COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
/// The colour at the point, CLR_INVALID outside the bitmap or clipping region.
KRD_API COLORREF GetPixel(HDC dc, int x, int y);

/// Copies a rectangle between device contexts (SRCCOPY), or fills it (PATCOPY, BLACKNESS,
/// WHITENESS; the source is then unused).
KRD_API BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource,
                    int ySource, DWORD rop);
/// Copies and scales a rectangle; negative sizes mirror.
KRD_API BOOL StretchBlt(HDC dest, int xDest, int yDest, int widthDest, int heightDest, HDC source,
                        int xSource, int ySource, int widthSource, int heightSource, DWORD rop);
/// Draws a rectangle of a device-independent bitmap scaled into the destination rectangle. The
/// source rectangle is in the bitmap's own orientation (from the lower-left corner for a
/// bottom-up bitmap). Returns the number of scan lines drawn, 0 on failure. bits must hold the
/// rows the header describes (for run-length compression: biSizeImage bytes).
KRD_API int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSource,
                          int ySource, int sourceWidth, int sourceHeight, const void* bits,
                          const BITMAPINFO* info, UINT usage, DWORD rop);
