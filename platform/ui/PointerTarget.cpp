// PointerTarget.cpp: which window of a top-level window's tree the pointer is over.
#include "PointerTarget.h"

#include "StationState.h"

namespace krd::ui {
namespace {

bool Holds(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

/// The window under the point, searched from `window` down (children topmost first).
const Window* DeepestLocked(const Window& window, POINT screen) KRD_REQUIRES(gStationLock) {
    for (HWND hwnd : window.children) {
        const Window* child = FindLocked(hwnd);
        if (child != nullptr && (child->style & WS_VISIBLE) != 0 &&
            Holds(ScreenRectLocked(*child), screen))
            return DeepestLocked(*child, screen);
    }
    return &window;
}

} // namespace

HWND ClientWindowUnderPoint(HWND topLevel, POINT screen, POINT& client) {
    MutexLock lock(gStationLock);
    const Window* top = FindLocked(topLevel);
    if (top == nullptr || !Holds(ScreenRectLocked(*top), screen))
        return nullptr;
    const Window* target = DeepestLocked(*top, screen);
    for (const Window* at = target; at != nullptr;
         at = at->parent ? FindLocked(at->parent) : nullptr)
        if ((at->style & WS_DISABLED) != 0)
            return nullptr;
    const RECT rect = ScreenRectLocked(*target);
    const RECT area = ClientAreaLocked(*target);
    client = POINT{screen.x - rect.left - area.left, screen.y - rect.top - area.top};
    if (!Holds(RECT{0, 0, area.right - area.left, area.bottom - area.top}, client))
        return nullptr; // on the frame: no client message
    return target->handle;
}

} // namespace krd::ui
