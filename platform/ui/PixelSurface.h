// PixelSurface.h: moving decoded pixels into Cairo surfaces and back.
#pragma once

#include "PixelImage.h"

#include <cairo.h>

namespace krd {

/// A new surface with the image's pixels: ARGB32 (premultiplied) when withAlpha, else RGB24 with
/// the alpha dropped. Null when Cairo cannot make it.
cairo_surface_t* SurfaceFromPixels(const PixelImage& image, bool withAlpha);

/// The pixels of a surface (RGB24 read as opaque, ARGB32 un-premultiplied).
bool PixelsFromSurface(cairo_surface_t* surface, PixelImage& image, std::string& error);

} // namespace krd
