// MouseCapture.cpp: the window of a thread that gets the pointer's messages wherever the pointer
// is, for as long as it holds the capture.
#include <krd/platform/base/LastError.h>
#include <krd/platform/system/ThreadIds.h>
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/MouseInput.h>
#include <krd/platform/ui/Window.h>

#include "StationState.h"

using namespace krd::ui;

namespace {

/// Puts the window (null: none) in as the thread's capture and tells the one it replaces.
HWND ChangeCapture(HWND hWnd) {
    const auto queue = CurrentQueue();
    HWND old = nullptr;
    {
        krd::MutexLock lock(gStationLock);
        if (hWnd != nullptr) {
            const Window* window = FindLocked(hWnd);
            if (window == nullptr || window->queue->threadId != GetCurrentThreadId()) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
        }
        old = queue->capture;
        queue->capture = hWnd;
    }
    if (old != nullptr && old != hWnd && IsWindow(old))
        SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    return old;
}

} // namespace

HWND SetCapture(HWND hWnd) {
    if (hWnd == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return ChangeCapture(hWnd);
}

BOOL ReleaseCapture() {
    ChangeCapture(nullptr);
    return TRUE;
}

HWND GetCapture() {
    const ThreadQueue* queue = CurrentQueueIfAny();
    krd::MutexLock lock(gStationLock);
    return queue != nullptr ? queue->capture : nullptr;
}

UINT GetDoubleClickTime() {
    return 500;
}
