// CPane.cpp: a dockable bar that floats in a mini frame and docks back where it was.
#include <krd/platform/afx/CPane.h>

#include <krd/platform/afx/AfxWindowMessages.h>
#include <krd/platform/afx/CDockSite.h>
#include <krd/platform/afx/CDockingManager.h>
#include <krd/platform/afx/CFrameWnd.h>
#include <krd/platform/afx/CPaneFrameWnd.h>

IMPLEMENT_DYNCREATE(CPane, CBasePane)

BEGIN_MESSAGE_MAP(CPane, CBasePane)
ON_WM_CREATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CPane::CPane() {
    // Every pane starts with the float style in its control-bar style, so FloatPane's CanFloat
    // check has that style to go by.
    m_dwControlBarStyle = AFX_CBRS_FLOAT;
}

CPane::~CPane() {
    // PaneGone clears the mini frame's pane pointer and posts it a close, so the frame never
    // touches this object after it is gone and then destroys itself.
    if (m_pMiniFrame != nullptr)
        m_pMiniFrame->PaneGone();
    // Out of its row while the object is still a pane: an emptied row goes with it.
    if (m_pDockBarRow != nullptr) {
        // Removal goes through the row's dock site when there is one, and straight to the row only
        // when the row has no site.
        if (CDockSite* site = m_pDockBarRow->GetDockSite())
            site->RemovePaneFromDockSite(this);
        else
            m_pDockBarRow->RemovePane(this);
    }
    // The docking manager is left last, after the pane is out of its row.
    if (m_pDockManager != nullptr)
        m_pDockManager->RemovePaneFromDockManager(this);
}

int CPane::OnCreate(LPCREATESTRUCTA createStruct) {
    // The size the window was created with becomes the fixed size CalcFixedLayout reports; a pane
    // created 200 by 30 counts as horizontal.
    m_sizeDefault = CSize(createStruct->cx, createStruct->cy);
    return CBasePane::OnCreate(createStruct);
}

void CPane::OnDestroy() {
    // Telling the mini frame and then clearing the pointer means the destructor, which runs later,
    // does not send PaneGone a second time.
    if (m_pMiniFrame != nullptr) {
        m_pMiniFrame->PaneGone();
        m_pMiniFrame = nullptr;
    }
    CBasePane::OnDestroy();
}

CSize CPane::CalcFixedLayout(BOOL, BOOL horz) {
    // A plain pane keeps the size it was made with, turned for a vertical side.
    const bool madeHorizontal = m_sizeDefault.cx >= m_sizeDefault.cy;
    // Example: made 200x30 (horizontal), asked for a vertical layout (horz FALSE) gives 30x200,
    // and asked for a horizontal one gives 200x30 back. A square size counts as horizontal.
    if ((horz != FALSE) == madeHorizontal)
        return m_sizeDefault;
    return CSize(m_sizeDefault.cy, m_sizeDefault.cx);
}

BOOL CPane::IsVisible() const {
    // A floating pane whose mini frame is hidden, for instance after the frame's close button,
    // counts as invisible whatever its own window's style says.
    if (m_pMiniFrame != nullptr && (m_pMiniFrame->GetStyle() & WS_VISIBLE) == 0)
        return FALSE;
    return CBasePane::IsVisible();
}

void CPane::UndockPane(BOOL delay) {
    // A pane that is not in a dock site, floating or never docked, is left alone.
    CDockSite* site = GetParentDockSite();
    if (site == nullptr)
        return;
    // The frame is looked up while the pane is still in its site.
    CFrameWnd* frame = GetDockSiteFrameWnd();
    site->RemovePaneFromDockSite(this);
    // With delay TRUE the frame's layout is left for the caller to recalculate, for instance after
    // undocking several panes.
    if (!delay && frame != nullptr)
        frame->RecalcLayout();
}

BOOL CPane::FloatPane(CRect rect, AFX_DOCK_METHOD, bool show) {
    // A pane with no window, or one that may not float, is refused.
    if (m_hWnd == nullptr || !CanFloat())
        return FALSE;
    // A pane that already floats stays in its mini frame, and the call reports success.
    if (m_pMiniFrame != nullptr)
        return TRUE;
    CFrameWnd* frame = GetDockSiteFrameWnd();
    if (frame == nullptr)
        return FALSE;
    // The record is reset first, so a pane that was not in a row keeps no row or index from an
    // earlier dock.
    m_recentDockInfo = RecentDockInfo{};
    m_recentDockInfo.frame = frame;
    // The site id, row index, place in the row and whether the pane had the row to itself are read
    // before the removal, while the row still holds the pane; DockToRecentSite hands them back to
    // DockPaneInRow.
    if (CDockSite* site = GetParentDockSite(); site != nullptr && m_pDockBarRow != nullptr) {
        m_recentDockInfo.dockSiteId = static_cast<UINT>(site->GetDlgCtrlID());
        m_recentDockInfo.rowIndex = site->FindRowIndex(m_pDockBarRow);
        m_recentDockInfo.indexInRow = m_pDockBarRow->FindPane(this);
        m_recentDockInfo.rowOfItsOwn = m_pDockBarRow->GetPaneCount() == 1;
        site->RemovePaneFromDockSite(this);
    }
    auto* miniFrame = new CPaneFrameWnd;
    // Create takes the pane into the new window: it reparents the pane, fits it to the client area
    // and registers the frame.
    if (!miniFrame->Create(this, frame, rect, show)) {
        delete miniFrame;
        DockToRecentSite(); // back where it was: a pane is never left without a place
        return FALSE;
    }
    m_pMiniFrame = miniFrame;
    // The frame's layout is recalculated because the pane has left its docked area.
    frame->RecalcLayout();
    return TRUE;
}

BOOL CPane::DockToRecentPos() {
    if (m_pMiniFrame == nullptr)
        return FALSE;
    // The site is looked up before anything changes, so a docking frame or site that no longer
    // exists leaves the pane floating and returns FALSE.
    CDockingManager* manager = CDockingManager::FromFrame(m_recentDockInfo.frame);
    CDockSite* site =
        manager != nullptr ? manager->GetDockSite(m_recentDockInfo.dockSiteId) : nullptr;
    if (site == nullptr)
        return FALSE;
    CPaneFrameWnd* miniFrame = m_pMiniFrame;
    // The pointer is cleared before ReleasePane, which reparents the pane to the site and destroys
    // the mini frame; PostNcDestroy then deletes that frame.
    m_pMiniFrame = nullptr;
    miniFrame->ReleasePane(site);
    DockToRecentSite();
    m_recentDockInfo.frame->RecalcLayout();
    return TRUE;
}

// It is used both to put a pane back after a failed FloatPane and to dock a floating pane again;
// it does nothing when the recorded frame has no docking manager or that manager no longer has the
// site.
void CPane::DockToRecentSite() {
    CDockingManager* manager = CDockingManager::FromFrame(m_recentDockInfo.frame);
    CDockSite* site =
        manager != nullptr ? manager->GetDockSite(m_recentDockInfo.dockSiteId) : nullptr;
    if (site == nullptr)
        return;
    const RecentDockInfo& recent = m_recentDockInfo;
    // The pane goes back into its recorded row and index, and then gets the manager of that frame
    // and is shown without being activated.
    site->DockPaneInRow(this, recent.rowIndex, recent.indexInRow, recent.rowOfItsOwn);
    SetDockingManager(manager);
    ShowWindow(SW_SHOWNOACTIVATE);
}
