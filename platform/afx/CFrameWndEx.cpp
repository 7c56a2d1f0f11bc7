// CFrameWndEx.cpp: the feature pack's frame window with its docking manager.
#include <krd/platform/afx/CFrameWndEx.h>
#include <krd/platform/afx/CMFCMenuBar.h>

#include <krd/platform/afx/AfxWindowMessages.h>

IMPLEMENT_DYNCREATE(CFrameWndEx, CFrameWnd)

BEGIN_MESSAGE_MAP(CFrameWndEx, CFrameWnd)
ON_WM_CREATE()
ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

void CFrameWndEx::OnSysCommand(UINT command, LPARAM lParam) {
    // The low four bits of the command are masked off before comparing. A zero lParam, a key press
    // with no character, goes straight to Default. Otherwise, the first menu bar among the docked
    // panes with a matching mnemonic opens that item, and the search stops.
    if ((command & 0xFFF0) == SC_KEYMENU && lParam != 0) {
        for (CBasePane* pane : m_dockManager.GetPaneList()) {
            auto* menuBar = DYNAMIC_DOWNCAST(CMFCMenuBar, pane);
            const int item =
                menuBar != nullptr ? menuBar->FindMnemonic(static_cast<char>(lParam)) : -1;
            if (item >= 0) {
                menuBar->OpenItem(item);
                return;
            }
        }
    }
    Default();
}

// The docking manager is created only after the base creation succeeds. A -1 from the base aborts
// the window's creation.
int CFrameWndEx::OnCreate(LPCREATESTRUCTA createStruct) {
    if (CFrameWnd::OnCreate(createStruct) == -1)
        return -1;
    m_dockManager.Create(this);
    return 0;
}

BOOL CFrameWndEx::EnableDocking(DWORD alignment) {
    return m_dockManager.EnableDocking(alignment);
}

void CFrameWndEx::DockPane(CBasePane* pane, UINT dockSiteId, LPCRECT rect) {
    m_dockManager.DockPane(pane, dockSiteId, rect);
}

BOOL CFrameWndEx::DockPaneLeftOf(CPane* pane, CPane* leftOf) {
    return m_dockManager.DockPaneLeftOf(pane, leftOf);
}

// The layout is recalculated only when the docking manager accepted the pane.
BOOL CFrameWndEx::AddPane(CBasePane* pane, BOOL tail) {
    if (!m_dockManager.AddPane(pane, tail))
        return FALSE;
    RecalcLayout();
    return TRUE;
}

// The layout is always recalculated after a removal, so the view takes the freed space.
void CFrameWndEx::RemovePaneFromDockManager(CBasePane* pane) {
    m_dockManager.RemovePaneFromDockManager(pane);
    RecalcLayout();
}

void CFrameWndEx::ShowPane(CBasePane* pane, BOOL show, BOOL delay, BOOL activate) {
    m_dockManager.ShowPane(pane, show, delay, activate);
}

// Before the window exists, or while a recalculation is already running, the call returns at once.
// The flag keeps a layout change triggered from AdjustDockingLayout from starting a nested pass.
// The view then fills the bounds the docked panes leave free.
void CFrameWndEx::RecalcLayout(BOOL) {
    if (m_hWnd == nullptr || m_bInRecalcLayout)
        return;
    m_bInRecalcLayout = true;
    m_dockManager.AdjustDockingLayout();
    CWnd* view = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
    if (view != nullptr && view->GetParent() == this) {
        const CRect bounds = m_dockManager.GetClientAreaBounds();
        view->MoveWindow(&bounds);
    }
    m_bInRecalcLayout = false;
}
