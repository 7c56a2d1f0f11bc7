// CBasePane.cpp: the root of the frame's bars.
#include <krd/platform/afx/CBasePane.h>

#include <krd/platform/afx/CDockSite.h>
#include <krd/platform/afx/CDockingManager.h>
#include <krd/platform/afx/CFrameWnd.h>
#include <krd/platform/afx/CPaneFrameWnd.h>

IMPLEMENT_DYNAMIC(CBasePane, CWnd)

BEGIN_MESSAGE_MAP(CBasePane, CWnd)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CBasePane::CBasePane() = default;

CBasePane::~CBasePane() {
    // A pane that goes before its frame must not stay in the frame's lists (docked panes have
    // left their rows in ~CPane already).
    if (m_pDockManager != nullptr)
        m_pDockManager->RemovePaneFromDockManager(this);
}

// The CBRS_ bits are kept in m_dwStyle. The remaining bits plus WS_CHILD go to the window. AFX_WND
// is the class when none is given.
BOOL CBasePane::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                         const RECT& rect, CWnd* parent, UINT id, DWORD controlBarStyle) {
    m_dwStyle = style & CBRS_ALL;
    m_dwControlBarStyle = controlBarStyle;
    const DWORD windowStyle = (style & ~CBRS_ALL) | WS_CHILD;
    return CWnd::CreateEx(exStyle, className != nullptr ? className : AFX_WND, windowName,
                          windowStyle, rect, parent, id);
}

void CBasePane::SetPaneAlignment(DWORD alignment) {
    // Only the alignment bits are replaced; the other style bits stay.
    m_dwStyle = (m_dwStyle & ~CBRS_ALIGN_ANY) | (alignment & CBRS_ALIGN_ANY);
}

BOOL CBasePane::IsHorizontal() const {
    // A pane counts as horizontal unless the vertical orientation bit is set.
    return (GetCurrentAlignment() & CBRS_ORIENT_VERT) == 0;
}

void CBasePane::EnableDocking(DWORD alignment) {
    // Bits outside CBRS_ALIGN_ANY are dropped.
    m_dwEnabledAlignment = alignment & CBRS_ALIGN_ANY;
}

// The size is the current window rectangle, or 0 x 0 before the window exists. Both arguments are
// ignored.
CSize CBasePane::CalcFixedLayout(BOOL, BOOL) {
    if (m_hWnd == nullptr)
        return CSize(0, 0);
    CRect rect;
    GetWindowRect(&rect);
    return rect.Size();
}

// The parent counts only if it is a permanent CWnd of the CDockSite kind; otherwise the result is
// null.
CDockSite* CBasePane::GetParentDockSite() const {
    return m_hWnd != nullptr
               ? DYNAMIC_DOWNCAST(CDockSite, CWnd::FromHandlePermanent(::GetParent(m_hWnd)))
               : nullptr;
}

// Both a dock row and a dock-site parent are needed.
BOOL CBasePane::IsDocked() const {
    return m_pDockBarRow != nullptr && GetParentDockSite() != nullptr;
}

BOOL CBasePane::IsFloating() const {
    // This root class never reports floating.
    return FALSE;
}

BOOL CBasePane::IsVisible() const {
    return m_hWnd != nullptr && (GetStyle() & WS_VISIBLE) != 0;
}

// With delay set, the frame's layout is not recalculated, so the caller must do it later.
void CBasePane::ShowPane(BOOL show, BOOL delay, BOOL activate) {
    if (m_hWnd == nullptr)
        return;
    ShowWindow(show ? (activate ? SW_SHOW : SW_SHOWNOACTIVATE) : SW_HIDE);
    if (!delay)
        if (CFrameWnd* frame = GetDockSiteFrameWnd())
            frame->RecalcLayout();
}

// Search order: the dock manager's frame, then a mini frame's docking frame, then a dock site's
// frame, then the parent itself if it is a frame, and null otherwise.
CFrameWnd* CBasePane::GetDockSiteFrameWnd() const {
    if (m_pDockManager != nullptr)
        return m_pDockManager->GetDockSiteFrameWnd();
    if (m_hWnd == nullptr)
        return nullptr;
    CWnd* parent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
    if (auto* miniFrame = DYNAMIC_DOWNCAST(CPaneFrameWnd, parent))
        return miniFrame->GetDockingFrame();
    if (auto* site = DYNAMIC_DOWNCAST(CDockSite, parent))
        return site->GetDockSiteFrameWnd();
    return DYNAMIC_DOWNCAST(CFrameWnd, parent);
}

void CBasePane::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

// Hidden panes are skipped. wParam arrives as the flag for disabling commands that have no
// handler.
LRESULT CBasePane::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    if (!IsVisible())
        return 0;
    // Commands of a bar go to its owner; its states come from there too.
    CFrameWnd* target = DYNAMIC_DOWNCAST(CFrameWnd, GetOwner());
    if (target == nullptr)
        target = GetDockSiteFrameWnd();
    if (target != nullptr)
        OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
    return 0;
}
