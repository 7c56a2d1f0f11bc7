// CImageListHighDpiAware.cpp: an image list from a bitmap resource at the screen's resolution.
#include <krd/drawing/CImageListHighDpiAware.h>

#include <krd/drawing/CMFCImageListHighDpiAware.h>
#include <krd/platform/base/detail/InitOrder.h>

// Programs name the empty list as an object of the library, so it is one of its exported
// objects, built before the start-up.
KRD_EXPORTED_OBJECT CImageListHighDpiAware CImageListHighDpiAware::Empty;

// MAKEINTRESOURCEA turns the numeric ID into the pointer form that resource calls accept, so both
// overloads load through the string path.
int CImageListHighDpiAware::Create(UINT bitmapId, int width, int grow, COLORREF transparent) {
    return Create(MAKEINTRESOURCEA(bitmapId), width, grow, transparent);
}

int CImageListHighDpiAware::Create(const char* resourceName, int width, int grow,
                                   COLORREF transparent) {
    // Fills the member list and returns 1 on success, or 0 when loading or building fails.
    return GetAsImageList(m_list, resourceName, width, grow, transparent);
}

int CImageListHighDpiAware::GetAsImageList(CImageList& list, const char* resourceName, int width,
                                           int grow, COLORREF transparent) {
    int bitsPerPixel = 0;
    return GetAsImageList(list, resourceName, width, grow, transparent, bitsPerPixel);
}

int CImageListHighDpiAware::GetAsImageList(CImageList& list, const char* resourceName, int width,
                                           int grow, COLORREF transparent, int& bitsPerPixel) {
    // A temporary image set loads and scales the bitmap, its strip is copied into list, and the
    // set is discarded on return. bitsPerPixel reports the depth after any 24-bit image has been
    // converted to 32 bits.
    CMFCImageListHighDpiAware images;
    if (!images.Create(resourceName, width, transparent, bitsPerPixel))
        return 0;
    return images.GetAsImageList(list, grow);
}

BOOL CImageListHighDpiAware::DeleteImageList() {
    return m_list.DeleteImageList();
}

HICON CImageListHighDpiAware::ExtractIcon(int index) {
    // Flags 0 draw normally. Each call makes a new icon that the caller owns, and an index out of
    // range gives null.
    return ImageList_GetIcon(m_list, index, 0);
}

int CImageListHighDpiAware::GetImageCount() const {
    return m_list.GetImageCount();
}

CSize CImageListHighDpiAware::GetImageSize() const {
    IMAGEINFO info{};
    // All images of a list share one size, so the first image's rectangle gives it; an empty list
    // gives 0 x 0.
    if (!m_list.GetImageInfo(0, &info))
        return CSize(0, 0);
    return CSize(info.rcImage.right - info.rcImage.left, info.rcImage.bottom - info.rcImage.top);
}

// Returns the previous background colour.
COLORREF CImageListHighDpiAware::SetBkColor(COLORREF color) {
    return m_list.SetBkColor(color);
}

COLORREF CImageListHighDpiAware::GetBkColor() const {
    return m_list.GetBkColor();
}

BOOL CImageListHighDpiAware::DrawIndirect(IMAGELISTDRAWPARAMS* params) {
    return m_list.DrawIndirect(params);
}

BOOL CImageListHighDpiAware::DrawIndirect(CDC* dc, int index, POINT point, SIZE size, POINT origin,
                                          UINT style, DWORD rop, COLORREF background,
                                          COLORREF foreground, DWORD state, DWORD frame,
                                          COLORREF effect) {
    return m_list.DrawIndirect(dc, index, point, size, origin, style, rop, background, foreground,
                               state, frame, effect);
}
