// Fonts.h: logical fonts and text on device contexts: creation, metrics, extents and drawing.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/ui/GdiTypes.h>

/// A logical font. A negative height is the character height in pixels, a positive one the cell
/// height (character height plus internal leading), 0 a default of 8 points. "MS Shell Dlg",
/// "MS Shell Dlg 2", "MS Sans Serif" and an empty face name use DejaVu Sans; other names are
/// matched by fontconfig, which falls back to a similar installed font.
KRD_API HFONT CreateFontIndirectA(const LOGFONTA* logFont);
KRD_API HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight,
                          DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                          DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                          DWORD pitchAndFamily, LPCSTR faceName);

/// Width of the text (Windows-1252, count bytes) and the height of the font, in the selected
/// font of the device context.
KRD_API BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size);
KRD_API BOOL GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics);

/// Draws the text with its top-left corner at (x, y) in the text colour, on the background
/// colour when the background mode is OPAQUE.
KRD_API BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count);

/// Draws the text (count -1: up to the NUL) formatted into the rectangle: alignment, one line or
/// several (DT_SINGLELINE, DT_WORDBREAK), "&" marks an underlined character unless DT_NOPREFIX,
/// DT_END_ELLIPSIS shortens, DT_CALCRECT only measures and sets the rectangle's right and
/// bottom. Returns the height of the text, 0 on failure.
KRD_API int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);
