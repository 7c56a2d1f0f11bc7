// CDialogEx.h: the feature pack's dialog: a dialog with a background colour or image of its own.
#pragma once

#include <krd/platform/afx/CDialog.h>
#include <krd/platform/ui/GdiTypes.h>

#ifndef CLR_NONE
#define CLR_NONE 0xFFFFFFFFu
#endif

/// A dialog whose client area is filled with its own colour and can carry an image, tiled or
/// at one corner, instead of the face colour of controls.
class KRD_API CDialogEx : public CDialog {
    DECLARE_DYNAMIC(CDialogEx)
public:
    enum BackgroundLocation {
        BACKGR_TILE,
        BACKGR_TOPLEFT,
        BACKGR_TOPRIGHT,
        BACKGR_BOTTOMLEFT,
        BACKGR_BOTTOMRIGHT
    };

    CDialogEx();
    explicit CDialogEx(UINT templateId, CWnd* parent = nullptr);
    explicit CDialogEx(LPCSTR templateName, CWnd* parent = nullptr);
    ~CDialogEx() override;

    /// Fills the background with the colour from now on (CLR_NONE: the face colour again).
    void SetBackgroundColor(COLORREF color, BOOL repaint = TRUE);
    /// Draws the bitmap over the background at the location; with autoDestroy the dialog
    /// deletes it when it gets another one or ends. A null bitmap removes the image.
    void SetBackgroundImage(HBITMAP bitmap, BackgroundLocation location = BACKGR_TILE,
                            BOOL autoDestroy = TRUE, BOOL repaint = TRUE);

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    void DrawBackgroundImage(HDC dc, const RECT& client) const;
    void ReleaseImage();

    HBRUSH m_brBack = nullptr;
    HBITMAP m_hBkgrBitmap = nullptr;
    SIZE m_sizeBkgrBitmap{};
    BackgroundLocation m_BkgrLocation = BACKGR_TILE;
    BOOL m_bAutoDestroyBmp = FALSE;
};
