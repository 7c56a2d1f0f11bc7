// WindowRender.cpp: what a window shows, written as a PNG picture.
#include <krd/platform/base/LastError.h>
#include <krd/platform/ui/Paint.h>
#include <krd/platform/ui/Window.h>
#include <krd/platform/ui/WindowRender.h>

#include "PaintDc.h"

namespace krd {

BOOL RenderWindowToPng(HWND hwnd, const char* path) {
    // A null path is checked first, so a call with both a null path and a bad window reports
    // ERROR_INVALID_PARAMETER.
    if (path == nullptr || !IsWindow(hwnd)) {
        SetLastError(path == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The window, its frame and all its children are repainted at once, so the root's surface
    // holds current pixels before it is copied.
    RedrawWindow(hwnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT window{}, top{};
    const HWND root = GetAncestor(hwnd, GA_ROOT);
    GetWindowRect(hwnd, &window);
    GetWindowRect(root, &top);
    const auto surface = ui::SurfaceOf(root);
    if (!surface) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    cairo_surface_flush(surface.get());
    // The size is at least one pixel each way, so a collapsed window still gives a 1x1 picture.
    const int width = std::max<LONG>(1, window.right - window.left);
    const int height = std::max<LONG>(1, window.bottom - window.top);
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(picture);
    // The root's surface is shifted by the root's screen position minus the window's: a root at
    // (100,50) and a window at (130,80) put the surface at (-30,-30), so the window's top-left
    // lands at the picture's (0,0).
    cairo_set_source_surface(cr, surface.get(), top.left - window.left, top.top - window.top);
    cairo_paint(cr);
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(picture, path);
    cairo_surface_destroy(picture);
    if (status != CAIRO_STATUS_SUCCESS) {
        SetLastError(ERROR_CANNOT_MAKE);
        return FALSE;
    }
    return TRUE;
}

} // namespace krd
