// CMFCImageListHighDpiAware.h: toolbar image sets built from bitmap resources and icons, scaled
// to the screen's resolution.
#pragma once

#include <krd/platform/afx/CImageList.h>
#include <krd/platform/afx/CMFCToolBarImages.h>

/// A toolbar image set that scales itself to the screen: images drawn for 96 DPI keep their
/// size on screens of higher resolution. No data of its own.
class KRD_API CMFCImageListHighDpiAware : public CMFCToolBarImages {
public:
    /// Builds the set from the bitmap resource (found through the resource chain) with images
    /// width wide and as tall as the bitmap, the transparent colour ((COLORREF)-1: none), a
    /// 24-bit bitmap made 32 bits deep, and scales it (SmoothResizeDpiAware). bitsPerPixel gets
    /// the set's depth. 0 when the bitmap cannot be loaded or the set is not scaled.
    int Create(const char* resourceName, int width, COLORREF transparent, int& bitsPerPixel);
    int Create(const char* resourceName, int width, COLORREF transparent);
    /// Appends the whole bitmap resource as one image (scaled to this set's image size when it
    /// differs). 1 when appended, else 0.
    int Add(const char* resourceName, COLORREF transparent);
    /// Makes the set the icon alone: the icon's size, its alpha kept, then scaled.
    void InitFrom(HICON icon);
    /// Creates an image list with the set's images: ILC_MASK unless the set is 32 bits deep,
    /// and the colour flag of the depth (8, 16, 24, 32; ILC_COLOR4 for any other), the
    /// transparent colour as mask colour. 1 when the images were added, else 0. The second
    /// argument has no effect.
    int GetAsImageList(CImageList& list, int unused = 0);

    /// Scales the set to the screen: nothing to do (1) within 10% of 96 DPI; a set of fewer
    /// than 24 bits is not scaled (0); else the result of SmoothResize by DPI / 96. 0 for a set
    /// without bitmap.
    static int SmoothResizeDpiAware(CMFCToolBarImages& images);
};
