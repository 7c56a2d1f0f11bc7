// Painting.cpp: fills, rectangles, lines and single pixels on device contexts.
#include <krd/platform/ui/DeviceContext.h>

#include "DeviceContextObject.h"

#include <krd/platform/base/LastError.h>

using namespace krd::gdi;

namespace {

// Every fill in this file goes through here with CAIRO_OPERATOR_SOURCE, so pixels (alpha included)
// are replaced rather than blended.
void FillArea(cairo_t* cr, int left, int top, int right, int bottom, COLORREF color) {
    SetSourceColor(cr, color);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    cairo_fill(cr);
}

// A solid pen of width w paints whole pixels: a horizontal or vertical stroke covers the pixels
// whose top-left corners lie on the line, widened downwards and to the right.
void StrokeLine(cairo_t* cr, const PenObject& pen, int x0, int y0, int x1, int y1) {
    SetSourceColor(cr, pen.color);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, pen.width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // For odd widths the path is moved onto pixel centres, so the stroke's edges land on pixel
    // boundaries and, with antialiasing off, no half-covered pixels appear.
    const double offset = pen.width % 2 ? 0.5 : 0.0;
    cairo_move_to(cr, x0 + offset, y0 + offset);
    cairo_line_to(cr, x1 + offset, y1 + offset);
    cairo_stroke(cr);
}

} // namespace

int FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle) {
    std::shared_ptr<DeviceContextObject> dc = FindDCOrError(handle);
    auto brush = FindAs<BrushObject>(brushHandle, ObjectKind::Brush);
    // An unknown DC, a null rect or a handle that is not a brush all fail with
    // ERROR_INVALID_PARAMETER and return 0.
    if (!dc || !rect || !brush) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Right and bottom are exclusive, so a rect with right == left is empty; a hollow brush or an
    // empty rect succeeds without drawing.
    if (brush->hollow || rect->right <= rect->left || rect->bottom <= rect->top)
        return 1;
    // A failed BeginDrawing returns 0 without setting a last error here; each call makes and
    // destroys its own Cairo context.
    cairo_t* cr = BeginDrawing(*dc);
    if (!cr)
        return 0;
    FillArea(cr, rect->left, rect->top, rect->right, rect->bottom, brush->color);
    cairo_destroy(cr);
    return 1;
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
    std::shared_ptr<DeviceContextObject> dc = FindDCOrError(handle);
    if (!dc)
        return FALSE;
    cairo_t* cr = BeginDrawing(*dc);
    if (!cr)
        return FALSE;
    auto brush = std::static_pointer_cast<BrushObject>(dc->state.brushObject);
    auto pen = std::static_pointer_cast<PenObject>(dc->state.penObject);
    const bool outline = pen && pen->style != PS_NULL;
    // With an outline, the fill is shrunk by the pen width so it stays inside the frame. Example:
    // (10,10,20,20) with a 1-pixel pen fills (11,11,19,19), and the frame takes columns and rows
    // 10 and 19.
    const int inset = outline ? pen->width : 0;
    if (brush && !brush->hollow)
        FillArea(cr, left + inset, top + inset, right - inset, bottom - inset, brush->color);
    if (outline) {
        const int w = pen->width;
        // Four bands inside the bounds, each w thick; the corners are filled twice with the same
        // colour.
        FillArea(cr, left, top, right, top + w, pen->color);
        FillArea(cr, left, bottom - w, right, bottom, pen->color);
        FillArea(cr, left, top, left + w, bottom, pen->color);
        FillArea(cr, right - w, top, right, bottom, pen->color);
    }
    cairo_destroy(cr);
    return TRUE;
}

BOOL MoveToEx(HDC handle, int x, int y, LPPOINT previous) {
    std::shared_ptr<DeviceContextObject> dc = FindDCOrError(handle);
    if (!dc)
        return FALSE;
    // The old position is copied out before it is replaced.
    if (previous)
        *previous = dc->state.position;
    dc->state.position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC handle, int x, int y) {
    std::shared_ptr<DeviceContextObject> dc = FindDCOrError(handle);
    if (!dc)
        return FALSE;
    auto pen = std::static_pointer_cast<PenObject>(dc->state.penObject);
    const POINT from = dc->state.position;
    // The current position moves even when nothing is drawn (null pen, PS_NULL or a failed
    // BeginDrawing).
    dc->state.position = POINT{x, y};
    if (!pen || pen->style == PS_NULL)
        return TRUE;
    cairo_t* cr = BeginDrawing(*dc);
    if (!cr)
        return FALSE;
    // The end point itself stays unpainted.
    if (from.y == y && pen->width == 1) {
        // A one-pixel horizontal line includes the start and excludes the end. Example: (5,2) to
        // (9,2) fills x 5..8; (9,2) to (5,2) fills x 6..9.
        FillArea(cr, std::min(from.x, x + (x < from.x ? 1 : 0)), y,
                 std::max(from.x + (x < from.x ? 1 : 0), x), y + 1, pen->color);
    } else if (from.x == x && pen->width == 1) {
        // The same rule for vertical lines: the start pixel is painted, the end pixel is not,
        // whichever way the line runs.
        FillArea(cr, x, std::min(from.y, y + (y < from.y ? 1 : 0)), x + 1,
                 std::max(from.y + (y < from.y ? 1 : 0), y), pen->color);
    } else {
        // Wider pens and slanted lines go through Cairo's stroker.
        StrokeLine(cr, *pen, from.x, from.y, x, y);
    }
    cairo_destroy(cr);
    return TRUE;
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF color) {
    std::shared_ptr<DeviceContextObject> dc = FindDCOrError(handle);
    if (!dc)
        return CLR_INVALID;
    cairo_t* cr = BeginDrawing(*dc);
    if (!cr)
        return CLR_INVALID;
    // A pixel counts as inside only when its centre lies in the clip.
    double cx = x + 0.5, cy = y + 0.5;
    const bool inside = cairo_in_clip(cr, cx, cy);
    if (inside)
        FillArea(cr, x, y, x + 1, y + 1, color);
    cairo_destroy(cr);
    // Outside the clip nothing is drawn and CLR_INVALID comes back; otherwise the colour with its
    // top byte cleared.
    return inside ? (color & 0xFFFFFF) : CLR_INVALID;
}

COLORREF GetPixel(HDC handle, int x, int y) {
    std::shared_ptr<DeviceContextObject> dc = FindDCOrError(handle);
    if (!dc)
        return CLR_INVALID;
    cairo_t* cr = BeginDrawing(*dc);
    if (!cr)
        return CLR_INVALID;
    double dx = x + 0.5, dy = y + 0.5;
    const bool inside = cairo_in_clip(cr, dx, dy);
    // The clip test has to run before the context is destroyed; the centre is then turned into
    // device coordinates to index the surface's bytes.
    cairo_user_to_device(cr, &dx, &dy);
    cairo_destroy(cr);
    if (!inside)
        return CLR_INVALID;
    cairo_surface_t* surface = dc->Surface();
    // Pending drawing has to reach the memory before it is read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const uint32_t pixel = *reinterpret_cast<const uint32_t*>(
        data + static_cast<size_t>(dy) * stride + static_cast<size_t>(dx) * 4);
    // The pixel is a native 32-bit word with red in bits 16–23. Alpha is ignored, and
    // premultiplied values are returned as stored.
    const BYTE r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    // 1-bit memory bitmaps read back as pure black or white by channel sum: (128,128,128) sums to
    // 384 and gives white, (127,128,128) gives black.
    if (dc->target == DcTarget::Memory && dc->state.bitmapObject->bitsPerPixel == 1)
        return r + g + b >= 384 ? RGB(255, 255, 255) : RGB(0, 0, 0);
    return RGB(r, g, b);
}
