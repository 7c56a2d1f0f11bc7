// PixelSurface.cpp: conversion between straight-alpha pixel rows and Cairo image surfaces.
#include "PixelSurface.h"

#include <cstring>

namespace krd {

namespace {

// Rounds c·a/255 to the nearest value: a=128, c=255 gives (32640+127)/255 = 128.
std::uint32_t Premultiply(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 255)
        return p;
    // Fully transparent pixels become 0, and their colour is lost.
    if (a == 0)
        return 0;
    auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | mul((p >> 16) & 0xFF) << 16 | mul((p >> 8) & 0xFF) << 8 | mul(p & 0xFF);
}

std::uint32_t Unpremultiply(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    // Alpha 0 yields transparent black; opaque pixels pass unchanged.
    if (a == 255 || a == 0)
        return a == 0 ? 0 : p;
    auto div = [a](std::uint32_t c) {
        // Rounds c·255/a; a=128, c=128 gives 255. The clamp covers stored channels above alpha:
        // c=200, a=128 would give 398, which becomes 255.
        const std::uint32_t v = (c * 255 + a / 2) / a;
        return v > 255 ? 255u : v;
    };
    return a << 24 | div((p >> 16) & 0xFF) << 16 | div((p >> 8) & 0xFF) << 8 | div(p & 0xFF);
}

} // namespace

cairo_surface_t* SurfaceFromPixels(const PixelImage& image, bool withAlpha) {
    cairo_surface_t* surface = cairo_image_surface_create(
        withAlpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, image.width, image.height);
    // A failed create still returns an error surface that has to be destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y) {
        // Rows are addressed by stride, which can exceed width·4.
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(y) * stride);
        const std::uint32_t* from = image.Row(y);
        for (int x = 0; x < image.width; ++x)
            row[x] = withAlpha ? Premultiply(from[x]) : (from[x] | 0xFF000000u);
    }
    // Cairo has to be told about the direct writes before the surface is drawn from.
    cairo_surface_mark_dirty(surface);
    return surface;
}

bool PixelsFromSurface(cairo_surface_t* surface, PixelImage& image, std::string& error) {
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    // The surface's size goes through the same limits as decoded images; on failure the error text
    // is set and the image's size is unchanged.
    if (!AllocatePixels(image, width, height, error))
        return false;
    const bool alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * stride);
        std::uint32_t* to = image.Row(y);
        for (int x = 0; x < width; ++x)
            to[x] = alpha ? Unpremultiply(row[x]) : (row[x] | 0xFF000000u);
    }
    // hasAlpha follows the surface format, not whether any pixel is transparent; bitsPerPixel and
    // indexed are left as they were.
    image.hasAlpha = alpha;
    return true;
}

} // namespace krd
