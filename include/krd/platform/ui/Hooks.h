// Hooks.h: per-thread hooks into the station's window creation (WH_CBT), the way the framework
// attaches its window objects to the windows it creates.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/ui/WinUser.h>

struct HHOOK__;
typedef HHOOK__* HHOOK;
typedef LRESULT(CALLBACK* HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);

#define WH_CBT 5
/// A window is being created: wParam is its handle, lParam a CBT_CREATEWNDA. It exists but has
/// had no message yet; a non-zero reply of the hook cancels the creation.
#define HCBT_CREATEWND 3
/// A window is about to be destroyed (wParam its handle); the reply is not used.
#define HCBT_DESTROYWND 4

struct CBT_CREATEWNDA {
    CREATESTRUCTA* lpcs;
    HWND hwndInsertAfter;
};

/// Installs a hook procedure for the calling thread (threadId 0 or the calling thread's id;
/// hooks of other threads are refused with ERROR_INVALID_PARAMETER). Only WH_CBT is known;
/// other kinds fail with ERROR_INVALID_HOOK_FILTER. The newest hook is called first.
KRD_API HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
KRD_API BOOL UnhookWindowsHookEx(HHOOK hook);
/// Passes the event on to the next hook of the chain (the one installed before), 0 at its end.
KRD_API LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

#ifndef ERROR_INVALID_HOOK_FILTER
#define ERROR_INVALID_HOOK_FILTER 1426L
#endif
#ifndef ERROR_INVALID_HOOK_HANDLE
#define ERROR_INVALID_HOOK_HANDLE 1404L
#endif
