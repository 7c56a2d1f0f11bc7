// PaintDc.cpp: the device contexts through which windows paint into their top-level window's
// surface.
#include "PaintDc.h"

#include "DeviceContextObject.h"
#include "StationState.h"

#include <algorithm>

namespace krd::ui {
namespace {

/// The top-level window's surface, made anew when the window's size changed (lock held).
std::shared_ptr<cairo_surface_t> SurfaceLocked(Window& top) KRD_REQUIRES(gStationLock) {
    // Zero or negative extents are raised to 1, so a collapsed window still gets a 1×1 surface
    // instead of an invalid Cairo size.
    const int width = std::max<LONG>(1, top.rect.right - top.rect.left);
    const int height = std::max<LONG>(1, top.rect.bottom - top.rect.top);
    // A new blank surface replaces the backing on any size change, so the old drawing is dropped;
    // holders of the previous shared_ptr keep the old surface alive.
    if (!top.backing || cairo_image_surface_get_width(top.backing.get()) != width ||
        cairo_image_surface_get_height(top.backing.get()) != height) {
        top.backing.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height),
                          cairo_surface_destroy);
    }
    return top.backing;
}

} // namespace

// The lock covers the lookup and any re-creation of the backing surface.
std::shared_ptr<cairo_surface_t> SurfaceOf(HWND topLevel) {
    MutexLock lock(gStationLock);
    Window* window = FindLocked(topLevel);
    return window != nullptr ? SurfaceLocked(*window) : nullptr;
}

HDC OpenPaintDc(HWND hwnd, bool wholeWindow) {
    std::shared_ptr<cairo_surface_t> surface;
    RECT area{};
    {
        MutexLock lock(gStationLock);
        Window* window = FindLocked(hwnd);
        if (window == nullptr)
            return nullptr;
        Window* top = window;
        // Walks the parent chain, so a child paints into the single surface of its top-level
        // window.
        while (top->parent != nullptr)
            top = FindLocked(top->parent);
        surface = SurfaceLocked(*top);
        const RECT screen = ScreenRectLocked(*window);
        const RECT topScreen = ScreenRectLocked(*top);
        const RECT part = wholeWindow
                              ? RECT{0, 0, screen.right - screen.left, screen.bottom - screen.top}
                              : ClientAreaLocked(*window);
        // The painted part is moved into the top-level surface's coordinates. Example: window at
        // screen (110,60), top at (100,40), client area starting at (4,24) gives an area whose top
        // left is (14,44).
        area = RECT{screen.left - topScreen.left + part.left, screen.top - topScreen.top + part.top,
                    screen.left - topScreen.left + part.right,
                    screen.top - topScreen.top + part.bottom};
        // The painted area is recorded under the same lock that computed it.
        MarkPaintedLocked(*top, area);
    }
    // The DC is made after the lock is released; its origin is the area's corner and its clip is
    // the area's size.
    return krd::gdi::CreateSurfaceDC(surface.get(), POINT{area.left, area.top},
                                     RECT{0, 0, area.right - area.left, area.bottom - area.top},
                                     hwnd);
}

} // namespace krd::ui
