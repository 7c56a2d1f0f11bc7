// CWinThread.cpp: framework threads: starting them, the message loop with idle processing and
// pre-translation, and the end of a thread.
#include <krd/platform/afx/CWinThread.h>

#include <krd/platform/afx/CMenu.h>
#include <krd/platform/afx/CWinApp.h>
#include <krd/platform/afx/CWnd.h>
#include <krd/platform/afx/ResourceChain.h>
#include <krd/platform/base/Exceptions.h>
#include <krd/platform/ui/MessageBox.h>

#include "WindowObjects.h"

namespace {

/// The calling thread's framework thread object (the application object's thread sets it
/// when the application object is made).
thread_local CWinThread* tCurrentThread = nullptr;
// The last message taken from the queue by PumpMessage or AfxPumpMessage on this thread;
// AfxGetCurrentMessage hands out its address, so what it points to changes with each pumped
// message.
thread_local MSG tLastPumped{};

/// Ends a framework thread from AfxEndThread, unwinding its stack to the thread's start.
struct EndThread {
    // The exit code given to AfxEndThread; ThreadEntry catches the throw and returns this value as
    // the thread's exit code.
    UINT code;
};

} // namespace

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinThread, CCmdTarget)
END_MESSAGE_MAP()

CWinThread::CWinThread() = default;

// With a non-null proc, RunThread calls proc(parameter) and returns its result instead of going
// through InitInstance and Run.
CWinThread::CWinThread(AFX_THREADPROC proc, LPVOID parameter)
    : m_pfnThreadProc(proc), m_pThreadParams(parameter) {}

// Closing the handle does not stop a running thread. The calling thread's slot is cleared only
// when it names this object, so AfxGetThread on that thread then falls back to the application
// object.
CWinThread::~CWinThread() {
    if (m_hThread != nullptr)
        ::CloseHandle(m_hThread);
    if (tCurrentThread == this)
        tCurrentThread = nullptr;
}

namespace krd::afx {
// Sets only the calling thread's slot, since tCurrentThread is thread_local.
void SetCurrentThread(CWinThread* thread) {
    tCurrentThread = thread;
}
} // namespace krd::afx

// The thread always starts suspended so that m_hThread and m_nThreadID are stored before
// ThreadEntry runs. It is resumed here only when the caller did not pass CREATE_SUSPENDED. On
// failure m_hThread stays null and the result is FALSE.
BOOL CWinThread::CreateThread(DWORD createFlags, UINT stackSize, LPSECURITY_ATTRIBUTES security) {
    m_hThread = ::CreateThread(security, stackSize, &CWinThread::ThreadEntry, this,
                               CREATE_SUSPENDED, &m_nThreadID);
    if (m_hThread == nullptr)
        return FALSE;
    if ((createFlags & CREATE_SUSPENDED) == 0)
        ::ResumeThread(m_hThread);
    return TRUE;
}

// Runs on the new thread. It first sets the thread slot so that AfxGetThread there returns this
// object, then runs the thread and tidies up. Only EndThread is caught; any other exception leaves
// this function.
DWORD CALLBACK CWinThread::ThreadEntry(LPVOID self) {
    auto* thread = static_cast<CWinThread*>(self);
    tCurrentThread = thread;
    UINT code = 0;
    BOOL autoDelete = thread->m_bAutoDelete;
    try {
        code = static_cast<UINT>(thread->RunThread());
        // m_bAutoDelete is read again after the run, because the thread's own code may have
        // changed it.
        autoDelete = thread->m_bAutoDelete;
    } catch (const EndThread& end) {
        code = end.code;
        // AfxEndThread(code, FALSE) clears m_bAutoDelete just before it throws, so the flag is
        // read here and not taken from before the run.
        autoDelete = thread->m_bAutoDelete;
    }
    // This thread's temporary window objects are freed while the thread object still exists.
    CWnd::DeleteTempMap();
    tCurrentThread = nullptr;
    // The handle keeps the exit code for whoever still holds it; the object may go now.
    if (autoDelete)
        thread->Delete();
    return code;
}

// A worker returns its procedure's value. Otherwise a failed InitInstance goes straight to
// ExitInstance and skips the message loop. The base InitInstance returns FALSE, so a derived
// thread must override it to reach Run.
int CWinThread::RunThread() {
    if (m_pfnThreadProc != nullptr)
        return static_cast<int>(m_pfnThreadProc(m_pThreadParams));
    if (!InitInstance())
        return ExitInstance();
    return Run();
}

DWORD CWinThread::ResumeThread() {
    return ::ResumeThread(m_hThread);
}

int CWinThread::GetThreadPriority() {
    return ::GetThreadPriority(m_hThread);
}

BOOL CWinThread::SetThreadPriority(int priority) {
    return ::SetThreadPriority(m_hThread, priority);
}

BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Posted to the thread ID rather than to a window, so the message arrives with a null hwnd and
    // PreTranslateMessage hands it to the thread's message map.
    return ::PostThreadMessageA(m_nThreadID, message, wParam, lParam);
}

BOOL CWinThread::InitInstance() {
    return FALSE;
}

// The loop calls OnIdle with counts 0, 1, 2… while the queue is empty, until OnIdle returns FALSE.
// It then pumps every waiting message. Any message that IsIdleMessage accepts turns idle handling
// back on with the count reset to 0. The loop ends only when PumpMessage sees WM_QUIT. With the
// base OnIdle, OnIdle(0) returns FALSE, so there is one idle call per idle period.
int CWinThread::Run() {
    BOOL idle = TRUE;
    LONG idleCount = 0;
    for (;;) {
        // PM_NOREMOVE only looks at the queue. The message it copies into m_msgCur is replaced
        // when PumpMessage takes it with GetMessageA.
        while (idle && !::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++))
                idle = FALSE;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                idle = TRUE;
                idleCount = 0;
            }
        } while (::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

namespace {

/// A thread message (no window) handled by the thread's message map; TRUE when it was.
BOOL DispatchThreadMessage(CWinThread* thread, const AFX_MSGMAP* map, MSG* msg) {
    const AFX_MSGMAP_ENTRY* entry = krd::afx::FindThreadMessageEntry(map, msg->message);
    if (entry == nullptr)
        return FALSE;
    entry->handler.message(thread, msg->wParam, msg->lParam);
    return TRUE;
}

} // namespace

// The order of steps: a thread message (hwnd null) goes to this thread's message map first. Then
// the pre-translate walk starts from GetMainWnd, which may be the active window. Last comes the
// main window's own PreTranslateMessage.
BOOL CWinThread::PreTranslateMessage(MSG* msg) {
    if (msg->hwnd == nullptr && DispatchThreadMessage(this, GetMessageMap(), msg))
        return TRUE;
    CWnd* mainWnd = GetMainWnd();
    const HWND top = mainWnd != nullptr ? mainWnd->m_hWnd : nullptr;
    if (CWnd::WalkPreTranslateTree(top, msg))
        return TRUE;
    // A modeless window outside the main window's tree still gets the main window's
    // accelerators as a last chance.
    if (mainWnd != nullptr && msg->hwnd != nullptr) {
        CWnd* wnd = CWnd::FromHandle(msg->hwnd);
        // This covers only a window whose root ancestor is not the main window. Windows inside the
        // main window's tree were already offered to the walk above.
        if (wnd->GetTopLevelParent() != mainWnd)
            return mainWnd->PreTranslateMessage(msg);
    }
    return FALSE;
}

BOOL CWinThread::PumpMessage() {
    if (!::GetMessageA(&m_msgCur, nullptr, 0, 0))
        return FALSE;
    // Stored before pre-translation and dispatch, so handlers that call AfxGetCurrentMessage see
    // the message they are handling.
    tLastPumped = m_msgCur;
    // WM_KICKIDLE is neither pre-translated nor dispatched. Taking it off the queue is enough for
    // Run to check for idle work again.
    if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

// With count 0 (or less), a visible main window and all its descendants get WM_IDLEUPDATECMDUI
// with wParam TRUE. A positive count frees temporary window and menu objects instead. The result
// is TRUE only for negative counts.
BOOL CWinThread::OnIdle(LONG count) {
    if (count <= 0) {
        CWnd* mainWnd = m_pMainWnd;
        if (mainWnd != nullptr && mainWnd->m_hWnd != nullptr && mainWnd->IsWindowVisible()) {
            // The main window is called through CallWndProc, so a CException thrown during its
            // update is caught and reported as for any window message.
            krd::afx::CallWndProc(mainWnd, mainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
            mainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
    } else {
        CWnd::DeleteTempMap();
        CMenu::DeleteTempMap();
    }
    return count < 0;
}

BOOL CWinThread::IsIdleMessage(MSG* msg) {
    return AfxIsIdleMessage(msg);
}

// After WM_QUIT, m_msgCur.wParam holds the code given to PostQuitMessage. AfxPostQuitMessage(3),
// for example, makes Run return 3.
int CWinThread::ExitInstance() {
    return static_cast<int>(m_msgCur.wParam);
}

LRESULT CWinThread::ProcessWndProcException(CException* e, const MSG* msg) {
    return DefaultWndProcException(e, msg);
}

// A failed WM_CREATE returns -1, which makes window creation fail. WM_PAINT validates the whole
// window so the paint is not sent again and again. Any other message shows the error text, except
// for a CUserException, and a WM_COMMAND then returns TRUE.
LRESULT CWinThread::DefaultWndProcException(CException* e, const MSG* msg) {
    if (msg->message == WM_CREATE)
        return -1;
    if (msg->message == WM_PAINT) {
        ::ValidateRect(msg->hwnd, nullptr);
        return 0;
    }
    // The user learns what went wrong; a command counts as handled.
    char text[512] = "";
    // Used when the exception supplies no text of its own.
    if (!e->GetErrorMessage(text, sizeof text))
        std::snprintf(text, sizeof text, "%s", "Es ist ein interner Fehler aufgetreten.");
    if (!e->IsKindOf(RUNTIME_CLASS(CUserException)))
        ::MessageBoxA(nullptr, text, AfxGetAppName(), MB_ICONSTOP | MB_OK);
    return msg->message == WM_COMMAND ? TRUE : 0;
}

BOOL CWinThread::ProcessMessageFilter(int, LPMSG) {
    return FALSE;
}

// An active window, when set, takes the place of the main window.
CWnd* CWinThread::GetMainWnd() {
    if (m_pActiveWnd != nullptr)
        return m_pActiveWnd;
    return m_pMainWnd;
}

// Does nothing when m_bAutoDelete is cleared; whoever holds the object must then delete it.
void CWinThread::Delete() {
    if (m_bAutoDelete)
        delete this;
}

// The thread starts suspended in every case, so its priority is set before it runs any code. It is
// resumed only when the caller did not ask for CREATE_SUSPENDED. If creation fails, the object is
// deleted and the result is null.
CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID parameter, int priority, UINT stackSize,
                           DWORD createFlags, LPSECURITY_ATTRIBUTES security) {
    auto* thread = new CWinThread(proc, parameter);
    if (!thread->CreateThread(createFlags | CREATE_SUSPENDED, stackSize, security)) {
        delete thread;
        return nullptr;
    }
    thread->SetThreadPriority(priority);
    if ((createFlags & CREATE_SUSPENDED) == 0)
        thread->ResumeThread();
    return thread;
}

CWinThread* AfxBeginThread(CRuntimeClass* threadClass, int priority, UINT stackSize,
                           DWORD createFlags, LPSECURITY_ATTRIBUTES security) {
    // The class must derive from CWinThread; otherwise an invalid-argument exception is thrown
    // before anything is created.
    if (threadClass == nullptr || !threadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread)))
        AfxThrowInvalidArgException();
    auto* thread = static_cast<CWinThread*>(threadClass->CreateObject());
    if (thread == nullptr)
        AfxThrowMemoryException();
    if (!thread->CreateThread(createFlags | CREATE_SUSPENDED, stackSize, security)) {
        delete thread;
        return nullptr;
    }
    thread->SetThreadPriority(priority);
    if ((createFlags & CREATE_SUSPENDED) == 0)
        thread->ResumeThread();
    return thread;
}

// On a thread that has no framework thread object, this falls back to the application object.
CWinThread* AfxGetThread() {
    return tCurrentThread != nullptr ? tCurrentThread : AfxGetApp();
}

// Works only on a thread started through ThreadEntry, whose catch ends the unwinding; destructors
// on the stack run on the way there. With deleteThread FALSE the thread object survives the end of
// the thread.
void AfxEndThread(UINT exitCode, BOOL deleteThread) {
    if (CWinThread* thread = tCurrentThread; thread != nullptr && !deleteThread)
        thread->m_bAutoDelete = FALSE;
    throw EndThread{exitCode};
}

BOOL AfxPumpMessage() {
    // Because AfxGetThread falls back to the application object, the code below runs only when
    // that is null as well.
    if (CWinThread* thread = AfxGetThread())
        return thread->PumpMessage();
    MSG msg{};
    if (!::GetMessageA(&msg, nullptr, 0, 0))
        return FALSE;
    tLastPumped = msg;
    // With no thread object, the pre-translate walk starts from a null top window.
    if (msg.message != WM_KICKIDLE && !CWnd::WalkPreTranslateTree(nullptr, &msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return TRUE;
}

BOOL AfxIsIdleMessage(MSG* msg) {
    // Kept per thread and starting at (-1, -1), so the first mouse move always counts as a reason
    // for idle work.
    static thread_local POINT lastMouse{-1, -1};
    if (msg->message == WM_MOUSEMOVE || msg->message == WM_NCMOUSEMOVE) {
        // A mouse move to where the mouse already was changes nothing to update.
        if (msg->pt.x == lastMouse.x && msg->pt.y == lastMouse.y)
            return FALSE;
        lastMouse = msg->pt;
        return TRUE;
    }
    // WM_PAINT and message 0x0118 do not restart idle processing; every other message does.
    return msg->message != WM_PAINT && msg->message != 0x0118;
}

// Points at this thread's slot, which the next pumped message overwrites.
MSG* AfxGetCurrentMessage() {
    return &tLastPumped;
}

void AfxPostQuitMessage(int exitCode) {
    ::PostQuitMessage(exitCode);
}
