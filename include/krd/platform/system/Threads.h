// Threads.h: threads as kernel handles: creating, resuming and waiting for them, and their exit
// codes; WaitForSingleObject for every waitable handle.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>
#include <krd/platform/system/FileHandles.h>

typedef DWORD(CALLBACK* LPTHREAD_START_ROUTINE)(LPVOID parameter);

#define CREATE_SUSPENDED 0x00000004
#define STILL_ACTIVE 259
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu

#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2

/// Starts a thread that runs start(parameter); with CREATE_SUSPENDED it waits until
/// ResumeThread. The thread's id is known when the call returns. The handle stays valid (and
/// the exit code readable) until CloseHandle, also after the thread ended. A stack size of 0 is
/// the default; security attributes are not used.
KRD_API HANDLE CreateThread(LPSECURITY_ATTRIBUTES security, SIZE_T stackSize,
                            LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                            LPDWORD threadId);
/// Lowers the thread's suspend count and lets it run at 0; returns the previous count, or
/// (DWORD)-1 for a handle that is no thread.
KRD_API DWORD ResumeThread(HANDLE thread);
/// STILL_ACTIVE (259) while the thread runs, else the value it returned or passed to ExitThread.
KRD_API BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
KRD_API DWORD GetThreadId(HANDLE thread);
/// Ends the calling thread (a thread made by CreateThread) with the code; the C++ stack is
/// unwound first, so destructors run.
[[noreturn]] KRD_API void ExitThread(DWORD exitCode);
/// Thread priorities are accepted and remembered; Linux schedules the threads of an ordinary
/// user alike.
KRD_API BOOL SetThreadPriority(HANDLE thread, int priority);
KRD_API int GetThreadPriority(HANDLE thread);

/// Waits until the object is signalled (a thread: it ended) or the time is up. WAIT_OBJECT_0,
/// WAIT_TIMEOUT, or WAIT_FAILED with ERROR_INVALID_HANDLE for a handle that cannot be waited
/// for.
KRD_API DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
