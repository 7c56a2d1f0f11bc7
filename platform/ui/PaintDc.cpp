// PaintDc.cpp: the device context through which a window paints into its top-level window's
// surface.
#include "platform/ui/PaintDc.h"

#include "platform/ui/StationState.h"

#include <mutex>
#include <unordered_set>

namespace krd::ui {
namespace {

struct PaintContext {
    cairo_t* cr = nullptr;
    std::shared_ptr<cairo_surface_t> surface;
};

std::mutex gContextsLock;
std::unordered_set<PaintContext*> gContexts;

/// The top-level window's surface, made anew when the window's size changed (lock held).
std::shared_ptr<cairo_surface_t> SurfaceLocked(Window& top) {
    const int width = std::max<LONG>(1, top.rect.right - top.rect.left);
    const int height = std::max<LONG>(1, top.rect.bottom - top.rect.top);
    if (!top.backing || cairo_image_surface_get_width(top.backing.get()) != width ||
        cairo_image_surface_get_height(top.backing.get()) != height) {
        top.backing.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height),
                          cairo_surface_destroy);
    }
    return top.backing;
}

} // namespace

std::shared_ptr<cairo_surface_t> SurfaceOf(HWND topLevel) {
    Station& station = TheStation();
    std::lock_guard lock(station.lock);
    Window* window = FindLocked(topLevel);
    return window != nullptr ? SurfaceLocked(*window) : nullptr;
}

HDC OpenPaintDc(HWND hwnd, bool wholeWindow) {
    auto context = std::make_unique<PaintContext>();
    RECT area{};
    {
        Station& station = TheStation();
        std::lock_guard lock(station.lock);
        Window* window = FindLocked(hwnd);
        if (window == nullptr)
            return nullptr;
        Window* top = window;
        while (top->parent != nullptr)
            top = FindLocked(top->parent);
        context->surface = SurfaceLocked(*top);
        const RECT screen = ScreenRectLocked(*window);
        const RECT topScreen = ScreenRectLocked(*top);
        const RECT part = wholeWindow
                              ? RECT{0, 0, screen.right - screen.left, screen.bottom - screen.top}
                              : ClientAreaLocked(*window);
        area = RECT{screen.left - topScreen.left + part.left, screen.top - topScreen.top + part.top,
                    screen.left - topScreen.left + part.right,
                    screen.top - topScreen.top + part.bottom};
    }
    context->cr = cairo_create(context->surface.get());
    cairo_rectangle(context->cr, area.left, area.top, area.right - area.left,
                    area.bottom - area.top);
    cairo_clip(context->cr);
    cairo_translate(context->cr, area.left, area.top);
    std::lock_guard lock(gContextsLock);
    gContexts.insert(context.get());
    return reinterpret_cast<HDC>(context.release());
}

void ClosePaintDc(HDC dc) {
    auto* context = reinterpret_cast<PaintContext*>(dc);
    {
        std::lock_guard lock(gContextsLock);
        if (gContexts.erase(context) == 0)
            return;
    }
    cairo_destroy(context->cr);
    delete context;
}

cairo_t* CairoOf(HDC dc) {
    auto* context = reinterpret_cast<PaintContext*>(dc);
    std::lock_guard lock(gContextsLock);
    return gContexts.count(context) != 0 ? context->cr : nullptr;
}

} // namespace krd::ui
