// GdiPlusGraphics.cpp: drawing images onto images, blended by alpha and smoothly scaled.
#include <krd/platform/ui/GdiPlusImage.h>

#include "GdiPlusImageData.h"
#include "PixelSurface.h"

#include <new>

namespace Gdiplus {

// A null image or one without pixels does not stop construction; it only leaves InvalidParameter
// in m_lastStatus, and every drawing call checks its target again.
Graphics::Graphics(Image* image) : m_target(image), m_lastStatus(Ok) {
    if (!image || image->m_data->pixels.width <= 0)
        m_lastStatus = InvalidParameter;
}

Graphics::~Graphics() = default;

Graphics* Graphics::FromImage(Image* image) {
    // Returns null only when the allocation fails; a Graphics built for an unusable image is still
    // returned, carrying its failed status.
    return new (std::nothrow) Graphics(image);
}

Status Graphics::DrawImage(Image* image, INT x, INT y) {
    if (!image)
        return m_lastStatus = InvalidParameter;
    // Draws at the source's own size by handing its width and height to the scaling overload.
    return DrawImage(image, x, y, static_cast<INT>(image->GetWidth()),
                     static_cast<INT>(image->GetHeight()));
}

// A zero width or height is rejected, as is drawing onto or from an image that holds no pixels.
Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height) {
    if (!m_target || !image || m_target->m_data->pixels.width <= 0 ||
        image->m_data->pixels.width <= 0 || width == 0 || height == 0)
        return m_lastStatus = InvalidParameter;
    krd::PixelImage& target = m_target->m_data->pixels;
    const krd::PixelImage& source = image->m_data->pixels;
    // Both pixel images are wrapped as Cairo surfaces only for this call; the painted result is
    // copied back into the target's pixels further down.
    cairo_surface_t* targetSurface = krd::SurfaceFromPixels(target, true);
    cairo_surface_t* sourceSurface = krd::SurfaceFromPixels(source, true);
    if (!targetSurface || !sourceSurface) {
        cairo_surface_destroy(targetSurface);
        cairo_surface_destroy(sourceSurface);
        return m_lastStatus = OutOfMemory;
    }
    cairo_t* cr = cairo_create(targetSurface);
    // The clip keeps painting inside the destination rectangle; translate and scale then map the
    // whole source onto it. For example, a 100×50 source drawn at 200×100 is scaled by 2.0 in both
    // directions.
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, double(width) / source.width, double(height) / source.height);
    cairo_set_source_surface(cr, sourceSurface, 0, 0);
    // CAIRO_FILTER_GOOD smooths the samples when the source is scaled.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Copying back from the surface can rewrite hasAlpha and bitsPerPixel, so the target's own
    // values are saved and restored to keep its reported format.
    const bool keepAlpha = target.hasAlpha;
    const int bits = target.bitsPerPixel;
    std::string error;
    // A failed copy-back is reported as OutOfMemory, and its error text is dropped.
    const bool ok = krd::PixelsFromSurface(targetSurface, target, error);
    target.hasAlpha = keepAlpha;
    target.bitsPerPixel = bits;
    cairo_surface_destroy(targetSurface);
    cairo_surface_destroy(sourceSurface);
    return m_lastStatus = ok ? Ok : OutOfMemory;
}

Status Graphics::Clear(const Color& color) {
    if (!m_target || m_target->m_data->pixels.width <= 0)
        return m_lastStatus = InvalidParameter;
    krd::PixelImage& target = m_target->m_data->pixels;
    // On an image without alpha the alpha byte is forced to 0xFF, so every pixel stays opaque.
    const ARGB value = target.hasAlpha ? color.GetValue() : (color.GetValue() | 0xFF000000u);
    for (std::uint32_t& p : target.pixels)
        p = value;
    return m_lastStatus = Ok;
}

} // namespace Gdiplus
