// CMFCImageListHighDpiAware.cpp: image sets from bitmap resources and icons, scaled to the
// screen's resolution, and image lists made from them.
#include <krd/drawing/CMFCImageListHighDpiAware.h>

#include <krd/drawing/CDpiAwareUmrechnung.h>
#include <krd/drawing/IconSize.h>
#include <krd/platform/afx/ResourceChain.h>
#include <krd/platform/system/Resources.h>
#include <krd/platform/ui/GdiObjects.h>
#include <krd/platform/ui/Icons.h>

#include <cmath>

namespace {

// Screens within this much of 96 DPI (86.4 to 105.6) keep the images as drawn: scaling by a
// few per cent would only blur them.
constexpr double kScaleTolerance = 0.1;

/// The size of the bitmap resource, or 0 x 0 when it cannot be loaded.
CSize BitmapResourceSize(const char* resourceName) {
    // The bitmap is loaded from the module in the resource chain that holds it, only to read its
    // dimensions, and then deleted.
    HBITMAP bitmap = LoadBitmapA(AfxFindResourceHandle(resourceName, RT_BITMAP), resourceName);
    if (!bitmap)
        return CSize(0, 0);
    BITMAP info{};
    // If GetObjectA fails, info stays zeroed and the width of 0 makes callers return 0.
    GetObjectA(bitmap, sizeof info, &info);
    DeleteObject(bitmap);
    return CSize(info.bmWidth, info.bmHeight);
}

UINT ColorFlag(int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 8:
        return ILC_COLOR8;
    case 16:
        return ILC_COLOR16;
    case 24:
        return ILC_COLOR24;
    case 32:
        return ILC_COLOR32;
    // Depths not listed, such as 1 or 4, get the 4-bit flag.
    default:
        return ILC_COLOR4;
    }
}

} // namespace

int CMFCImageListHighDpiAware::Create(const char* resourceName, int width, COLORREF transparent,
                                      int& bitsPerPixel) {
    const CSize bitmap = BitmapResourceSize(resourceName);
    if (bitmap.cx <= 0)
        return 0;
    // width is one image's width and the height is the whole strip's, so a 160 x 16 resource with
    // width 16 holds ten images in one row.
    SetImageSize(CSize(width, bitmap.cy), FALSE);
    SetTransparentColor(transparent);
    if (!Load(resourceName))
        return 0;
    bitsPerPixel = GetBitsPerPixel();
    // A 24-bit image is converted to 32 bits using the transparent colour, and the depth is read
    // again so the caller sees 32.
    if (bitsPerPixel == 24) {
        ConvertTo32Bits(transparent);
        bitsPerPixel = GetBitsPerPixel();
    }
    // A load that succeeds still returns 0 here when scaling is needed but the depth is below 24
    // bits.
    return SmoothResizeDpiAware(*this);
}

int CMFCImageListHighDpiAware::Create(const char* resourceName, int width, COLORREF transparent) {
    int bitsPerPixel = 0;
    return Create(resourceName, width, transparent, bitsPerPixel);
}

int CMFCImageListHighDpiAware::Add(const char* resourceName, COLORREF transparent) {
    const CSize bitmap = BitmapResourceSize(resourceName);
    if (bitmap.cx <= 0)
        return 0;
    CMFCToolBarImages whole;
    // The whole bitmap becomes a single image, unscaled, appended to the set; the result is 1 when
    // it was added and 0 otherwise.
    whole.SetImageSize(bitmap);
    whole.SetTransparentColor(transparent);
    if (!whole.Load(resourceName))
        return 0;
    return AddImage(whole, 0) >= 0 ? 1 : 0;
}

void CMFCImageListHighDpiAware::InitFrom(HICON icon) {
    Clear();
    SetImageSize(GetIconSize(icon));
    AddIcon(icon, TRUE);
    SmoothResizeDpiAware(*this);
}

int CMFCImageListHighDpiAware::GetAsImageList(CImageList& list, int) {
    HBITMAP bitmap = GetImageWell();
    const CSize size = GetImageSize();
    const int bitsPerPixel = GetBitsPerPixel();
    // A 32-bit strip carries its own transparency and gets no mask. Other depths get ILC_MASK,
    // with the mask built by ImageList_AddMasked from the transparent colour.
    const UINT flags = (bitsPerPixel == 32 ? 0u : ILC_MASK) | ColorFlag(bitsPerPixel);
    if (!list.Create(size.cx, size.cy, flags, 0, 0))
        return 0;
    return ImageList_AddMasked(list, bitmap, GetTransparentColor()) >= 0 ? 1 : 0;
}

int CMFCImageListHighDpiAware::SmoothResizeDpiAware(CMFCToolBarImages& images) {
    if (!images.IsValid() || !images.GetImageWell())
        return 0;
    // The vertical resolution alone sets the factor for both axes. At 144 DPI the factor is 1.5
    // and the set is resized; at 100 DPI it is 1.04, so the set is kept and 1 is returned.
    const double scale = CDpiAwareUmrechnung::PixelYToScreenDouble(1.0);
    if (std::fabs(scale - 1.0) <= kScaleTolerance)
        return 1;
    if (images.GetBitsPerPixel() < 24)
        return 0;
    return images.SmoothResize(scale);
}
