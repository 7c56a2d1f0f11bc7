// CWinThread.h: a thread of the framework: worker threads with a function, user-interface
// threads with their own message loop, idle processing and pre-translation.
#pragma once

#include <krd/platform/afx/CCmdTarget.h>
#include <krd/platform/system/Threads.h>

class CException;
class CWinApp;
class CWnd;

typedef UINT(CALLBACK* AFX_THREADPROC)(LPVOID parameter);

/// A framework thread. The application object is the main thread's. A user-interface thread
/// runs InitInstance and then its message loop (Run) until WM_QUIT, then ExitInstance; a worker
/// thread runs its function. With m_bAutoDelete (the default) the object deletes itself when
/// its thread ends.
class KRD_API CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    /// A worker thread that will run proc(parameter).
    CWinThread(AFX_THREADPROC proc, LPVOID parameter);
    ~CWinThread() override;

    /// Starts the thread (suspended with CREATE_SUSPENDED); returns when it runs or fails.
    BOOL CreateThread(DWORD createFlags = 0, UINT stackSize = 0,
                      LPSECURITY_ATTRIBUTES security = nullptr);
    DWORD ResumeThread();
    int GetThreadPriority();
    BOOL SetThreadPriority(int priority);
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);
    operator HANDLE() const { return m_hThread; }

    CWnd* m_pMainWnd = nullptr;
    CWnd* m_pActiveWnd = nullptr;
    BOOL m_bAutoDelete = TRUE;
    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
    /// The message the thread's loop took last.
    MSG m_msgCur{};

    // Worker threads.
    AFX_THREADPROC m_pfnThreadProc = nullptr;
    LPVOID m_pThreadParams = nullptr;

    /// Runs first in a user-interface thread; FALSE ends the thread without a message loop
    /// (ExitInstance still runs).
    virtual BOOL InitInstance();
    /// The message loop: pumps messages, with idle processing (OnIdle) whenever the queue runs
    /// empty, until WM_QUIT; returns ExitInstance's result.
    virtual int Run();
    /// Thread messages go to the thread's message map; others walk the window tree from the
    /// message's window up to the main window (CWnd::PreTranslateMessage).
    virtual BOOL PreTranslateMessage(MSG* msg);
    /// Takes one message (waiting for it), pre-translates and dispatches it; FALSE at WM_QUIT.
    virtual BOOL PumpMessage();
    /// Idle work: with count 0 the command-UI update of the main window and its descendants
    /// (WM_IDLEUPDATECMDUI), with count 1 the release of temporary objects. Returns TRUE while
    /// more idle work is wanted.
    virtual BOOL OnIdle(LONG count);
    /// FALSE for the messages after which no idle processing is needed (a mouse move that did
    /// not move, paint messages).
    virtual BOOL IsIdleMessage(MSG* msg);
    virtual int ExitInstance();
    /// An exception of the framework that a message handler threw: WM_CREATE fails (-1), a
    /// WM_PAINT is validated, else the error is shown; a WM_COMMAND counts as handled (1).
    virtual LRESULT ProcessWndProcException(CException* e, const MSG* msg);
    virtual BOOL ProcessMessageFilter(int code, LPMSG msg);
    virtual CWnd* GetMainWnd();
    /// Deletes the object when it deletes itself (m_bAutoDelete).
    virtual void Delete();

    /// The framework's handling of ProcessWndProcException, also for threads without object.
    static LRESULT DefaultWndProcException(CException* e, const MSG* msg);

protected:
    DECLARE_MESSAGE_MAP()

private:
    static DWORD CALLBACK ThreadEntry(LPVOID self);
    int RunThread();
};

/// Starts a worker thread that runs proc(parameter), or a user-interface thread of the class
/// (created with CreateObject, so DECLARE_DYNCREATE). Null when it cannot start.
KRD_API CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID parameter,
                                   int priority = THREAD_PRIORITY_NORMAL, UINT stackSize = 0,
                                   DWORD createFlags = 0, LPSECURITY_ATTRIBUTES security = nullptr);
KRD_API CWinThread* AfxBeginThread(CRuntimeClass* threadClass,
                                   int priority = THREAD_PRIORITY_NORMAL, UINT stackSize = 0,
                                   DWORD createFlags = 0, LPSECURITY_ATTRIBUTES security = nullptr);
/// The calling thread's framework thread object; the application object for a thread without
/// one of its own.
KRD_API CWinThread* AfxGetThread();
/// Ends the calling framework thread with the code (its object is deleted when it deletes
/// itself and deleteThread is set).
[[noreturn]] KRD_API void AfxEndThread(UINT exitCode, BOOL deleteThread = TRUE);
/// One turn of the calling thread's message loop (its PumpMessage); FALSE at WM_QUIT.
KRD_API BOOL AfxPumpMessage();
KRD_API BOOL AfxIsIdleMessage(MSG* msg);
/// The message the calling thread's loop took last.
KRD_API MSG* AfxGetCurrentMessage();
KRD_API void AfxPostQuitMessage(int exitCode);
