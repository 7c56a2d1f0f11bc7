// CMainStatusBar.cpp: the program's status bar and the hints any code shows in it.
#include <krd/panes/CMainStatusBar.h>
#include <krd/platform/ui/DeviceContext.h>
#include <krd/platform/ui/Fonts.h>

// SetzeHinweis writes through this pointer. While it is null, every hint is dropped.
CMainStatusBar* pProgrammStatusBar = nullptr;

namespace {

constexpr UINT kProgressStyle = WS_CHILD | WS_VISIBLE | PBS_SMOOTH;
constexpr UINT kProgressId = 1;

// True only when the handle is set and still names a window. wnd itself must not be null.
bool HasWindow(const CWnd* wnd) {
    return wnd->GetSafeHwnd() != nullptr && ::IsWindow(wnd->GetSafeHwnd());
}

} // namespace

IMPLEMENT_DYNAMIC(CMainStatusBar, CMFCStatusBar)

BOOL CMainStatusBar::SetPaneText(int index, LPCSTR text, BOOL update) {
    // Without a window it reports success, so callers see no failure.
    if (!HasWindow(this))
        return TRUE;
    return CMFCStatusBar::SetPaneText(index, text, update);
}

// changed is only ever set to true, and only when the text differs. A caller gathering several
// calls clears it first.
void CMainStatusBar::SetPaneTextBeiBedarf(int index, const CString& text, BOOL update,
                                          bool& changed) {
    if (!HasWindow(this) || GetPaneText(index) == text)
        return;
    changed = true;
    SetPaneText(index, text, update);
}

// Sizes each pane from index 1 to the width of its text in the bar's font. Pane 0 then stretches
// over the rest. The old font is selected back before the DC is released.
void CMainStatusBar::SetIndicatorSize() {
    if (!HasWindow(this))
        return;
    const HDC dc = ::GetDC(m_hWnd);
    const HGDIOBJ old = ::SelectObject(dc, GetBarFont());
    for (int index = 1; index < GetCount(); ++index) {
        const CString text = GetPaneText(index);
        SIZE size{};
        ::GetTextExtentPoint32A(dc, text, text.GetLength(), &size);
        SetPaneInfo(index, GetItemID(index), SBPS_NORMAL, size.cx);
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    if (GetCount() > 0)
        SetPaneInfo(0, GetItemID(0), SBPS_STRETCH, 0);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CMainStatusBar::ClearAllPanes() {
    if (!HasWindow(this))
        return;
    // Pane 0 keeps its text. The others are blanked with a space and then resized to that width.
    for (int index = 1; index < GetCount(); ++index)
        SetPaneText(index, " ", TRUE);
    SetIndicatorSize();
    PostMessage(WM_PAINT, 0, 0);
}

// The caller owns the returned control. It is returned even when the bar has no window or Create
// fails, and then it has no window of its own.
CProgressCtrl* CMainStatusBar::ShowProgressCtrl() {
    auto* progress = new CProgressCtrl;
    CRect client(0, 0, 0, 0);
    if (HasWindow(this))
        GetClientRect(&client);
    if (HasWindow(this) && progress->Create(kProgressStyle, client, this, kProgressId))
        progress->ShowWindow(SW_SHOW);
    return progress;
}

// The WM_PAINT is sent, not posted, so the bar repaints before the function returns.
void SetzeHinweis(int pane, CString text) {
    if (pProgrammStatusBar == nullptr || !HasWindow(pProgrammStatusBar))
        return;
    pProgrammStatusBar->SetPaneText(pane, text, TRUE);
    pProgrammStatusBar->SendMessage(WM_PAINT, 0, 0);
}
