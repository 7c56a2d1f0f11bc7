// DibFunctions.h: device-independent bitmaps read from ".bmp" files and drawn stretched.
#pragma once

#include <krd/platform/base/AfxCoordinates.h>
#include <krd/platform/base/KrdApi.h>
#include <krd/platform/ui/CDC.h>

/// Reads a ".bmp" file into a new fixed global memory block holding the file without its
/// 14-byte file header (the caller frees it with GlobalFree). For bitmaps of at most 256 colours
/// the palette receives their colour table. FALSE, with nothing allocated, for a file that is
/// missing, not a bitmap, or whose header does not fit the file.
KRD_API BOOL LoadBMP(const char* file, HGLOBAL* dib, CPalette* palette);

/// Draws the bitmap of the block stretched into the rectangle; a palette is selected and
/// realised first on palette devices. A block whose header does not fit it draws nothing.
KRD_API void DrawDIB(CDC* dc, HGLOBAL dib, CPalette* palette, CRect rect);
KRD_API void DrawDIB(HDC dc, HGLOBAL dib, CPalette* palette, CRect rect);
