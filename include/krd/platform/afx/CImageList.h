// CImageList.h: the framework's image list object over an HIMAGELIST.
#pragma once

#include <krd/platform/base/AfxCoordinates.h>
#include <krd/platform/base/CObject.h>
#include <krd/platform/ui/CDC.h>
#include <krd/platform/ui/CGdiObject.h>
#include <krd/platform/ui/ImageList.h>

/// Owns its image list: the destructor and DeleteImageList destroy it; Detach hands it over.
class KRD_API CImageList : public CObject {
public:
    CImageList() = default;
    ~CImageList() override;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST m_hImageList = nullptr;

    operator HIMAGELIST() const { return m_hImageList; } // NOLINT
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    BOOL Attach(HIMAGELIST list);
    HIMAGELIST Detach();
    BOOL DeleteImageList();

    /// A new list (the one held before is destroyed). FALSE when it cannot be made.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    /// A list of the bitmap resource's images, cx wide and as tall as the bitmap, with the
    /// colour transparent (ILC_MASK | ILC_COLOR32 list).
    BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
    BOOL Create(LPCSTR bitmapName, int cx, int grow, COLORREF mask);
    /// A copy of the other list.
    BOOL Create(CImageList* other);

    int GetImageCount() const;
    BOOL GetImageInfo(int index, IMAGEINFO* info) const;
    int Add(CBitmap* image, CBitmap* mask);
    int Add(CBitmap* image, COLORREF mask);
    int Add(HICON icon);
    BOOL Replace(int index, CBitmap* image, CBitmap* mask);
    int Replace(int index, HICON icon);
    BOOL Remove(int index);
    HICON ExtractIcon(int index);
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;

    BOOL Draw(CDC* dc, int index, POINT point, UINT style);
    BOOL DrawEx(CDC* dc, int index, POINT point, SIZE size, COLORREF background,
                COLORREF foreground, UINT style);
    BOOL DrawIndirect(IMAGELISTDRAWPARAMS* params);
    BOOL DrawIndirect(CDC* dc, int index, POINT point, SIZE size, POINT origin,
                      UINT style = ILD_NORMAL, DWORD rop = SRCCOPY,
                      COLORREF background = CLR_DEFAULT, COLORREF foreground = CLR_DEFAULT,
                      DWORD state = ILS_NORMAL, DWORD frame = 0, COLORREF effect = CLR_DEFAULT);
};
