// CZUVAzuzBaseToolTipCtrl.cpp: the family's tooltip, which does not repeat its label below it.
#include <krd/core/app/CZUVAzuzBaseWinApp.h>

IMPLEMENT_DYNCREATE(CZUVAzuzBaseToolTipCtrl, CMFCToolTipCtrl)

CSize CZUVAzuzBaseToolTipCtrl::OnDrawLabel(CDC* dc, CRect rect, BOOL calcOnly) {
    const CSize size = CMFCToolTipCtrl::OnDrawLabel(dc, rect, calcOnly);
    if (!m_strDescription.IsEmpty()) {
        CString label;
        GetWindowText(label);
        if (label.Find(m_strDescription) >= 0)
            m_strDescription.Empty();
    }
    return size;
}
