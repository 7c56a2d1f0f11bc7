// ArgbImage.cpp: reading bitmaps and bitmap resources into alpha images, scaling them smoothly
// and drawing them alpha-blended onto device contexts.
#include <krd/platform/ui/detail/ArgbImage.h>

#include "DeviceContextObject.h"
#include "DibDecoder.h"
#include "PixelSurface.h"

#include <krd/platform/base/LastError.h>
#include <krd/platform/system/Resources.h>

#include <algorithm>
#include <cstring>

namespace krd {

namespace {

// hasAlpha is always set, so SurfaceFromPixels treats the top byte of every pixel as alpha.
PixelImage ToPixelImage(const ArgbImage& image) {
    PixelImage pixels;
    pixels.width = image.width;
    pixels.height = image.height;
    pixels.pixels = image.pixels;
    pixels.bitsPerPixel = image.bitsPerPixel;
    pixels.hasAlpha = true;
    return pixels;
}

// bitsPerPixel is left alone; each caller sets it from its own source.
void FromPixelImage(PixelImage&& pixels, ArgbImage& image) {
    image.width = pixels.width;
    image.height = pixels.height;
    image.pixels = std::move(pixels.pixels);
}

// A 32-bit bitmap without bit fields keeps its alpha in the fourth byte, which the decoder
// reads as unused. Toolbar bitmaps with soft edges are stored that way; a bitmap whose fourth
// bytes are all 0 is an opaque one from a program that never wrote them.
void TakeUnusedByteAsAlpha(const DibLayout& layout, const std::uint8_t* pixels, ArgbImage& image) {
    // The fourth bytes are used only if at least one is nonzero; the scan stops at the first such
    // byte, and row order does not matter for that test.
    if (layout.bitCount != 32 || layout.compression != BI_RGB)
        return;
    bool any = false;
    for (int y = 0; y < image.height && !any; ++y)
        for (int x = 0; x < image.width && !any; ++x)
            any = pixels[static_cast<size_t>(y) * layout.stride + size_t(x) * 4 + 3] != 0;
    if (!any)
        return;
    for (int y = 0; y < image.height; ++y) {
        // A bottom-up bitmap stores the last image row first, so image row y comes from stored row
        // height-1-y; only alpha is replaced, the decoded colour stays.
        const int row = layout.topDown ? y : image.height - 1 - y;
        const std::uint8_t* from = pixels + static_cast<size_t>(row) * layout.stride;
        for (int x = 0; x < image.width; ++x)
            image.At(x, y) = (image.At(x, y) & 0xFFFFFFu) | std::uint32_t(from[x * 4 + 3]) << 24;
    }
}

std::uint32_t Gray(std::uint32_t pixel) {
    const std::uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    // The luminance, lifted towards white so that a disabled image reads as faded.
    const std::uint32_t luma = (r * 299 + g * 587 + b * 114) / 1000;
    // Maps luma 0..255 onto 96..255: black becomes 96, white stays 255, and a mid-gray of 128
    // becomes 96 + 128*159/255 = 175.
    const std::uint32_t light = 96 + luma * 159 / 255;
    return (pixel & 0xFF000000u) | light << 16 | light << 8 | light;
}

std::uint32_t Brighten(std::uint32_t pixel) {
    // Moves each colour channel a fifth of the way to 255, e.g. 100 becomes 100 + 155/5 = 131;
    // alpha is kept.
    auto up = [](std::uint32_t c) { return c + (255 - c) / 5; };
    return (pixel & 0xFF000000u) | up((pixel >> 16) & 0xFF) << 16 | up((pixel >> 8) & 0xFF) << 8 |
           up(pixel & 0xFF);
}

std::uint32_t Fade(std::uint32_t pixel, int opacity) {
    // Alpha scales by opacity/255: alpha 255 at opacity 160 gives 160, alpha 128 gives 80.
    const std::uint32_t alpha = (pixel >> 24) * static_cast<std::uint32_t>(opacity) / 255;
    return (pixel & 0xFFFFFFu) | alpha << 24;
}

} // namespace

bool ArgbImage::Allocate(int newWidth, int newHeight, std::uint32_t value) {
    std::string error;
    // On a rejected size the image keeps its old pixels and dimensions.
    if (!CheckImageSize(newWidth, newHeight, error))
        return false;
    pixels.assign(static_cast<size_t>(newWidth) * newHeight, value);
    width = newWidth;
    height = newHeight;
    return true;
}

bool ArgbImage::Crop(int x, int y, int w, int h, ArgbImage& out) const {
    // Written as x > width - w rather than x + w > width so large values cannot overflow; any
    // rectangle not wholly inside is rejected.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x > width - w || y > height - h)
        return false;
    if (!out.Allocate(w, h))
        return false;
    // The crop keeps the source depth, so CreateBitmapFromImage decides translucency for it the
    // same way.
    out.bitsPerPixel = bitsPerPixel;
    for (int row = 0; row < h; ++row)
        std::memcpy(&out.At(0, row), Row(y + row) + x, static_cast<size_t>(w) * 4);
    return true;
}

// Pixels of the source that fall outside this image are skipped one by one; source pixels, alpha
// included, replace the target without blending.
void ArgbImage::Paste(const ArgbImage& source, int x, int y) {
    for (int row = 0; row < source.height; ++row) {
        if (y + row < 0 || y + row >= height)
            continue;
        for (int col = 0; col < source.width; ++col)
            if (x + col >= 0 && x + col < width)
                At(x + col, y + row) = source.At(col, row);
    }
}

bool LoadBitmapResourceImage(HINSTANCE instance, LPCSTR name, ArgbImage& image) {
    HRSRC resource = FindResourceA(instance, name, RT_BITMAP);
    if (!resource)
        return false;
    HGLOBAL global = LoadResource(instance, resource);
    const DWORD size = SizeofResource(instance, resource);
    const auto* data = static_cast<const std::uint8_t*>(LockResource(global));
    if (!data)
        return false;
    DibLayout layout;
    PixelImage pixels;
    std::string error;
    // The pixel data follows the header and colour table in the packed resource; an offset past
    // the end fails before the subtraction, so size minus offset cannot wrap.
    if (!ParseDibHeader(data, size, layout, error) || layout.PackedPixelOffset() > size ||
        !DecodeDib(layout, data, data + layout.PackedPixelOffset(),
                   size - layout.PackedPixelOffset(), pixels, error)) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    FromPixelImage(std::move(pixels), image);
    image.bitsPerPixel = layout.bitCount;
    // The pixelBytes check keeps TakeUnusedByteAsAlpha from reading past the resource.
    if (layout.compression == BI_RGB && layout.bitCount == 32 &&
        layout.pixelBytes <= size - layout.PackedPixelOffset())
        TakeUnusedByteAsAlpha(layout, data + layout.PackedPixelOffset(), image);
    return true;
}

bool ReadBitmapImage(HBITMAP bitmap, ArgbImage& image) {
    std::shared_ptr<gdi::BitmapObject> object = gdi::FindBitmap(bitmap);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    PixelImage pixels;
    std::string error;
    if (!PixelsFromSurface(object->surface, pixels, error)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    FromPixelImage(std::move(pixels), image);
    image.bitsPerPixel = object->bitsPerPixel;
    // The bitmap keeps alpha in a plane beside its surface; it is merged only when it has one byte
    // per pixel, otherwise the pixels keep what PixelsFromSurface produced.
    if (object->alpha.size() == image.pixels.size())
        for (size_t i = 0; i < image.pixels.size(); ++i)
            image.pixels[i] = (image.pixels[i] & 0xFFFFFFu) | std::uint32_t(object->alpha[i]) << 24;
    return true;
}

HBITMAP CreateBitmapFromImage(const ArgbImage& image) {
    std::shared_ptr<gdi::BitmapObject> bitmap =
        gdi::MakeBitmap(image.width, image.height, image.bitsPerPixel);
    if (!bitmap)
        return nullptr;
    // Cairo needs a flush before its image data is written directly and mark_dirty afterwards, or
    // cached drawing state can overwrite or ignore the copy.
    cairo_surface_flush(bitmap->surface);
    unsigned char* data = cairo_image_surface_get_data(bitmap->surface);
    const int stride = cairo_image_surface_get_stride(bitmap->surface);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(data + static_cast<size_t>(y) * stride, image.Row(y),
                    static_cast<size_t>(image.width) * 4);
    cairo_surface_mark_dirty(bitmap->surface);
    // A separate alpha plane is kept only for 32-bit images with at least one pixel not fully
    // opaque; fully opaque or lower-depth images get none.
    const bool translucent =
        image.bitsPerPixel == 32 && std::any_of(image.pixels.begin(), image.pixels.end(),
                                                [](std::uint32_t p) { return (p >> 24) != 0xFF; });
    if (translucent) {
        bitmap->alpha.resize(image.pixels.size());
        for (size_t i = 0; i < image.pixels.size(); ++i)
            bitmap->alpha[i] = static_cast<std::uint8_t>(image.pixels[i] >> 24);
    }
    return static_cast<HBITMAP>(gdi::Insert(std::move(bitmap)));
}

bool ScaleArgbImage(const ArgbImage& source, int width, int height, ArgbImage& out) {
    if (source.Empty() || width <= 0 || height <= 0)
        return false;
    // Either surface may fail: from is null-checked through ok, and to is always destroyed because
    // cairo_image_surface_create returns an error surface rather than null.
    cairo_surface_t* from = SurfaceFromPixels(ToPixelImage(source), true);
    cairo_surface_t* to = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    bool ok = from && cairo_surface_status(to) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        cairo_t* cr = cairo_create(to);
        cairo_scale(cr, double(width) / source.width, double(height) / source.height);
        cairo_set_source_surface(cr, from, 0, 0);
        cairo_pattern_t* pattern = cairo_get_source(cr);
        // GOOD smooths the scaling and PAD repeats the edge pixels, so the borders do not fade
        // towards transparent.
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        // SOURCE replaces the new surface's contents, alpha included, instead of blending onto it.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(cr);
    }
    PixelImage pixels;
    std::string error;
    ok = ok && PixelsFromSurface(to, pixels, error);
    if (ok) {
        FromPixelImage(std::move(pixels), out);
        out.bitsPerPixel = 32;
    }
    if (from)
        cairo_surface_destroy(from);
    cairo_surface_destroy(to);
    return ok;
}

bool DrawArgbImage(HDC handle, const ArgbImage& image, const RECT& dest, ImageEffect effect,
                   int opacity) {
    std::shared_ptr<gdi::DeviceContextObject> dc = gdi::FindDCOrError(handle);
    if (!dc)
        return false;
    // An empty image or empty destination draws nothing and still succeeds; only an unknown device
    // context fails before drawing.
    if (image.Empty() || dest.right <= dest.left || dest.bottom <= dest.top)
        return true;
    PixelImage pixels = ToPixelImage(image);
    opacity = std::clamp(opacity, 0, 255);
    for (std::uint32_t& p : pixels.pixels) {
        // Disabled grays a pixel and cuts its alpha to 160/255, then opacity applies on top: alpha
        // 255 at opacity 128 becomes 160, then 80.
        if (effect == ImageEffect::Disabled)
            p = Fade(Gray(p), 160);
        else if (effect == ImageEffect::Highlighted)
            p = Brighten(p);
        if (opacity != 255)
            p = Fade(p, opacity);
    }
    cairo_surface_t* surface = SurfaceFromPixels(pixels, true);
    if (!surface) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    cairo_t* cr = gdi::BeginDrawing(*dc);
    if (!cr) {
        cairo_surface_destroy(surface);
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    const int w = dest.right - dest.left, h = dest.bottom - dest.top;
    cairo_rectangle(cr, dest.left, dest.top, w, h);
    // The clip keeps the PAD-extended edges from spilling outside the destination rectangle.
    cairo_clip(cr);
    cairo_translate(cr, dest.left, dest.top);
    cairo_scale(cr, double(w) / image.width, double(h) / image.height);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    const bool sameSize = w == image.width && h == image.height;
    // At the same size pixels are copied one for one; only a real scale uses smoothing.
    cairo_pattern_set_filter(pattern, sameSize ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_paint(cr);
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    // The device surface is marked dirty so code reading its raw data sees the blended pixels.
    cairo_surface_mark_dirty(dc->Surface());
    return ok;
}

void KeyOutColor(ArgbImage& image, COLORREF transparent) {
    // Pixels whose colour equals the key get alpha 0, all others become fully opaque; the key's
    // own alpha byte is ignored.
    const std::uint32_t key = ArgbFromColor(transparent, 0) & 0xFFFFFFu;
    for (std::uint32_t& p : image.pixels)
        p = (p & 0xFFFFFFu) == key ? (p & 0xFFFFFFu) : (p | 0xFF000000u);
}

} // namespace krd
