// CMFCButton.h: the feature pack's button, drawn in the application's look or, with the
// system's theming switched off, in the classic grey look.
#pragma once

#include <krd/platform/afx/CWnd.h>

/// A "Button" window whose object paints it: push buttons, check boxes and radio buttons keep
/// the station's behaviour and messages.
class KRD_API CMFCButton : public CWnd {
    DECLARE_DYNCREATE(CMFCButton)
public:
    CMFCButton();
    ~CMFCButton() override;

    using CWnd::Create; // the window's own Create stays callable
    /// Makes the button window (class "Button") as a child of the parent.
    BOOL Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    /// Whether the application's buttons follow the current look (TRUE) or keep the classic one.
    static void EnableWindowsTheming(BOOL enable = TRUE);
    static BOOL IsWindowsThemingEnabled();

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
