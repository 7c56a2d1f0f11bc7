// CMFCToolTipCtrl.h: the feature pack's tooltip: a label with an optional description below it,
// drawn in the application's look, and the parameters the tooltip manager gives it.
#pragma once

#include <krd/platform/afx/CWnd.h>

class CDC;

/// How tooltips look: the theme of the visual manager, balloons, rounded corners, bold label.
struct KRD_API CMFCToolTipInfo {
    BOOL m_bBoldLabel = TRUE;
    BOOL m_bDrawDescription = TRUE;
    BOOL m_bDrawIcon = TRUE;
    BOOL m_bRoundedCorners = FALSE;
    BOOL m_bDrawSeparator = FALSE;
    BOOL m_bBalloonTooltip = FALSE;
    BOOL m_bVislManagerTheme = FALSE;
    int m_nMaxDescrWidth = 200;
    COLORREF m_clrFill = static_cast<COLORREF>(-1);
    COLORREF m_clrFillGradient = static_cast<COLORREF>(-1);
    COLORREF m_clrText = static_cast<COLORREF>(-1);
    COLORREF m_clrBorder = static_cast<COLORREF>(-1);
};

/// A tooltip window: the tool's text as the label, the description below it.
class KRD_API CMFCToolTipCtrl : public CWnd {
    DECLARE_DYNCREATE(CMFCToolTipCtrl)
public:
    explicit CMFCToolTipCtrl(CMFCToolTipInfo* params = nullptr);
    ~CMFCToolTipCtrl() override;

    void SetParams(CMFCToolTipInfo* params);
    const CMFCToolTipInfo& GetParams() const { return m_Params; }
    virtual void SetDescription(const CString& description);
    CString GetDescription() const { return m_strDescription; }
    void SetLabel(const CString& label);

    /// Draws (or with calcOnly measures) the label in the rectangle, bold unless the parameters
    /// say otherwise; returns its size.
    virtual CSize OnDrawLabel(CDC* dc, CRect rect, BOOL calcOnly);
    /// Draws (or measures) the description; returns its size.
    virtual CSize OnDrawDescription(CDC* dc, CRect rect, BOOL calcOnly);
    /// The whole tooltip in the current look: its background and border over the rectangle,
    /// the label, then the description below it when there is one. Returns the size the whole
    /// tooltip needs, border and padding included.
    CSize Draw(CDC* dc, CRect rect, BOOL calcOnly);

protected:
    /// A tooltip window paints itself with Draw.
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

protected:
    CMFCToolTipInfo m_Params;
    CString m_strDescription;
    CString m_strLabel;
};
