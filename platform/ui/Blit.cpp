// Blit.cpp: block transfers between device contexts and from device-independent bitmaps.
#include <krd/platform/ui/DeviceContext.h>

#include "DeviceContextObject.h"
#include "DibDecoder.h"
#include "PixelSurface.h"

#include <krd/platform/base/LastError.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace krd::gdi;

namespace {

// Draws the source rectangle of the surface (in surface pixels) scaled into the destination
// rectangle (logical coordinates of the device). GDI scales without smoothing, pixel for pixel.
bool DrawScaled(DeviceContextObject& dest, int xDest, int yDest, int widthDest, int heightDest,
                cairo_surface_t* source, double xSource, double ySource, int widthSource,
                int heightSource) {
    // A zero size in either rectangle draws nothing and reports failure; negative sizes give a
    // negative scale, which mirrors the image.
    if (widthDest == 0 || heightDest == 0 || widthSource == 0 || heightSource == 0)
        return false;
    cairo_t* cr = BeginDrawing(dest);
    if (!cr)
        return false;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_NONE);
    // Pattern space from user space: source = sourceOrigin + (user - destOrigin) * scale.
    cairo_matrix_t matrix;
    // Example: a source 10 wide drawn 20 wide gives sx 0.5, so destination xDest+4 reads source
    // xSource+2.
    const double sx = double(widthSource) / widthDest, sy = double(heightSource) / heightDest;
    cairo_matrix_init(&matrix, sx, 0, 0, sy, xSource - xDest * sx, ySource - yDest * sy);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_set_source(cr, pattern);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // A negative width places the rectangle to the left of xDest, matching the mirrored mapping.
    const int left = widthDest < 0 ? xDest + widthDest : xDest;
    const int top = heightDest < 0 ? yDest + heightDest : yDest;
    cairo_rectangle(cr, left, top, std::abs(widthDest), std::abs(heightDest));
    // Only the part of the destination that the source covers changes.
    cairo_clip(cr);
    // x0..x1 and y0..y1 are where the source surface's own edges land on the destination; filling
    // only that area within the clip leaves destination pixels outside the source untouched
    // instead of cleared by SOURCE with EXTEND_NONE.
    const double x0 = xDest + (0 - xSource) / sx, y0 = yDest + (0 - ySource) / sy;
    const double x1 = xDest + (cairo_image_surface_get_width(source) - xSource) / sx;
    const double y1 = yDest + (cairo_image_surface_get_height(source) - ySource) / sy;
    cairo_rectangle(cr, std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0));
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_mark_dirty(dest.Surface());
    return ok;
}

bool FillWith(DeviceContextObject& dest, int x, int y, int width, int height, COLORREF color) {
    cairo_t* cr = BeginDrawing(dest);
    if (!cr)
        return false;
    SetSourceColor(cr, color);
    // SOURCE replaces the destination pixels, alpha included, rather than blending the colour onto
    // them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
    cairo_destroy(cr);
    return true;
}

// The source pixel where a logical point of the source device context lies on its surface.
POINT SourceSurfacePoint(const DeviceContextObject& source, int x, int y) {
    // The viewport origin moves logical points, and a device context drawing into part of a
    // surface adds its offset: viewport (5,0), surface origin (100,50) and point (2,3) give pixel
    // (107,53).
    POINT p{x + source.state.viewportOrigin.x, y + source.state.viewportOrigin.y};
    if (source.target == DcTarget::Surface) {
        p.x += source.surfaceOrigin.x;
        p.y += source.surfaceOrigin.y;
    }
    return p;
}

// A copy of the surface when it is also the destination, since the copy may overlap itself.
cairo_surface_t* SourceSurface(const DeviceContextObject& source, const DeviceContextObject& dest) {
    // A different surface gets an extra reference, so the caller always destroys what it receives.
    cairo_surface_t* surface = source.Surface();
    if (surface != dest.Surface())
        return cairo_surface_reference(surface);
    // When source and destination are one surface, painting from this snapshot keeps the copy from
    // reading pixels it has already overwritten.
    cairo_surface_t* copy = cairo_surface_create_similar_image(
        surface, cairo_image_surface_get_format(surface), cairo_image_surface_get_width(surface),
        cairo_image_surface_get_height(surface));
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return copy;
}

BOOL Transfer(HDC destHandle, int xDest, int yDest, int widthDest, int heightDest, HDC sourceHandle,
              int xSource, int ySource, int widthSource, int heightSource, DWORD rop) {
    std::shared_ptr<DeviceContextObject> dest = FindDC(destHandle);
    if (!dest) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // BLACKNESS, WHITENESS and PATCOPY never look at the source, so sourceHandle may be invalid
    // for them.
    switch (rop) {
    case BLACKNESS:
        return FillWith(*dest, xDest, yDest, widthDest, heightDest, RGB(0, 0, 0));
    case WHITENESS:
        return FillWith(*dest, xDest, yDest, widthDest, heightDest, RGB(255, 255, 255));
    case PATCOPY: {
        auto brush = std::static_pointer_cast<BrushObject>(dest->state.brushObject);
        // A hollow brush makes PATCOPY a successful no-op; with no brush selected the area is
        // filled white.
        if (brush && brush->hollow)
            return TRUE;
        return FillWith(*dest, xDest, yDest, widthDest, heightDest,
                        brush ? brush->color : RGB(255, 255, 255));
    }
    case SRCCOPY:
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::shared_ptr<DeviceContextObject> source = FindDC(sourceHandle);
    if (!source || !source->Surface()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    cairo_surface_t* surface = SourceSurface(*source, *dest);
    const POINT from = SourceSurfacePoint(*source, xSource, ySource);
    const bool ok = DrawScaled(*dest, xDest, yDest, widthDest, heightDest, surface, from.x, from.y,
                               widthSource, heightSource);
    cairo_surface_destroy(surface);
    return ok ? TRUE : FALSE;
}

} // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource,
            DWORD rop) {
    // BitBlt is StretchBlt with equal source and destination sizes, which gives a scale of 1.
    return Transfer(dest, x, y, width, height, source, xSource, ySource, width, height, rop);
}

BOOL StretchBlt(HDC dest, int xDest, int yDest, int widthDest, int heightDest, HDC source,
                int xSource, int ySource, int widthSource, int heightSource, DWORD rop) {
    return Transfer(dest, xDest, yDest, widthDest, heightDest, source, xSource, ySource,
                    widthSource, heightSource, rop);
}

int StretchDIBits(HDC handle, int xDest, int yDest, int destWidth, int destHeight, int xSource,
                  int ySource, int sourceWidth, int sourceHeight, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop) {
    std::shared_ptr<DeviceContextObject> dc = FindDC(handle);
    // Only DIB_RGB_COLORS with SRCCOPY is drawn; the error code tells a missing device context
    // apart from bad arguments.
    if (!dc || !info || !bits || usage != DIB_RGB_COLORS || rop != SRCCOPY) {
        SetLastError(dc ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return 0;
    }
    // The caller vouches for the header and the rows it describes; the header is read no
    // further than its own size field and the colour table it announces.
    krd::DibLayout layout;
    std::string error;
    const auto* header = reinterpret_cast<const std::uint8_t*>(info);
    if (!krd::ParseDibHeader(header, SIZE_MAX / 2, layout, error)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    krd::PixelImage image;
    if (!krd::DecodeDib(layout, header, static_cast<const std::uint8_t*>(bits), layout.pixelBytes,
                        image, error)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    cairo_surface_t* surface = krd::SurfaceFromPixels(image, false);
    if (!surface) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    // A bottom-up bitmap counts its source rows from the lower edge.
    const double top = layout.topDown ? ySource : double(image.height) - ySource - sourceHeight;
    const bool ok = DrawScaled(*dc, xDest, yDest, destWidth, destHeight, surface, xSource, top,
                               sourceWidth, sourceHeight);
    cairo_surface_destroy(surface);
    // Success reports the number of source rows as a positive count, even for a negative source
    // height; any failure returns 0.
    return ok ? std::abs(sourceHeight) : 0;
}
