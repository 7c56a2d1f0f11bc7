// WindowProperties.cpp: window text, class name, window values, visibility and enabled state.
#include <krd/platform/base/LastError.h>
#include <krd/platform/system/ThreadIds.h>
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/Paint.h>
#include <krd/platform/ui/Window.h>

#include "StationClient.h"
#include "StationState.h"

#include <algorithm>
#include <cstring>

using namespace krd::ui;

namespace {

// Copies at most maxCount - 1 bytes and always terminates the buffer. It returns the count without
// the terminator, so "Hello" with maxCount 4 gives "Hel" and 3. A null buffer or a non-positive
// size writes nothing.
int CopyTruncated(const std::string& text, LPSTR buffer, int maxCount) {
    if (buffer == nullptr || maxCount <= 0)
        return 0;
    const int count = std::min(static_cast<int>(text.size()), maxCount - 1);
    std::memcpy(buffer, text.data(), static_cast<size_t>(count));
    buffer[count] = '\0';
    return count;
}

bool ValidExtraIndex(const Window& window, int index, size_t size) KRD_REQUIRES(gStationLock) {
    // The index is checked for being non-negative before the size_t cast, so negative indexes
    // can't wrap around. With 16 extra bytes, index 8 with size 8 is accepted but index 12 is not.
    return index >= 0 && static_cast<size_t>(index) + size <= window.extraBytes.size();
}

/// Reads a window value (lock held); false with the last error set for an unknown index.
bool ReadValue(const Window& window, int index, size_t size, LONG_PTR& value)
    KRD_REQUIRES(gStationLock) {
    // Negative indexes name window fields; non-negative ones are byte offsets into the extra
    // bytes.
    switch (index) {
    case GWL_STYLE:
        value = static_cast<LONG>(window.style);
        return true;
    case GWL_EXSTYLE:
        value = static_cast<LONG>(window.exStyle);
        return true;
    case GWLP_ID:
        value = window.id;
        return true;
    case GWLP_USERDATA:
        value = window.userData;
        return true;
    case GWLP_WNDPROC:
    case GWLP_HINSTANCE:
    case GWLP_HWNDPARENT:
        // These values are given only to pointer-sized reads. Where LONG is narrower,
        // GetWindowLongA fails here with ERROR_INVALID_INDEX.
        if (size == sizeof(LONG_PTR)) {
            // GWLP_HWNDPARENT gives the parent, or the owner when the window has no parent.
            value = index == GWLP_WNDPROC ? reinterpret_cast<LONG_PTR>(window.proc)
                    : index == GWLP_HINSTANCE
                        ? reinterpret_cast<LONG_PTR>(window.instance)
                        : reinterpret_cast<LONG_PTR>(window.parent ? window.parent : window.owner);
            return true;
        }
        break;
    default:
        if (ValidExtraIndex(window, index, size)) {
            value = 0;
            // A LONG read is sign-extended into the LONG_PTR result.
            if (size == sizeof(LONG)) {
                LONG narrow = 0;
                std::memcpy(&narrow, window.extraBytes.data() + index, size);
                value = narrow;
            } else {
                std::memcpy(&value, window.extraBytes.data() + index, size);
            }
            return true;
        }
    }
    SetLastError(ERROR_INVALID_INDEX);
    return false;
}

/// Writes a window value (lock held); false with the last error set for an unknown index.
bool WriteValue(Window& window, int index, size_t size, LONG_PTR value) KRD_REQUIRES(gStationLock) {
    // Writes change only the stored field; a new style is not redrawn or passed to the display
    // here.
    switch (index) {
    case GWL_STYLE:
        window.style = static_cast<DWORD>(value);
        return true;
    case GWL_EXSTYLE:
        window.exStyle = static_cast<DWORD>(value);
        return true;
    case GWLP_ID:
        window.id = value;
        return true;
    case GWLP_USERDATA:
        window.userData = value;
        return true;
    case GWLP_WNDPROC:
        // A null procedure is refused. GWLP_HINSTANCE and GWLP_HWNDPARENT have no case here, so
        // they reach the range check, which rejects negative indexes.
        if (size == sizeof(LONG_PTR) && value != 0) {
            window.proc = reinterpret_cast<WNDPROC>(value);
            return true;
        }
        break;
    default:
        if (ValidExtraIndex(window, index, size)) {
            if (size == sizeof(LONG)) {
                // A narrow write truncates the value to LONG and stores sizeof(LONG) bytes.
                const LONG narrow = static_cast<LONG>(value);
                std::memcpy(window.extraBytes.data() + index, &narrow, size);
            } else {
                std::memcpy(window.extraBytes.data() + index, &value, size);
            }
            return true;
        }
    }
    SetLastError(ERROR_INVALID_INDEX);
    return false;
}

LONG_PTR GetValue(HWND hwnd, int index, size_t size) KRD_EXCLUDES(gStationLock) {
    // Windows of other processes are known only through QueryPeerWindow, and only GWL_STYLE is
    // answered. Any other index reports ERROR_INVALID_WINDOW_HANDLE.
    if (!IsLocalHandle(hwnd)) {
        // Other processes show their styles only.
        const auto info = index == GWL_STYLE ? QueryPeerWindow(hwnd) : std::nullopt;
        SetLastError(info ? ERROR_SUCCESS : ERROR_INVALID_WINDOW_HANDLE);
        return info ? static_cast<LONG>(info->style) : 0;
    }
    krd::MutexLock lock(gStationLock);
    const Window* window = FindLocked(hwnd);
    LONG_PTR value = 0;
    if (window == nullptr)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    else if (!ReadValue(*window, index, size, value))
        return 0;
    return value;
}

LONG_PTR SetValue(HWND hwnd, int index, size_t size, LONG_PTR value) KRD_EXCLUDES(gStationLock) {
    krd::MutexLock lock(gStationLock);
    Window* window = FindLocked(hwnd);
    if (window == nullptr) {
        // A handle that isn't found counts as invalid when it is local, and as belonging to
        // another process otherwise.
        SetLastError(IsLocalHandle(hwnd) ? ERROR_INVALID_WINDOW_HANDLE : ERROR_ACCESS_DENIED);
        return 0;
    }
    LONG_PTR old = 0;
    // The old value is read first, so an index that can't be read fails before anything is
    // written.
    if (!ReadValue(*window, index, size, old) || !WriteValue(*window, index, size, value))
        return 0;
    // ERROR_SUCCESS lets a caller tell an old value of 0 from a failure.
    SetLastError(ERROR_SUCCESS);
    return old;
}

} // namespace

int GetWindowTextA(HWND hWnd, LPSTR text, int maxCount) {
    if (text == nullptr || maxCount <= 0)
        return 0;
    // The buffer is terminated up front, so every failure below leaves an empty string.
    text[0] = '\0';
    if (!IsLocalHandle(hWnd)) {
        const auto info = QueryPeerWindow(hWnd);
        if (!info) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        return CopyTruncated(info->text, text, maxCount);
    }
    if (!IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The window procedure answers WM_GETTEXT and decides what is copied.
    return static_cast<int>(SendMessageA(hWnd, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                         reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthA(HWND hWnd) {
    if (!IsLocalHandle(hWnd)) {
        const auto info = QueryPeerWindow(hWnd);
        // Another process's window reports the length of the text its peer query returned; an
        // unknown one gives 0.
        return info ? static_cast<int>(info->text.size()) : 0;
    }
    return static_cast<int>(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowTextA(HWND hWnd, LPCSTR text) {
    // Windows of other processes can't be renamed and report ERROR_ACCESS_DENIED.
    if (!IsLocalHandle(hWnd) || !IsWindow(hWnd)) {
        SetLastError(IsLocalHandle(hWnd) ? ERROR_INVALID_WINDOW_HANDLE : ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

int GetClassNameA(HWND hWnd, LPSTR className, int maxCount) {
    // The desktop always reports the class name "#32769".
    if (IsDesktop(hWnd))
        return CopyTruncated("#32769", className, maxCount);
    if (!IsLocalHandle(hWnd)) {
        const auto info = QueryPeerWindow(hWnd);
        if (!info) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        return CopyTruncated(info->className, className, maxCount);
    }
    krd::MutexLock lock(gStationLock);
    const Window* window = FindLockedOrError(hWnd);
    if (window == nullptr)
        return 0;
    return CopyTruncated(window->windowClass->name, className, maxCount);
}

LONG GetWindowLongA(HWND hWnd, int index) {
    // The narrow variants read and write sizeof(LONG) bytes, and the result is truncated to LONG.
    return static_cast<LONG>(GetValue(hWnd, index, sizeof(LONG)));
}

LONG SetWindowLongA(HWND hWnd, int index, LONG newLong) {
    return static_cast<LONG>(SetValue(hWnd, index, sizeof(LONG), newLong));
}

LONG_PTR GetWindowLongPtrA(HWND hWnd, int index) {
    return GetValue(hWnd, index, sizeof(LONG_PTR));
}

LONG_PTR SetWindowLongPtrA(HWND hWnd, int index, LONG_PTR newLong) {
    return SetValue(hWnd, index, sizeof(LONG_PTR), newLong);
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A null procedure gives 0 without a call.
    return proc != nullptr ? proc(hWnd, msg, wParam, lParam) : 0;
}

BOOL IsWindowVisible(HWND hWnd) {
    // For another process's window only its own WS_VISIBLE bit counts, while a local window also
    // needs visible ancestors.
    if (!IsLocalHandle(hWnd)) {
        const auto info = QueryPeerWindow(hWnd);
        return info && (info->style & WS_VISIBLE) != 0;
    }
    krd::MutexLock lock(gStationLock);
    const Window* window = FindLocked(hWnd);
    return window != nullptr && IsVisibleLocked(*window);
}

BOOL IsIconic(HWND hWnd) {
    // This also works for other processes' windows, since GWL_STYLE is the one value they answer.
    return (GetWindowLongA(hWnd, GWL_STYLE) & WS_MINIMIZE) != 0;
}

BOOL IsZoomed(HWND hWnd) {
    return (GetWindowLongA(hWnd, GWL_STYLE) & WS_MAXIMIZE) != 0;
}

BOOL EnableWindow(HWND hWnd, BOOL enable) {
    bool wasDisabled = false;
    {
        krd::MutexLock lock(gStationLock);
        Window* window = FindLockedOrError(hWnd);
        if (window == nullptr)
            return FALSE;
        // The result is whether the window was disabled before. Asking for the state it already
        // has returns at once, with no invalidation or WM_ENABLE.
        wasDisabled = (window->style & WS_DISABLED) != 0;
        if (wasDisabled == !enable)
            return wasDisabled;
        window->style = enable ? (window->style & ~WS_DISABLED) : (window->style | WS_DISABLED);
        InvalidateLocked(*window, nullptr, true, false);
        // Disabling drops the queue's focus when it is on this window or any of its descendants.
        if (!enable && window->queue->focus != nullptr &&
            IsDescendantLocked(hWnd, window->queue->focus))
            window->queue->focus = nullptr;
    }
    // WM_ENABLE is sent after the lock is released.
    SendMessageA(hWnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hWnd) {
    krd::MutexLock lock(gStationLock);
    const Window* window = FindLocked(hWnd);
    // Only the window's own WS_DISABLED bit counts, so a disabled parent doesn't make it disabled
    // here; an unknown handle gives FALSE.
    return window != nullptr && (window->style & WS_DISABLED) == 0;
}
