// CPaneFrameWnd.cpp: the mini frame of a floating pane.
#include <krd/platform/afx/CPaneFrameWnd.h>

#include <krd/platform/afx/AfxWindowMessages.h>
#include <krd/platform/afx/CFrameWnd.h>

#include "FloatingPanes.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNCREATE(CPaneFrameWnd, CWnd)

namespace {

// The mini frames of this process; user-interface threads only, like the windows themselves.
std::vector<CPaneFrameWnd*>& MiniFrames() {
    static std::vector<CPaneFrameWnd*> miniFrames;
    return miniFrames;
}

} // namespace

void krd::afx::RegisterMiniFrame(CPaneFrameWnd* miniFrame) {
    MiniFrames().push_back(miniFrame);
}

void krd::afx::UnregisterMiniFrame(CPaneFrameWnd* miniFrame) {
    std::erase(MiniFrames(), miniFrame);
}

void krd::afx::SendToFloatingPanes(const CWnd* frame, UINT message, WPARAM wParam, LPARAM lParam) {
    // A copy: a handler may float or dock panes.
    const std::vector<CPaneFrameWnd*> miniFrames = MiniFrames();
    for (CPaneFrameWnd* miniFrame : miniFrames) {
        CPane* pane = miniFrame->GetPane();
        if (miniFrame->GetDockingFrame() == frame && pane != nullptr && pane->m_hWnd != nullptr)
            pane->SendMessage(message, wParam, lParam);
    }
}

BEGIN_MESSAGE_MAP(CPaneFrameWnd, CWnd)
ON_WM_SIZE()
ON_WM_CLOSE()
END_MESSAGE_MAP()

BOOL CPaneFrameWnd::Create(CPane* pane, CWnd* frame, const CRect& rect, bool show) {
    if (pane == nullptr || frame == nullptr)
        return FALSE;
    m_pPane = pane;
    m_pDockingFrame = DYNAMIC_DOWNCAST(CFrameWnd, frame);
    CString caption;
    pane->GetWindowText(caption);
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | (show ? WS_VISIBLE : 0);
    if (!CWnd::CreateEx(WS_EX_TOOLWINDOW, AFX_WND, caption, style, rect.left, rect.top,
                        rect.Width(), rect.Height(), frame->m_hWnd, nullptr)) {
        m_pPane = nullptr;
        return FALSE;
    }
    pane->SetParent(this);
    CRect client;
    GetClientRect(&client);
    pane->MoveWindow(&client);
    pane->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
    krd::afx::RegisterMiniFrame(this);
    return TRUE;
}

void CPaneFrameWnd::ReleasePane(CWnd* newParent) {
    if (m_pPane != nullptr && m_pPane->m_hWnd != nullptr)
        m_pPane->SetParent(newParent);
    m_pPane = nullptr;
    DestroyWindow();
}

void CPaneFrameWnd::PaneGone() {
    m_pPane = nullptr;
    // Not at once: the pane's window may be going down inside this window's destruction.
    if (m_hWnd != nullptr)
        PostMessage(WM_CLOSE);
}

void CPaneFrameWnd::PostNcDestroy() {
    krd::afx::UnregisterMiniFrame(this);
    delete this;
}

void CPaneFrameWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (m_pPane != nullptr && m_pPane->m_hWnd != nullptr)
        m_pPane->MoveWindow(0, 0, cx, cy);
}

void CPaneFrameWnd::OnClose() {
    // Closing a floating bar hides it; it can be shown again where it floats.
    if (m_pPane != nullptr && m_pPane->m_hWnd != nullptr) {
        ShowWindow(SW_HIDE);
        m_pPane->ShowPane(FALSE, FALSE, FALSE);
        return;
    }
    DestroyWindow();
}
