// CImageList.cpp: the framework's image list object.
#include <krd/platform/afx/CImageList.h>

#include <krd/platform/afx/ResourceChain.h>
#include <krd/platform/system/Resources.h>
#include <krd/platform/ui/GdiObjects.h>
#include <krd/platform/ui/Icons.h>

// Destroys any held list. To keep a list past the object's end, take it with Detach first.
CImageList::~CImageList() {
    DeleteImageList();
}

// Refuses a null handle and refuses while a list is already held, so a held list is never
// overwritten. On FALSE, the caller still owns the handle.
BOOL CImageList::Attach(HIMAGELIST list) {
    if (!list || m_hImageList)
        return FALSE;
    m_hImageList = list;
    return TRUE;
}

HIMAGELIST CImageList::Detach() {
    HIMAGELIST list = m_hImageList;
    m_hImageList = nullptr;
    return list;
}

// Detach clears the member before destroying, so the object is empty afterwards even if the
// destroy fails.
BOOL CImageList::DeleteImageList() {
    if (!m_hImageList)
        return FALSE;
    return ImageList_Destroy(Detach());
}

// The old list goes first. If ImageList_Create fails, attaching null returns FALSE and the object
// stays empty.
BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
    DeleteImageList();
    return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask) {
    return Create(MAKEINTRESOURCEA(bitmapId), cx, grow, mask);
}

// The image height is the bitmap's height, and the bitmap is cut into images cx pixels wide. A 160
// by 16 bitmap with cx 16 gives ten 16 by 16 images. Pixels of the mask colour become transparent.
// The list keeps its own copy, so the loaded bitmap is deleted. On failure, the half-built list is
// destroyed.
BOOL CImageList::Create(LPCSTR bitmapName, int cx, int grow, COLORREF mask) {
    HBITMAP bitmap = LoadBitmapA(AfxFindResourceHandle(bitmapName, RT_BITMAP), bitmapName);
    if (!bitmap)
        return FALSE;
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    const BOOL ok = Create(cx, info.bmHeight, ILC_MASK | ILC_COLOR32, 0, grow) &&
                    ImageList_AddMasked(m_hImageList, bitmap, mask) >= 0;
    DeleteObject(bitmap);
    if (!ok)
        DeleteImageList();
    return ok;
}

// The held list is destroyed before checking the argument, so a null other leaves this object
// empty and returns FALSE.
BOOL CImageList::Create(CImageList* other) {
    DeleteImageList();
    return other && Attach(ImageList_Duplicate(other->m_hImageList));
}

int CImageList::GetImageCount() const {
    return ImageList_GetImageCount(m_hImageList);
}

BOOL CImageList::GetImageInfo(int index, IMAGEINFO* info) const {
    return ImageList_GetImageInfo(m_hImageList, index, info);
}

int CImageList::Add(CBitmap* image, CBitmap* mask) {
    return ImageList_Add(m_hImageList, image ? static_cast<HBITMAP>(*image) : nullptr,
                         mask ? static_cast<HBITMAP>(*mask) : nullptr);
}

int CImageList::Add(CBitmap* image, COLORREF mask) {
    return ImageList_AddMasked(m_hImageList, image ? static_cast<HBITMAP>(*image) : nullptr, mask);
}

// Index -1 makes ImageList_ReplaceIcon append the icon; the new index is returned, or -1 on
// failure.
int CImageList::Add(HICON icon) {
    return ImageList_ReplaceIcon(m_hImageList, -1, icon);
}

BOOL CImageList::Replace(int index, CBitmap* image, CBitmap* mask) {
    return ImageList_Replace(m_hImageList, index, image ? static_cast<HBITMAP>(*image) : nullptr,
                             mask ? static_cast<HBITMAP>(*mask) : nullptr);
}

int CImageList::Replace(int index, HICON icon) {
    return ImageList_ReplaceIcon(m_hImageList, index, icon);
}

BOOL CImageList::Remove(int index) {
    return ImageList_Remove(m_hImageList, index);
}

// Flags 0 draw the icon normally. The caller owns the returned icon and must destroy it.
HICON CImageList::ExtractIcon(int index) {
    return ImageList_GetIcon(m_hImageList, index, 0);
}

COLORREF CImageList::SetBkColor(COLORREF color) {
    return ImageList_SetBkColor(m_hImageList, color);
}

COLORREF CImageList::GetBkColor() const {
    return ImageList_GetBkColor(m_hImageList);
}

// Without a device context, nothing is drawn and FALSE is returned.
BOOL CImageList::Draw(CDC* dc, int index, POINT point, UINT style) {
    return dc && ImageList_Draw(m_hImageList, index, dc->GetSafeHdc(), point.x, point.y, style);
}

BOOL CImageList::DrawEx(CDC* dc, int index, POINT point, SIZE size, COLORREF background,
                        COLORREF foreground, UINT style) {
    return dc && ImageList_DrawEx(m_hImageList, index, dc->GetSafeHdc(), point.x, point.y, size.cx,
                                  size.cy, background, foreground, style);
}

// The list handle in the caller's structure is overwritten with this object's list. Everything
// else, including cbSize, comes from the caller.
BOOL CImageList::DrawIndirect(IMAGELISTDRAWPARAMS* params) {
    if (!params)
        return FALSE;
    params->himl = m_hImageList;
    return ImageList_DrawIndirect(params);
}

// Fills the full draw structure from the arguments; a null device context returns FALSE before any
// field is set.
BOOL CImageList::DrawIndirect(CDC* dc, int index, POINT point, SIZE size, POINT origin, UINT style,
                              DWORD rop, COLORREF background, COLORREF foreground, DWORD state,
                              DWORD frame, COLORREF effect) {
    if (!dc)
        return FALSE;
    IMAGELISTDRAWPARAMS params{};
    params.cbSize = sizeof params;
    params.himl = m_hImageList;
    params.i = index;
    params.hdcDst = dc->GetSafeHdc();
    params.x = point.x;
    params.y = point.y;
    params.cx = size.cx;
    params.cy = size.cy;
    params.xBitmap = origin.x;
    params.yBitmap = origin.y;
    params.rgbBk = background;
    params.rgbFg = foreground;
    params.fStyle = style;
    params.dwRop = rop;
    params.fState = state;
    params.Frame = frame;
    params.crEffect = effect;
    return ImageList_DrawIndirect(&params);
}
