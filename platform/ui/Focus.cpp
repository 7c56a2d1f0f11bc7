// Focus.cpp: keyboard focus, the active window of a thread and the foreground window.
#include <krd/platform/base/LastError.h>
#include <krd/platform/system/ThreadIds.h>
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/Window.h>

#include "StationState.h"

using namespace krd::ui;

namespace {

/// The window when it is a live window of the calling thread (lock held).
Window* OwnWindowLocked(HWND hwnd) KRD_REQUIRES(gStationLock) {
    Window* window = FindLocked(hwnd);
    // A handle of a window owned by another thread's queue counts as invalid here.
    return window != nullptr && window->queue->threadId == GetCurrentThreadId() ? window : nullptr;
}

} // namespace

HWND SetFocus(HWND hWnd) {
    const auto queue = CurrentQueue();
    HWND old = nullptr;
    HWND root = nullptr;
    {
        krd::MutexLock lock(gStationLock);
        old = queue->focus;
        if (hWnd != nullptr) {
            const Window* window = OwnWindowLocked(hWnd);
            if (window == nullptr) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            // A window below a disabled or minimised one cannot take the focus.
            for (;; window = FindLocked(window->parent)) {
                if ((window->style & (WS_DISABLED | WS_MINIMIZE)) != 0) {
                    SetLastError(ERROR_ACCESS_DENIED);
                    return nullptr;
                }
                if (window->parent == nullptr)
                    break;
            }
            root = window->handle;
        }
        // Setting the focus to the window that already has it sends no messages.
        if (old == hWnd)
            return old;
        queue->focus = hWnd;
    }
    // The root is activated before WM_KILLFOCUS and WM_SETFOCUS are sent.
    if (root != nullptr && GetActiveWindow() != root)
        SetActiveWindow(root);
    // The old focus may have been destroyed since it was stored, so it is checked before being
    // told.
    if (old != nullptr && IsWindow(old))
        SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    if (hWnd != nullptr)
        SendMessageA(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() {
    const ThreadQueue* queue = CurrentQueueIfAny();
    krd::MutexLock lock(gStationLock);
    return queue != nullptr ? queue->focus : nullptr;
}

HWND SetActiveWindow(HWND hWnd) {
    const auto queue = CurrentQueue();
    HWND old = nullptr;
    {
        Station& station = TheStation();
        krd::MutexLock lock(gStationLock);
        // A null handle clears the thread's active window without error.
        if (hWnd != nullptr && OwnWindowLocked(hWnd) == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        old = queue->active;
        if (old == hWnd)
            return old;
        queue->active = hWnd;
        // Clearing the active window leaves the station's foreground window as it was.
        if (hWnd != nullptr)
            station.foreground = hWnd;
    }
    // Each side learns the other: the old window gets WA_INACTIVE with the new handle, the new one
    // WA_ACTIVE with the old.
    if (old != nullptr && IsWindow(old))
        SendMessageA(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hWnd));
    if (hWnd != nullptr)
        SendMessageA(hWnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
    return old;
}

HWND GetActiveWindow() {
    // A thread without a queue has no active window; this does not create one.
    const ThreadQueue* queue = CurrentQueueIfAny();
    krd::MutexLock lock(gStationLock);
    return queue != nullptr ? queue->active : nullptr;
}

BOOL SetForegroundWindow(HWND hWnd) {
    {
        Station& station = TheStation();
        krd::MutexLock lock(gStationLock);
        Window* window = FindLockedOrError(hWnd);
        if (window == nullptr)
            return FALSE;
        // For the caller's own windows, control goes on to SetActiveWindow after the lock block,
        // which takes the lock itself and sends the activation messages; the focus is not moved.
        if (window->queue->threadId != GetCurrentThreadId()) {
            // A window of another thread becomes that thread's active window without
            // messages to it; the thread learns it when it next asks.
            window->queue->active = hWnd;
            station.foreground = hWnd;
            return TRUE;
        }
    }
    SetActiveWindow(hWnd);
    return TRUE;
}

HWND GetForegroundWindow() {
    Station& station = TheStation();
    krd::MutexLock lock(gStationLock);
    return station.foreground;
}
