// PaintDc.h: the device contexts through which windows paint into their top-level window's
// surface.
#pragma once

#include <krd/platform/ui/WinUser.h>

#include <cairo.h>
#include <memory>

namespace krd::ui {

/// A device context on the window's part of the surface, with the origin at the client area's
/// (or, for the frame, the window's) top left corner and clipped to it; null for an unknown
/// window. Released with ReleaseDC(hwnd, dc).
HDC OpenPaintDc(HWND hwnd, bool wholeWindow);
/// The surface that holds what the top-level window shows, sized to the window.
std::shared_ptr<cairo_surface_t> SurfaceOf(HWND topLevel);

} // namespace krd::ui
