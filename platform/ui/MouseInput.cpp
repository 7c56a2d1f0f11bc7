// MouseInput.cpp: a display's pointer events as the mouse messages of the window they are for:
// the capture window, or the window under the pointer; double-clicks and the wheel.
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/MouseInput.h>
#include <krd/platform/ui/Window.h>

#include "PointerTarget.h"
#include "StationState.h"

#include <cstdlib>
#include <mutex>

namespace krd::ui {
namespace {

/// A double-click's second press lies within this many pixels of the first, each way.
constexpr int kDoubleClickReach = 2;

/// The last press, which a second one may make a double-click of.
struct LastPress {
    std::mutex lock;
    HWND window = nullptr;
    UINT message = 0;
    DWORD time = 0;
    POINT at{};
};

LastPress& TheLastPress() {
    static LastPress last;
    return last;
}

/// The capture window of the thread that owns the top-level window, or null.
HWND CaptureOfThreadOf(HWND topLevel) {
    MutexLock lock(gStationLock);
    const Window* window = FindLocked(topLevel);
    return window != nullptr ? window->queue->capture : nullptr;
}

bool WantsDoubleClicks(HWND hwnd) {
    MutexLock lock(gStationLock);
    const Window* window = FindLocked(hwnd);
    return window != nullptr && window->windowClass != nullptr &&
           (window->windowClass->style & CS_DBLCLKS) != 0;
}

bool IsButtonDown(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_MBUTTONDOWN || message == WM_RBUTTONDOWN;
}

/// WM_xBUTTONDBLCLK for the second press of a double-click, else the press itself. A
/// double-click ends the series: a third press starts a new one.
UINT WithDoubleClick(HWND target, UINT message, POINT screen, DWORD time) {
    if (!IsButtonDown(message))
        return message;
    LastPress& last = TheLastPress();
    std::lock_guard guard(last.lock);
    const bool second = last.window == target && last.message == message &&
                        time - last.time <= GetDoubleClickTime() &&
                        std::abs(screen.x - last.at.x) <= kDoubleClickReach &&
                        std::abs(screen.y - last.at.y) <= kDoubleClickReach;
    if (second && WantsDoubleClicks(target)) {
        last.window = nullptr;
        return message + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
    }
    last.window = target;
    last.message = message;
    last.time = time;
    last.at = screen;
    return message;
}

/// The window the pointer's message is for and the point in its client coordinates.
HWND PointerTarget(HWND topLevel, POINT screen, POINT& client) {
    if (const HWND capture = CaptureOfThreadOf(topLevel)) {
        client = screen;
        ScreenToClient(capture, &client);
        return capture;
    }
    return ClientWindowUnderPoint(topLevel, screen, client);
}

LPARAM PointParam(POINT point) {
    return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

} // namespace

HWND DeliverPointerInput(HWND topLevel, POINT screen, UINT message, WPARAM keys, DWORD time) {
    POINT client{};
    const HWND target = PointerTarget(topLevel, screen, client);
    if (target == nullptr)
        return nullptr;
    PostMessageA(target, WithDoubleClick(target, message, screen, time), keys, PointParam(client));
    return target;
}

HWND DeliverWheelInput(HWND topLevel, POINT screen, WPARAM keys, int delta, bool horizontal) {
    POINT client{};
    const HWND target = PointerTarget(topLevel, screen, client);
    if (target == nullptr)
        return nullptr;
    const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(keys), static_cast<WORD>(delta));
    PostMessageA(target, horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL, wParam, PointParam(screen));
    return target;
}

} // namespace krd::ui
