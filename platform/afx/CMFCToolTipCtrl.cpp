// CMFCToolTipCtrl.cpp: the feature pack's tooltip with label and description.
#include <krd/platform/afx/CMFCToolTipCtrl.h>

#include <krd/platform/ui/CDC.h>
#include <krd/platform/ui/GdiTypes.h>

#include <algorithm>

IMPLEMENT_DYNCREATE(CMFCToolTipCtrl, CWnd)

CMFCToolTipCtrl::CMFCToolTipCtrl(CMFCToolTipInfo* params) {
    SetParams(params);
}

CMFCToolTipCtrl::~CMFCToolTipCtrl() = default;

void CMFCToolTipCtrl::SetParams(CMFCToolTipInfo* params) {
    m_Params = params != nullptr ? *params : CMFCToolTipInfo();
}

void CMFCToolTipCtrl::SetDescription(const CString& description) {
    m_strDescription = description;
}

void CMFCToolTipCtrl::SetLabel(const CString& label) {
    m_strLabel = label;
    if (m_hWnd != nullptr)
        SetWindowText(label);
}

namespace {

CSize DrawTextBlock(CDC* dc, const CString& text, CRect rect, UINT format, BOOL calcOnly) {
    CRect area = rect;
    dc->DrawText(text, &area, format | DT_CALCRECT);
    if (!calcOnly) {
        dc->SetBkMode(TRANSPARENT);
        dc->DrawText(text, &rect, format);
    }
    return CSize(area.Width(), area.Height());
}

} // namespace

CSize CMFCToolTipCtrl::OnDrawLabel(CDC* dc, CRect rect, BOOL calcOnly) {
    CString label = m_strLabel;
    if (m_hWnd != nullptr)
        GetWindowText(label);
    return DrawTextBlock(dc, label, rect, DT_LEFT | DT_NOPREFIX | DT_SINGLELINE, calcOnly);
}

CSize CMFCToolTipCtrl::OnDrawDescription(CDC* dc, CRect rect, BOOL calcOnly) {
    if (m_strDescription.IsEmpty() || !m_Params.m_bDrawDescription)
        return CSize(0, 0);
    rect.right = rect.left + std::max(m_Params.m_nMaxDescrWidth, 1);
    return DrawTextBlock(dc, m_strDescription, rect, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK,
                         calcOnly);
}

CSize CMFCToolTipCtrl::Draw(CDC* dc, CRect rect, BOOL calcOnly) {
    const CSize label = OnDrawLabel(dc, rect, calcOnly);
    // The label may empty the description (a derived control does when it repeats the label).
    CRect below = rect;
    below.top += label.cy + (m_strDescription.IsEmpty() ? 0 : 4);
    const CSize description = OnDrawDescription(dc, below, calcOnly);
    const int gap = description.cy > 0 ? 4 : 0;
    return CSize(std::max(label.cx, description.cx), label.cy + gap + description.cy);
}
