// CWndCreation.cpp: how window objects come to their windows: creation with the framework's
// hook, subclassing, the framework's window procedure and the end of a window.
#include <krd/platform/afx/CWinThread.h>
#include <krd/platform/afx/CWnd.h>
#include <krd/platform/afx/ResourceChain.h>

#include <krd/platform/base/Exceptions.h>
#include <krd/platform/base/LastError.h>
#include <krd/platform/system/Modules.h>
#include <krd/platform/system/ThreadIds.h>
#include <krd/platform/ui/Cursor.h>
#include <krd/platform/ui/Hooks.h>

#include "WindowObjects.h"

#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace krd::afx {
namespace {

/// The object that Create/CreateEx is making a window for on this thread, until the hook has
/// given it its window.
thread_local CWnd* tCreating = nullptr;
thread_local HHOOK tCreateHook = nullptr;
thread_local MSG tCurrentMessage{};

/// Attaches the object being created to its window before the window's first message, and
/// routes the window's messages through AfxWndProc (its own procedure becomes the default).
LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam) {
    const HHOOK self = tCreateHook;
    if (code != HCBT_CREATEWND || tCreating == nullptr)
        return CallNextHookEx(self, code, wParam, lParam);
    CWnd* wnd = tCreating;
    tCreating = nullptr;
    const auto hwnd = reinterpret_cast<HWND>(wParam);
    wnd->Attach(hwnd);
    const auto old = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
    if (old != &AfxWndProc) {
        WNDPROC* super = wnd->GetSuperWndProcAddr();
        *super = old;
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
    }
    return CallNextHookEx(self, code, wParam, lParam);
}

LRESULT ReportException(CException* e, const MSG& msg) {
    CWinThread* thread = AfxGetThread();
    const LRESULT result = thread != nullptr ? thread->ProcessWndProcException(e, &msg)
                                             : CWinThread::DefaultWndProcException(e, &msg);
    e->Delete();
    return result;
}

} // namespace

void HookWindowCreate(CWnd* wnd) {
    if (tCreateHook == nullptr)
        tCreateHook = SetWindowsHookExA(WH_CBT, &CreationHook, nullptr, GetCurrentThreadId());
    tCreating = wnd;
}

BOOL UnhookWindowCreate() {
    // The hook stays installed for the thread's next creations; only the pending object goes.
    const bool unused = tCreating != nullptr;
    tCreating = nullptr;
    return unused ? FALSE : TRUE;
}

const MSG& CurrentMessage() {
    return tCurrentMessage;
}

LRESULT CallWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const MSG saved = tCurrentMessage;
    tCurrentMessage = MSG{hwnd, message, wParam, lParam, GetMessageTime(), {}};
    LRESULT result = 0;
    try {
        result = wnd->WindowProc(message, wParam, lParam);
    } catch (CException* e) {
        result = ReportException(e, tCurrentMessage);
    }
    tCurrentMessage = saved;
    return result;
}

} // namespace krd::afx

LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (wnd == nullptr)
        return ::DefWindowProcA(hwnd, message, wParam, lParam);
    return krd::afx::CallWndProc(wnd, hwnd, message, wParam, lParam);
}

LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    // One class per distinct set of values, named after them as the framework does; the
    // names live as long as the process.
    static std::mutex lock;
    static std::map<std::tuple<UINT, HCURSOR, HBRUSH, HICON>, std::string> names;
    std::lock_guard guard(lock);
    const auto key = std::make_tuple(classStyle, cursor, background, icon);
    if (const auto found = names.find(key); found != names.end())
        return found->second.c_str();
    CString name;
    name.Format("Afx:%p:%x:%p:%p:%p", static_cast<void*>(AfxGetInstanceHandle()), classStyle,
                static_cast<void*>(cursor), static_cast<void*>(background),
                static_cast<void*>(icon));
    WNDCLASSA wndClass{};
    wndClass.style = classStyle;
    wndClass.lpfnWndProc = &AfxWndProc;
    wndClass.hInstance = AfxGetInstanceHandle();
    wndClass.hIcon = icon;
    wndClass.hCursor = cursor;
    wndClass.hbrBackground = background;
    wndClass.lpszClassName = name.GetString();
    WNDCLASSA existing{};
    if (!GetClassInfoA(wndClass.hInstance, wndClass.lpszClassName, &existing) &&
        RegisterClassA(&wndClass) == 0)
        return nullptr;
    return names.emplace(key, name.GetString()).first->second.c_str();
}

namespace {

/// The framework's standard classes, registered on first use.
LPCSTR FrameworkClass(LPCSTR requested) {
    if (requested == nullptr)
        return AfxRegisterWndClass(CS_DBLCLKS, LoadCursorA(nullptr, IDC_ARROW));
    const CString name(requested);
    if (name.CompareNoCase(AFX_WND) == 0 || name.CompareNoCase(AFX_WNDFRAMEORVIEW) == 0 ||
        name.CompareNoCase(AFX_WNDMDIFRAME) == 0)
        return AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                                   LoadCursorA(nullptr, IDC_ARROW));
    return requested;
}

} // namespace

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU idOrMenu, LPVOID param) {
    if (m_hWnd != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    CREATESTRUCTA cs{param, AfxGetInstanceHandle(),   idOrMenu,   parent,    height, width, y,
                     x,     static_cast<LONG>(style), windowName, className, exStyle};
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    krd::afx::HookWindowCreate(this);
    const HWND hwnd = ::CreateWindowExA(cs.dwExStyle, FrameworkClass(cs.lpszClass), cs.lpszName,
                                        static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                                        cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    krd::afx::UnhookWindowCreate();
    if (hwnd == nullptr) {
        // The window may have been attached and destroyed again (a failed WM_CREATE).
        if (m_hWnd != nullptr)
            Detach();
        PostNcDestroy();
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, LPVOID param) {
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    parent != nullptr ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, void* context) {
    // A window made by Create is always a child window.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    if (cs.lpszClass == nullptr)
        cs.lpszClass = FrameworkClass(nullptr);
    return TRUE;
}

WNDPROC* CWnd::GetSuperWndProcAddr() {
    return &m_pfnSuper;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    if (!Attach(hwnd))
        return FALSE;
    const auto old = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    if (old != &AfxWndProc)
        *GetSuperWndProcAddr() = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (parent == nullptr)
        return FALSE;
    const HWND control = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
    return control != nullptr && SubclassWindow(control);
}

HWND CWnd::UnsubclassWindow() {
    WNDPROC* super = GetSuperWndProcAddr();
    if (m_hWnd != nullptr && *super != nullptr)
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(*super));
    *super = nullptr;
    return Detach();
}

BOOL CWnd::DestroyWindow() {
    if (m_hWnd == nullptr)
        return FALSE;
    const HWND hwnd = m_hWnd;
    const bool permanent = FromHandlePermanent(hwnd) == this;
    const BOOL destroyed = ::DestroyWindow(hwnd);
    // A window that is not the framework's own (attached to a foreign one, for instance) has no
    // WM_NCDESTROY of ours to detach it: the object lets go of it here.
    if (destroyed && !permanent)
        Detach();
    return destroyed;
}

void CWnd::OnNcDestroy() {
    // The end of a thread's main window ends the thread's message loop.
    if (CWinThread* thread = AfxGetThread(); thread != nullptr && thread->m_pMainWnd == this) {
        thread->m_pMainWnd = nullptr;
        AfxPostQuitMessage(0);
    }
    Default();
    WNDPROC* super = GetSuperWndProcAddr();
    if (*super != nullptr && m_hWnd != nullptr)
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(*super));
    *super = nullptr;
    Detach();
    PostNcDestroy();
}

void CWnd::PostNcDestroy() {}
