// CMFCToolTipCtrl.cpp: the feature pack's tooltip with label and description, drawn in the
// application's look.
#include <krd/platform/afx/CMFCToolTipCtrl.h>

#include <krd/platform/afx/AfxWindowMessages.h>
#include <krd/platform/ui/CDC.h>
#include <krd/platform/ui/GdiTypes.h>
#include <krd/platform/ui/LookRenderer.h>

#include <algorithm>

IMPLEMENT_DYNCREATE(CMFCToolTipCtrl, CWnd)

CMFCToolTipCtrl::CMFCToolTipCtrl(CMFCToolTipInfo* params) {
    SetParams(params);
}

CMFCToolTipCtrl::~CMFCToolTipCtrl() = default;

void CMFCToolTipCtrl::SetParams(CMFCToolTipInfo* params) {
    // Copies the information, so the caller keeps its object. A null pointer gives the defaults.
    m_Params = params != nullptr ? *params : CMFCToolTipInfo();
}

void CMFCToolTipCtrl::SetDescription(const CString& description) {
    m_strDescription = description;
}

void CMFCToolTipCtrl::SetLabel(const CString& label) {
    m_strLabel = label;
    // With a window, the label is also its text; OnDrawLabel prefers the window text, so the
    // window text is what gets drawn.
    if (m_hWnd != nullptr)
        SetWindowText(label);
}

BEGIN_MESSAGE_MAP(CMFCToolTipCtrl, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

/// Draws (or measures) text of the tooltip in the current look; returns its size.
CSize DrawTextBlock(CDC* dc, const CString& text, CRect rect, UINT format, bool bold,
                    BOOL calcOnly) {
    // Always measures first with DT_CALCRECT into a copy of the rectangle, then draws in the
    // original unless calcOnly. The returned size is the measured one either way, so measuring and
    // painting give the same layout.
    const krd::ui::LookRenderer renderer = krd::ui::CurrentRenderer();
    const std::string_view view(text.GetString(), static_cast<size_t>(text.GetLength()));
    RECT area = rect;
    renderer.DrawTooltipText(dc->GetSafeHdc(), area, view, format | DT_CALCRECT, bold);
    if (!calcOnly) {
        RECT box = rect;
        renderer.DrawTooltipText(dc->GetSafeHdc(), box, view, format, bold);
    }
    return CSize(area.right - area.left, area.bottom - area.top);
}

/// The room between the tooltip's border and its text.
int Padding() {
    return krd::ui::CurrentRenderer().Scale(4);
}

} // namespace

CSize CMFCToolTipCtrl::OnDrawLabel(CDC* dc, CRect rect, BOOL calcOnly) {
    CString label = m_strLabel;
    if (m_hWnd != nullptr)
        GetWindowText(label);
    return DrawTextBlock(dc, label, rect, DT_LEFT | DT_NOPREFIX | DT_SINGLELINE,
                         m_Params.m_bBoldLabel != FALSE, calcOnly);
}

CSize CMFCToolTipCtrl::OnDrawDescription(CDC* dc, CRect rect, BOOL calcOnly) {
    // With no description, or descriptions turned off, it gives 0 by 0, so Draw adds no gap for
    // it.
    if (m_strDescription.IsEmpty() || !m_Params.m_bDrawDescription)
        return CSize(0, 0);
    // The description wraps at the configured width; a zero or negative width becomes 1.
    rect.right = rect.left + std::max(m_Params.m_nMaxDescrWidth, 1);
    return DrawTextBlock(dc, m_strDescription, rect, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK, false,
                         calcOnly);
}

// Draws the background only when painting, insets the content by the padding and stacks the
// description under the label. Example: padding 4, label 80 by 15 and description 120 by 30 give
// 136 by 57.
CSize CMFCToolTipCtrl::Draw(CDC* dc, CRect rect, BOOL calcOnly) {
    const int padding = Padding();
    if (!calcOnly)
        krd::ui::CurrentRenderer().DrawTooltip(dc->GetSafeHdc(), rect);
    CRect content(rect.left + padding, rect.top + padding, rect.right - padding,
                  rect.bottom - padding);
    const CSize label = OnDrawLabel(dc, content, calcOnly);
    // The label may empty the description (a derived control does when it repeats the label).
    CRect below = content;
    below.top += label.cy + (m_strDescription.IsEmpty() ? 0 : padding);
    const CSize description = OnDrawDescription(dc, below, calcOnly);
    // Adds the gap only when a description was actually measured or drawn.
    const int gap = description.cy > 0 ? padding : 0;
    return CSize(std::max(label.cx, description.cx) + 2 * padding,
                 label.cy + gap + description.cy + 2 * padding);
}

void CMFCToolTipCtrl::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    if (dc != nullptr) {
        CRect client;
        GetClientRect(&client);
        Draw(CDC::FromHandle(dc), client, FALSE);
    }
    ::EndPaint(m_hWnd, &paint);
}
