// ImageList.h: image lists: images of one size kept together with their masks, added from
// bitmaps and icons and drawn transparent, blended or as their masks.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/ui/GdiTypes.h>

// ImageList_Create flags: a mask, and the colour depth.
#define ILC_MASK 0x00000001u
#define ILC_COLOR 0x00000000u
#define ILC_COLORDDB 0x000000FEu
#define ILC_COLOR4 0x00000004u
#define ILC_COLOR8 0x00000008u
#define ILC_COLOR16 0x00000010u
#define ILC_COLOR24 0x00000018u
#define ILC_COLOR32 0x00000020u

// Drawing styles.
#define ILD_NORMAL 0x00000000u
#define ILD_TRANSPARENT 0x00000001u
#define ILD_BLEND25 0x00000002u
#define ILD_FOCUS ILD_BLEND25
#define ILD_BLEND50 0x00000004u
#define ILD_SELECTED ILD_BLEND50
#define ILD_BLEND ILD_BLEND50
#define ILD_MASK 0x00000010u
#define ILD_IMAGE 0x00000020u

// Drawing states of ImageList_DrawIndirect.
#define ILS_NORMAL 0x00000000u
#define ILS_ALPHA 0x00000008u

#define CLR_NONE 0xFFFFFFFFu
#define CLR_DEFAULT 0xFF000000u

struct IMAGEINFO {
    HBITMAP hbmImage;
    HBITMAP hbmMask;
    int Unused1;
    int Unused2;
    RECT rcImage;
};

struct IMAGELISTDRAWPARAMS {
    DWORD cbSize;
    HIMAGELIST himl;
    int i;
    HDC hdcDst;
    int x;
    int y;
    int cx; ///< 0: the image's width
    int cy;
    int xBitmap; ///< where in the image drawing starts
    int yBitmap;
    COLORREF rgbBk; ///< CLR_DEFAULT: the list's background colour; CLR_NONE: transparent
    COLORREF rgbFg; ///< blend colour; CLR_DEFAULT: the highlight colour
    UINT fStyle;
    DWORD dwRop;
    DWORD fState; ///< ILS_ALPHA: Frame is the opacity (0..255)
    DWORD Frame;
    COLORREF crEffect;
};

/// A new image list of images cx x cy. The colour depth of ILC_COLORxx decides how images keep
/// their transparency: 32-bit lists keep an alpha channel, others only a mask (with ILC_MASK),
/// so an alpha below 128 becomes transparent there. Null with ERROR_INVALID_PARAMETER for a
/// size that is not positive.
KRD_API HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
KRD_API BOOL ImageList_Destroy(HIMAGELIST list);
/// A new list with the same images, size, flags and background colour.
KRD_API HIMAGELIST ImageList_Duplicate(HIMAGELIST list);

KRD_API int ImageList_GetImageCount(HIMAGELIST list);
KRD_API BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
/// Sets the image size and removes every image.
KRD_API BOOL ImageList_SetIconSize(HIMAGELIST list, int cx, int cy);

/// Appends the whole images of the bitmap (cx wide each, from the left; it must be at least cy
/// tall). With ILC_MASK the mask bitmap's white pixels are transparent; a 32-bit list takes the
/// bitmap's alpha. The index of the first new image, or -1.
KRD_API int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
/// The same, with the pixels of the colour transparent (none for CLR_NONE).
KRD_API int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask);
/// Replaces image index (-1: appends) with the icon scaled to the image size; the index, or -1.
KRD_API int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
#define ImageList_AddIcon(list, icon) ImageList_ReplaceIcon(list, -1, icon)
/// Replaces image index with the first image of the bitmap.
KRD_API BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask);
/// Removes image index, or every image for -1.
KRD_API BOOL ImageList_Remove(HIMAGELIST list, int index);
#define ImageList_RemoveAll(list) ImageList_Remove(list, -1)

/// The list's bitmaps (owned by the list, valid until it changes): every image side by side in
/// the list's colour depth, and with ILC_MASK the 1-bit mask; rcImage is image index's place.
KRD_API BOOL ImageList_GetImageInfo(HIMAGELIST list, int index, IMAGEINFO* info);
/// A new icon with image index and its transparency; the caller destroys it.
KRD_API HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT flags);

/// The colour drawn under the transparent pixels by ILD_NORMAL; CLR_NONE for none (the start).
/// Returns the colour before.
KRD_API COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
KRD_API COLORREF ImageList_GetBkColor(HIMAGELIST list);

/// Draws image index at (x, y). ILD_TRANSPARENT leaves the transparent pixels as they are,
/// ILD_NORMAL fills them with the background colour (when there is one); ILD_MASK draws the
/// mask (black opaque, white transparent); ILD_IMAGE the colours without transparency;
/// ILD_BLEND25 and ILD_BLEND50 mix the colours with the highlight colour.
KRD_API BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
/// The same with a drawn size (0: the image's; the image is cut, not scaled), a background
/// colour (CLR_DEFAULT: the list's) and a blend colour (CLR_DEFAULT: the highlight colour).
KRD_API BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy,
                              COLORREF background, COLORREF foreground, UINT style);
KRD_API BOOL ImageList_DrawIndirect(IMAGELISTDRAWPARAMS* params);
