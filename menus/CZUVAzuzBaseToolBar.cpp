// CZUVAzuzBaseToolBar.cpp: the toolbar base of the programs: registration, resources, state,
// floating and the create/destroy check.
#include <krd/menus/CZUVAzuzBaseToolBar.h>

#include <krd/menus/CDockToolbarManager.h>
#include <krd/menus/CZUVAzuzBaseToolBarManager.h>
#include <krd/menus/ToolbarLargeIcons.h>
#include <krd/resources/CResourceHandler.h>

#include <optional>

// IMPLEMENT_DYNCREATE lets MFC create the bar by its runtime class, and lets DYNAMIC_DOWNCAST and
// IsKindOf recognise it.
IMPLEMENT_DYNCREATE(CZUVAzuzBaseToolBar, CMFCToolBar)

BEGIN_MESSAGE_MAP(CZUVAzuzBaseToolBar, CMFCToolBar)
ON_WM_CREATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CZUVAzuzBaseToolBar::CZUVAzuzBaseToolBar() {
    // Registering in the constructor puts every bar into the manager's list before it has a
    // window, so the manager's lookups can reach it; the destructor removes it again.
    CZUVAzuzBaseToolBarManager::GetManager().AddZUVAzuzBaseToolBar(this);
    InitToolBarLargeIcons();
}

CZUVAzuzBaseToolBar::~CZUVAzuzBaseToolBar() {
    // The docking manager is told first, while the bar is still in the manager's list and its
    // window still exists.
    GetDockToolbarManager().BevoreDelete(this);
    CZUVAzuzBaseToolBarManager::GetManager().RemoveZUVAzuzBaseToolBar(this);
    // Down while still this class, so that the checker sees the destruction.
    if (m_hWnd != nullptr)
        DestroyWindow();
    // Reported last, after any OnDestroy that the DestroyWindow above triggered, so the checker
    // sees create, destroy and the end of the object in that order.
    m_checker.OnObjectGone();
}

// Each created window is reported to the checker before the base class builds it; OnDestroy
// reports the matching end.
int CZUVAzuzBaseToolBar::OnCreate(LPCREATESTRUCTA createStruct) {
    m_checker.OnCreate();
    return CMFCToolBar::OnCreate(createStruct);
}

void CZUVAzuzBaseToolBar::OnDestroy() {
    m_checker.OnDestroy();
    CMFCToolBar::OnDestroy();
}

// FALSE comes back only when the window cannot be created; when the resource does not load, the
// window is destroyed and TRUE is still returned, so callers test m_hWnd afterwards, as
// InsertOtherToolbar(UINT, ...) does.
BOOL CZUVAzuzBaseToolBar::CreateAndLoad(UINT resId, CWnd* parent, DWORD style) {
    if (!CreateEx(parent, TBSTYLE_FLAT, style, CRect(1, 1, 1, 1), AFX_IDW_TOOLBAR))
        return FALSE;
    if (!LoadToolBar(resId))
        DestroyWindow();
    return TRUE;
}

// The optional handler lives until the return, so the base load reads the resources from
// m_hResourceModule while it runs; the last argument is always passed as TRUE, whatever the caller
// gave.
BOOL CZUVAzuzBaseToolBar::LoadToolBarEx(UINT resId, CMFCToolBarInfo& params, BOOL) {
    m_uiResourceIdEx = resId;
    // Only a module of its own is switched to; without one the current module stays.
    std::optional<CTempResourceHandler> module;
    if (m_hResourceModule != nullptr)
        module.emplace(m_hResourceModule);
    return CMFCToolBar::LoadToolBarEx(resId, params, TRUE);
}

// Both state calls skip the base class's state storage and report success, so no saved layout is
// read or written.
BOOL CZUVAzuzBaseToolBar::LoadState(LPCSTR, int, UINT) {
    return TRUE;
}

BOOL CZUVAzuzBaseToolBar::SaveState(LPCSTR, int, UINT) {
    return TRUE;
}

// Floating is refused with FALSE when the parent is a dialog, or when the parent is a CDockSite
// whose own parent is a dialog; a bar without a window has no parent and may float.
BOOL CZUVAzuzBaseToolBar::FloatPane(CRect rect, AFX_DOCK_METHOD method, bool show) {
    CWnd* parent = m_hWnd != nullptr ? GetParent() : nullptr;
    if (DYNAMIC_DOWNCAST(CDockSite, parent) != nullptr)
        parent = parent->GetParent();
    if (DYNAMIC_DOWNCAST(CDialog, parent) != nullptr)
        return FALSE;
    return CMFCToolBar::FloatPane(rect, method, show);
}

// A locked bar reports its locked sizes and any other bar its default sizes, for both buttons and
// images.
CSize CZUVAzuzBaseToolBar::GetOriginalButtonSize() const {
    return IsLocked() ? GetLockedButtonSize() : GetDefaultButtonSize();
}

CSize CZUVAzuzBaseToolBar::GetOriginalImageSize() const {
    return IsLocked() ? GetLockedImageSize() : GetDefaultImageSize();
}

// A set m_pCmdUITarget replaces the frame the caller passes, so button states come from that
// target.
void CZUVAzuzBaseToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
    CMFCToolBar::OnUpdateCmdUI(m_pCmdUITarget != nullptr ? m_pCmdUITarget : target,
                               disableIfNoHandler);
}

// Unless the command comes from an accelerator, the button must accept the notify code first; the
// command is then posted to the owner with the id in the low word and the code in the high word,
// e.g. id 100 and code 0 give wParam 100; the wParam passed in is unused.
BOOL CZUVAzuzBaseToolBar::NotifyControlCommand(CMFCToolBarButton* button, BOOL accelerator,
                                               int notifyCode, WPARAM, LPARAM lParam) {
    if (button == nullptr || m_hWnd == nullptr)
        return FALSE;
    if (!accelerator && !button->NotifyCommand(notifyCode))
        return FALSE;
    CWnd* owner = GetOwner();
    if (owner == nullptr)
        return FALSE;
    owner->PostMessage(WM_COMMAND, MAKEWPARAM(button->m_nID, static_cast<WORD>(notifyCode)),
                       lParam);
    return TRUE;
}

BOOL CZUVAzuzBaseToolBar::OnUserToolTipTitleDescr(CMFCToolBarButton* button, CString& text) const {
    return CMFCToolBar::OnUserToolTip(button, text);
}

// An empty rect comes back when the bar has no buttons or none is visible; the last-visible
// variant below scans from the end instead.
CRect CZUVAzuzBaseToolBar::GetFirstVisibleButtonRect() const {
    for (int i = 0; i < GetCount(); ++i)
        if (GetButton(i)->IsVisible())
            return GetButton(i)->Rect();
    return CRect(0, 0, 0, 0);
}

CRect CZUVAzuzBaseToolBar::GetLastVisibleButtonRect() const {
    for (int i = GetCount() - 1; i >= 0; --i)
        if (GetButton(i)->IsVisible())
            return GetButton(i)->Rect();
    return CRect(0, 0, 0, 0);
}

void CZUVAzuzBaseToolBar::RedrawNowMitGripper(int erase) {
    ::RedrawNowMitGripper(this, erase);
}

// A nonzero erase adds RDW_ERASE; RDW_FRAME repaints the non-client area as well, and
// RDW_ALLCHILDREN repaints the child windows.
void RedrawNowMitGripper(CWnd* bar, int erase) {
    if (bar == nullptr || bar->m_hWnd == nullptr)
        return;
    bar->RedrawWindow(nullptr, nullptr,
                      RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME | RDW_ALLCHILDREN |
                          (erase ? RDW_ERASE : 0));
}

// Walks from the bar up through its parents and stops at the first window without a handle; a null
// bar gives FALSE.
int ToolbarIstInDialogEingebettet(CZUVAzuzBaseToolBar* toolBar) {
    for (CWnd* window = toolBar; window != nullptr && window->m_hWnd != nullptr;
         window = window->GetParent())
        if (DYNAMIC_DOWNCAST(CDialog, window) != nullptr)
            return TRUE;
    return FALSE;
}
