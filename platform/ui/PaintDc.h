// PaintDc.h: the device context through which a window paints into its top-level window's
// surface.
#pragma once

#include <krd/platform/ui/WinUser.h>

#include <cairo.h>
#include <memory>

namespace krd::ui {

/// A context on the window's part of the surface, with the origin at the client area's (or,
/// for the frame, the window's) top left corner and clipped to it; null for an unknown window.
HDC OpenPaintDc(HWND hwnd, bool wholeWindow);
void ClosePaintDc(HDC dc);
/// The Cairo context behind a paint device context, or null.
cairo_t* CairoOf(HDC dc);
/// The surface that holds what the top-level window shows, sized to the window.
std::shared_ptr<cairo_surface_t> SurfaceOf(HWND topLevel);

} // namespace krd::ui
