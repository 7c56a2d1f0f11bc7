// CWndModalLoop.cpp: a window's own modal message loop (dialogs, modal frames), with the idle
// notifications WM_KICKIDLE and WM_ENTERIDLE.
#include <krd/platform/afx/CWinThread.h>
#include <krd/platform/afx/CWnd.h>

int CWnd::RunModalLoop(DWORD flags) {
    BOOL idle = TRUE;
    LONG idleCount = 0;
    BOOL showOnIdle = (flags & MLF_SHOWONIDLE) != 0 && (GetStyle() & WS_VISIBLE) == 0;
    const HWND parent = ::GetParent(m_hWnd);
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    MSG msg{};
    for (;;) {
        // While nothing is queued: show the window if asked, tell the parent, and give the
        // window its idle time until it says it needs no more.
        while (idle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (showOnIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                showOnIdle = FALSE;
            }
            if ((flags & MLF_NOIDLEMSG) == 0 && parent != nullptr && idleCount == 0)
                ::SendMessageA(parent, WM_ENTERIDLE, MSGF_DIALOGBOX,
                               reinterpret_cast<LPARAM>(m_hWnd));
            if ((flags & MLF_NOKICKIDLE) != 0 ||
                SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, static_cast<LPARAM>(idleCount++)) == 0)
                idle = FALSE;
        }
        // Messages while there are any; the loop ends as soon as EndModalLoop was called.
        do {
            if (!ContinueModal())
                goto done;
            if (!AfxPumpMessage()) {
                // WM_QUIT belongs to the thread's own loop: posted again for it.
                AfxPostQuitMessage(0);
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return -1;
            }
            const MSG* last = AfxGetCurrentMessage();
            if (showOnIdle && (last->message == WM_SYSKEYDOWN)) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                showOnIdle = FALSE;
            }
            if (!ContinueModal())
                goto done;
            if (AfxIsIdleMessage(&msg)) {
                idle = TRUE;
                idleCount = 0;
            }
        } while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
done:
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

BOOL CWnd::ContinueModal() {
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

void CWnd::EndModalLoop(int result) {
    m_nModalResult = result;
    if ((m_nFlags & WF_CONTINUEMODAL) != 0) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // Wakes the loop should it wait in GetMessage.
        PostMessage(WM_NULL);
    }
}
