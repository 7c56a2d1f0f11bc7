// CDialogEx.cpp: the feature pack's dialog with a background colour and image of its own.
#include <krd/platform/afx/CDialogEx.h>

#include <krd/platform/afx/AfxWindowMessages.h>
#include <krd/platform/ui/DeviceContext.h>
#include <krd/platform/ui/GdiObjects.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CDialogEx, CDialog)

BEGIN_MESSAGE_MAP(CDialogEx, CDialog)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDialogEx::CDialogEx() = default;

CDialogEx::CDialogEx(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

CDialogEx::CDialogEx(LPCSTR templateName, CWnd* parent) : CDialog(templateName, parent) {}

// The window goes before the brush and bitmap it paints with are freed.
CDialogEx::~CDialogEx() {
    if (m_hWnd != nullptr)
        DestroyWindow();
    ReleaseImage();
    if (m_brBack != nullptr)
        ::DeleteObject(m_brBack);
}

// The old brush is deleted first. CLR_NONE leaves no brush, so OnEraseBkgnd falls back to default
// erasing.
void CDialogEx::SetBackgroundColor(COLORREF color, BOOL repaint) {
    if (m_brBack != nullptr)
        ::DeleteObject(m_brBack);
    m_brBack = color == CLR_NONE ? nullptr : ::CreateSolidBrush(color);
    if (repaint && m_hWnd != nullptr)
        Invalidate();
}

void CDialogEx::ReleaseImage() {
    // The bitmap is deleted only when the dialog owns it (autoDestroy). The handle and size are
    // cleared in every case.
    if (m_hBkgrBitmap != nullptr && m_bAutoDestroyBmp)
        ::DeleteObject(m_hBkgrBitmap);
    m_hBkgrBitmap = nullptr;
    m_sizeBkgrBitmap = SIZE{};
}

void CDialogEx::SetBackgroundImage(HBITMAP bitmap, BackgroundLocation location, BOOL autoDestroy,
                                   BOOL repaint) {
    // Passing the current bitmap again does not release it, so an owned bitmap is not deleted
    // while it is still in use. The ownership flag still takes the new value.
    if (bitmap != m_hBkgrBitmap)
        ReleaseImage();
    m_hBkgrBitmap = bitmap;
    m_BkgrLocation = location;
    m_bAutoDestroyBmp = autoDestroy;
    BITMAP info{};
    // If GetObjectA fails, the size stays zero after a release (or the old size for the same
    // bitmap). A zero size makes DrawBackgroundImage draw nothing.
    if (bitmap != nullptr && ::GetObjectA(bitmap, sizeof info, &info) != 0)
        m_sizeBkgrBitmap = SIZE{info.bmWidth, info.bmHeight};
    if (repaint && m_hWnd != nullptr)
        Invalidate();
}

// The colour (or default) fill comes first and the image over it. TRUE tells the system that the
// background is erased.
BOOL CDialogEx::OnEraseBkgnd(CDC* dc) {
    RECT client{};
    GetClientRect(&client);
    if (m_brBack != nullptr)
        ::FillRect(dc->GetSafeHdc(), &client, m_brBack);
    else
        Default();
    DrawBackgroundImage(dc->GetSafeHdc(), client);
    return TRUE;
}

void CDialogEx::DrawBackgroundImage(HDC dc, const RECT& client) const {
    const LONG width = m_sizeBkgrBitmap.cx;
    const LONG height = m_sizeBkgrBitmap.cy;
    // No bitmap, or no known positive size, means nothing is drawn.
    if (m_hBkgrBitmap == nullptr || width <= 0 || height <= 0)
        return;
    HDC source = ::CreateCompatibleDC(dc);
    const HGDIOBJ old = ::SelectObject(source, m_hBkgrBitmap);
    if (m_BkgrLocation == BACKGR_TILE) {
        // Tiles from the client's top-left corner, and the last tiles are cut at the edge.
        // Example: client width 250 and bitmap width 100 put columns at x 0, 100 and 200.
        for (LONG y = client.top; y < client.bottom; y += height)
            for (LONG x = client.left; x < client.right; x += width)
                ::BitBlt(dc, x, y, width, height, source, 0, 0, SRCCOPY);
    } else {
        // A corner location puts the image flush against that corner. Example: client 300x200,
        // bitmap 100x50 and BACKGR_BOTTOMRIGHT draw at (200,150). Any other location draws at the
        // top-left.
        const bool right =
            m_BkgrLocation == BACKGR_TOPRIGHT || m_BkgrLocation == BACKGR_BOTTOMRIGHT;
        const bool bottom =
            m_BkgrLocation == BACKGR_BOTTOMLEFT || m_BkgrLocation == BACKGR_BOTTOMRIGHT;
        ::BitBlt(dc, right ? client.right - width : client.left,
                 bottom ? client.bottom - height : client.top, width, height, source, 0, 0,
                 SRCCOPY);
    }
    ::SelectObject(source, old);
    ::DeleteDC(source);
}
