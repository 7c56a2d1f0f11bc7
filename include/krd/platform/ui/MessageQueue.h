// MessageQueue.h: the calling thread's message queue: sending, posting, retrieving and
// dispatching messages, timers, and default message handling.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/ui/WinUser.h>

/// Retrieves the next message of the calling thread in the station's order: messages sent by
/// other threads are handled first (and not returned), then posted messages, WM_QUIT, paint
/// and timers. Waits until one is there. Returns 0 for WM_QUIT (its wParam carries the exit
/// code), -1 for a filter window that is not the caller's, else non-zero. Both range bounds 0
/// mean every message; a filter window selects it and its descendants, (HWND)-1 only thread
/// messages.
KRD_API BOOL GetMessageA(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax);
/// Like GetMessageA without waiting; FALSE when nothing matches. With PM_REMOVE the message
/// leaves the queue; WM_QUIT is returned whatever the filter.
KRD_API BOOL PeekMessageA(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax, UINT removeMsg);
KRD_API BOOL TranslateMessage(const MSG* msg);
KRD_API LRESULT DispatchMessageA(const MSG* msg);
KRD_API BOOL PostMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
/// Fails with ERROR_INVALID_THREAD_ID when the thread has no message queue (it has one once
/// it called any message or window function).
KRD_API BOOL PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
KRD_API void PostQuitMessage(int exitCode);
/// Calls the window procedure directly when the window belongs to the calling thread; else the
/// message is queued for the owning thread and the caller waits, handling messages sent to
/// its own thread meanwhile. A window of another process is reached through its station.
KRD_API LRESULT SendMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
/// As SendMessageA, but gives up after `timeout` milliseconds (0 with ERROR_TIMEOUT). With
/// SMTO_BLOCK the caller handles nothing while it waits; with SMTO_ABORTIFHUNG a receiver that
/// has not looked at its queue for five seconds fails at once. The reply lands in *result.
KRD_API LRESULT SendMessageTimeoutA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags,
                                    UINT timeout, PDWORD_PTR result);
/// TRUE while the calling thread runs a message that another thread sent it.
KRD_API BOOL InSendMessage();
/// Kinds of messages waiting (high word) and those that arrived since the last call (low word).
KRD_API DWORD GetQueueStatus(UINT flags);
KRD_API DWORD GetMessageTime();
KRD_API LRESULT DefWindowProcA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

/// Starts or restarts timer `id` of the window (or, without a window, a thread timer whose new
/// id is returned). WM_TIMER is generated when the queue holds nothing else and the period has
/// passed; several missed periods give one message.
KRD_API UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapse, TIMERPROC timerFunc);
KRD_API BOOL KillTimer(HWND hWnd, UINT_PTR id);

/// Sends the message to every child of the window, and with `deep` to every descendant, each
/// parent before its children (the framework's descendant walk).
KRD_API void SendMessageToDescendants(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, BOOL deep);
