// CImageListHighDpiAware.h: an image list built from a bitmap resource scaled to the screen's
// resolution.
#pragma once

#include <krd/platform/afx/CImageList.h>

/// Holds one image list, made from a bitmap resource at the screen's resolution
/// (CMFCImageListHighDpiAware), and forwards the image list's operations to it.
class KRD_API CImageListHighDpiAware {
public:
    CImageListHighDpiAware() = default;
    virtual ~CImageListHighDpiAware() = default;
    CImageListHighDpiAware(const CImageListHighDpiAware&) = delete;
    CImageListHighDpiAware& operator=(const CImageListHighDpiAware&) = delete;

    /// An image list object without images.
    static CImageListHighDpiAware Empty;

    /// The image list of the bitmap resource with that id or name (images width wide, the
    /// transparent colour as mask); 1 on success. The grow argument has no effect.
    int Create(UINT bitmapId, int width, int grow, COLORREF transparent);
    int Create(const char* resourceName, int width, int grow, COLORREF transparent);

    /// Builds a scaled image set of the resource and makes list from it; 1 on success, 0 when
    /// the resource cannot be loaded or its set cannot be scaled (a bitmap of fewer than 24
    /// bits on a screen that needs scaling), then list is left as it was.
    static int GetAsImageList(CImageList& list, const char* resourceName, int width, int grow,
                              COLORREF transparent);
    static int GetAsImageList(CImageList& list, const char* resourceName, int width, int grow,
                              COLORREF transparent, int& bitsPerPixel);

    BOOL DeleteImageList();
    /// A new icon of image index; the caller destroys it.
    HICON ExtractIcon(int index);
    int GetImageCount() const;
    /// The size of image 0, or 0 x 0 when there is none.
    CSize GetImageSize() const;
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    BOOL DrawIndirect(IMAGELISTDRAWPARAMS* params);
    BOOL DrawIndirect(CDC* dc, int index, POINT point, SIZE size, POINT origin,
                      UINT style = ILD_NORMAL, DWORD rop = SRCCOPY,
                      COLORREF background = CLR_DEFAULT, COLORREF foreground = CLR_DEFAULT,
                      DWORD state = ILS_NORMAL, DWORD frame = 0, COLORREF effect = CLR_DEFAULT);
    operator HIMAGELIST() const { return m_list.m_hImageList; } // NOLINT
    HIMAGELIST GetSafeHandle() const { return m_list.m_hImageList; }
    CImageList& GetImageList() { return m_list; }
    const CImageList& GetImageList() const { return m_list; }

private:
    CImageList m_list;
};
