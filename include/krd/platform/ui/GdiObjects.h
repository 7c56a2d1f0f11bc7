// GdiObjects.h: bitmaps, brushes, pens and palettes, and what all drawing objects share
// (GetObjectA, DeleteObject, stock objects).
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/ui/GdiTypes.h>

/// A bitmap in the device's format (32 bits on the screen); a memory device context that still
/// holds its initial bitmap makes a monochrome one, as on Windows. Null for a size that is not
/// positive or larger than 32767 in either direction (ERROR_INVALID_PARAMETER).
KRD_API HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);

/// A bitmap of the size and colour depth (1 or 32 bits per pixel); bits, when given, are rows of
/// the device-dependent format (32 bits: blue, green, red, unused) from the top.
KRD_API HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                             const void* bits);

KRD_API HBRUSH CreateSolidBrush(COLORREF color);
KRD_API HPEN CreatePen(int style, int width, COLORREF color);

/// A logical palette with the entries of the structure (version 0x300).
KRD_API HPALETTE CreatePalette(const LOGPALETTE* palette);
/// Copies count entries from start; with null entries the palette's entry count.
KRD_API UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);

/// Describes the object: a BITMAP for a bitmap, a LOGFONTA for a font, a WORD entry count for a
/// palette. Returns the bytes written, or with a null buffer the bytes needed; 0 on failure.
KRD_API int GetObjectA(HANDLE object, int size, LPVOID buffer);

/// Frees the object. FALSE for a handle that is no object and for a bitmap still selected into
/// a device context; stock objects stay and give TRUE.
KRD_API BOOL DeleteObject(HGDIOBJ object);

KRD_API HGDIOBJ GetStockObject(int index);
