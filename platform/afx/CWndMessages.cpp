// CWndMessages.cpp: how a window object handles its messages: the message map, commands and
// notifications, the default handling, pre-translation and messages to descendants.
#include <krd/platform/afx/AfxWindowMessages.h>
#include <krd/platform/afx/CWnd.h>

#include "WindowObjects.h"

namespace {

/// Asks the command's update handlers whether it is enabled now (a menu command or accelerator
/// may have become disabled since the menu was shown).
class CTestCmdUI final : public CCmdUI {
public:
    // Starts TRUE, so a command whose update handlers never call Enable counts as enabled; Enable
    // keeps only the last state handed in.
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL on) override {
        m_bEnabled = on;
        m_bEnableChanged = TRUE;
    }
    // Check marks, radio marks and text are ignored: OnCommand asks this object only whether the
    // command may run.
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCSTR) override {}
};

} // namespace

// The base map holds only WM_NCDESTROY; a message that no map entry answers reaches DefWindowProc
// through WindowProc.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // OnWndMsg writes the result only when it handles the message; otherwise the default procedure
    // supplies it.
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

// WM_COMMAND goes to OnCommand, WM_NOTIFY to OnNotify, and any other message to the entry
// FindMessageEntry returns for it. FALSE means unhandled and leaves *result untouched; TRUE stores
// the reply when result is not null.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    LRESULT reply = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        // A handled command replies 1.
        reply = 1;
    } else if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // A notification without a header or a sending window goes to the default procedure, which
        // also keeps OnNotify from reading through a null header.
        if (header == nullptr || header->hwndFrom == nullptr || !OnNotify(wParam, lParam, &reply))
            return FALSE;
    } else {
        const AFX_MSGMAP_ENTRY* entry = krd::afx::FindMessageEntry(GetMessageMap(), message);
        if (entry == nullptr)
            return FALSE;
        reply = entry->handler.message(this, wParam, lParam);
    }
    if (result != nullptr)
        *result = reply;
    return TRUE;
}

// The id is the low word of wParam, the code the high word, and the control window is lParam. For
// example, wParam 0x000103E9 with lParam 0 is id 1001 with code 1, an accelerator.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const auto control = reinterpret_cast<HWND>(lParam);
    int code = HIWORD(wParam);
    if (control == nullptr) {
        // A menu command or an accelerator: not carried out when it has become disabled.
        if (id == 0)
            return FALSE;
        // The update pass lets the update handlers call Enable. When they disable the command,
        // TRUE is returned, so the command counts as handled and the default procedure does not
        // get it either.
        CTestCmdUI state;
        state.m_nID = id;
        OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
        if (!state.m_bEnabled)
            return TRUE;
        // The menu code 0 and the accelerator code 1 both become CN_COMMAND, so one handler serves
        // both.
        code = CN_COMMAND;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

// The id comes from the sending window, not from wParam. The code is packed as MAKELONG(notify
// code, WM_NOTIFY), which keeps notification handlers apart from command handlers with the same
// id: a code of 5 becomes 0x004E0005.
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    const UINT id = static_cast<UINT>(::GetDlgCtrlID(header->hwndFrom));
    AFX_NOTIFY notify{result, header};
    return OnCmdMsg(id, static_cast<int>(MAKELONG(header->code, WM_NOTIFY)), &notify, nullptr);
}

// A subclassed window, with m_pfnSuper set, gets the procedure it had before; otherwise the system
// default handles the message.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper != nullptr)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Replays the message now being handled, not a handler's arguments, so arguments a handler changed
// never reach the default procedure.
LRESULT CWnd::Default() {
    const MSG& current = krd::afx::CurrentMessage();
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

const MSG* CWnd::GetCurrentMessage() {
    return &krd::afx::CurrentMessage();
}

// FALSE lets WalkPreTranslateTree go on to the parent window.
BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

// Goes from the message's window up through its parents and offers the message to each permanent
// object, with top included. Windows without a permanent object are skipped. If top is not an
// ancestor, the walk runs until GetParent returns null.
BOOL CWnd::WalkPreTranslateTree(HWND top, MSG* msg) {
    for (HWND hwnd = msg->hwnd; hwnd != nullptr; hwnd = ::GetParent(hwnd)) {
        CWnd* wnd = FromHandlePermanent(hwnd);
        if (wnd != nullptr && wnd->PreTranslateMessage(msg))
            return TRUE;
        if (hwnd == top)
            break;
    }
    return FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep,
                                    BOOL onlyPerm) {
    SendMessageToDescendants(m_hWnd, message, wParam, lParam, deep, onlyPerm);
}

// With onlyPerm, only children that have a permanent object get the message, handed straight to
// that object through CallWndProc. With deep, the recursion goes only into children that have
// children, each child before its own descendants and before its next sibling.
void CWnd::SendMessageToDescendants(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                    BOOL deep, BOOL onlyPerm) {
    for (HWND child = ::GetWindow(hwnd, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!onlyPerm)
            ::SendMessageA(child, message, wParam, lParam);
        else if (CWnd* wnd = FromHandlePermanent(child))
            krd::afx::CallWndProc(wnd, child, message, wParam, lParam);
        if (deep && ::GetWindow(child, GW_CHILD) != nullptr)
            SendMessageToDescendants(child, message, wParam, lParam, deep, onlyPerm);
    }
}

// The handlers' default: the window's default procedure with the message being handled.
int CWnd::OnCreate(LPCREATESTRUCTA) {
    // Casts what the default procedure returns for the current message to the handler's return
    // type; the other defaults below do the same.
    return static_cast<int>(Default());
}
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnClose() {
    Default();
}
void CWnd::OnPaint() {
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnMove(int, int) {
    Default();
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL) {
    Default();
}
void CWnd::OnActivateApp(BOOL, DWORD) {
    Default();
}
BOOL CWnd::OnNcActivate(BOOL) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT) {
    Default();
}
void CWnd::OnEnable(BOOL) {
    Default();
}
UINT CWnd::OnPowerBroadcast(UINT, LPARAM) {
    return static_cast<UINT>(Default());
}
BOOL CWnd::OnQueryEndSession() {
    return static_cast<BOOL>(Default());
}
void CWnd::OnEndSession(BOOL) {
    Default();
}
void CWnd::OnSysCommand(UINT, LPARAM) {
    Default();
}
void CWnd::OnContextMenu(CWnd*, CPoint) {
    Default();
}
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) {
    Default();
}
void CWnd::OnWindowPosChanging(WINDOWPOS*) {
    Default();
}
void CWnd::OnWindowPosChanged(WINDOWPOS*) {
    Default();
}
void CWnd::OnSettingChange(UINT, LPCSTR) {
    Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
    Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT) {
    Default();
}
UINT CWnd::OnGetDlgCode() {
    return static_cast<UINT>(Default());
}
