// GdiObjects.cpp: creating, describing and deleting bitmaps, brushes, pens and palettes.
#include <krd/platform/ui/GdiObjects.h>

#include "DeviceContextObject.h"

#include <krd/platform/base/LastError.h>

#include <algorithm>
#include <cstring>

using namespace krd::gdi;

namespace {

// Bytes per device-dependent row. 1-bit rows are padded to whole 16-bit words, so width 10 gives 2
// bytes and width 17 gives 4. 32-bit rows take four bytes per pixel with no padding.
int Stride(const BitmapObject& bitmap) {
    return bitmap.bitsPerPixel == 1 ? ((bitmap.Width() + 15) / 16) * 2 : bitmap.Width() * 4;
}

// Copies device-dependent rows into the surface: 32-bit rows are the surface's own layout,
// 1-bit rows (word aligned, most significant bit first) become black and white.
void FillFromBits(BitmapObject& bitmap, const void* bits) {
    // Flushing before writing surface memory directly, and marking it dirty afterwards, keeps
    // Cairo's view of the pixels in step.
    cairo_surface_flush(bitmap.surface);
    unsigned char* pixels = cairo_image_surface_get_data(bitmap.surface);
    // The surface stride can differ from the source row size, so each side is addressed with its
    // own stride.
    const int surfaceStride = cairo_image_surface_get_stride(bitmap.surface);
    const int width = bitmap.Width(), height = bitmap.Height(), stride = Stride(bitmap);
    const auto* source = static_cast<const unsigned char*>(bits);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * surfaceStride);
        const unsigned char* from = source + static_cast<size_t>(y) * stride;
        if (bitmap.bitsPerPixel == 1) {
            // Pixel x is bit 7 - x % 8 of byte x / 8; for example, x = 9 is bit 6 of byte 1. Set
            // bits become white and clear bits black.
            for (int x = 0; x < width; ++x)
                row[x] = (from[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFFu : 0u;
        } else {
            // 32-bit source rows must already be in the surface's byte order; they are copied
            // unchanged, fourth byte included.
            std::memcpy(row, from, static_cast<size_t>(width) * 4);
        }
    }
    cairo_surface_mark_dirty(bitmap.surface);
}

} // namespace

HBITMAP CreateCompatibleBitmap(HDC handle, int width, int height) {
    std::shared_ptr<DeviceContextObject> dc = FindDC(handle);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Only a memory DC holding a 1-bit bitmap yields a monochrome bitmap. Every other DC gets 32
    // bits.
    const bool monochrome = dc->target == DcTarget::Memory && dc->state.bitmapObject &&
                            dc->state.bitmapObject->bitsPerPixel == 1;
    std::shared_ptr<BitmapObject> bitmap = MakeBitmap(width, height, monochrome ? 1 : 32);
    // MakeBitmap fails for non-positive or oversized dimensions.
    if (!bitmap) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HBITMAP>(Insert(std::move(bitmap)));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    // Only single-plane bitmaps of 1 or 32 bits per pixel are supported.
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::shared_ptr<BitmapObject> bitmap =
        MakeBitmap(width, height, static_cast<int>(bitsPerPixel));
    if (!bitmap) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Without bits, the bitmap keeps the contents MakeBitmap gave it.
    if (bits)
        FillFromBits(*bitmap, bits);
    return static_cast<HBITMAP>(Insert(std::move(bitmap)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    // The top byte is masked off, so only red, green and blue are kept.
    return static_cast<HBRUSH>(Insert(std::make_shared<BrushObject>(color & 0xFFFFFF, false)));
}

HPEN CreatePen(int style, int width, COLORREF color) {
    // Only solid and null pens are accepted, and the width is raised to at least 1.
    if (style != PS_SOLID && style != PS_NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HPEN>(
        Insert(std::make_shared<PenObject>(style, std::max(width, 1), color & 0xFFFFFF)));
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // palNumEntries entries are read from palPalEntry, so the caller's structure must hold that
    // many.
    std::vector<PALETTEENTRY> entries(palette->palPalEntry,
                                      palette->palPalEntry + palette->palNumEntries);
    return static_cast<HPALETTE>(Insert(std::make_shared<PaletteObject>(std::move(entries))));
}

UINT GetPaletteEntries(HPALETTE handle, UINT start, UINT count, PALETTEENTRY* entries) {
    std::shared_ptr<PaletteObject> palette = FindPalette(handle);
    if (!palette) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    const UINT size = static_cast<UINT>(palette->entries.size());
    // A null buffer asks for the entry count.
    if (!entries)
        return size;
    if (start >= size)
        return 0;
    // Copies at most the entries from start to the end. Example: 20 entries, start 15 and count 10
    // copy 5.
    const UINT copied = std::min(count, size - start);
    std::copy_n(palette->entries.begin() + start, copied, entries);
    return copied;
}

int GetObjectA(HANDLE handle, int size, LPVOID buffer) {
    std::shared_ptr<GdiObject> object = Find(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // With no buffer, it returns the size needed. A buffer that is too small gets 0 and nothing
    // copied; otherwise the data is copied and its size returned.
    auto answer = [&](const void* data, int needed) {
        if (!buffer)
            return needed;
        if (size < needed)
            return 0;
        std::memcpy(buffer, data, static_cast<size_t>(needed));
        return needed;
    };
    switch (object->kind) {
    case ObjectKind::Bitmap: {
        const auto& bitmap = static_cast<const BitmapObject&>(*object);
        // bmBits is null, and bmWidthBytes comes from Stride, so it describes the device-dependent
        // row layout rather than the surface stride.
        const BITMAP description{0,
                                 bitmap.Width(),
                                 bitmap.Height(),
                                 Stride(bitmap),
                                 1,
                                 static_cast<WORD>(bitmap.bitsPerPixel),
                                 nullptr};
        return answer(&description, sizeof description);
    }
    case ObjectKind::Font: {
        const auto& font = static_cast<const FontObject&>(*object);
        return answer(&font.logFont, sizeof font.logFont);
    }
    case ObjectKind::Palette: {
        const WORD count =
            static_cast<WORD>(static_cast<const PaletteObject&>(*object).entries.size());
        // For a palette, only the entry count is returned, as a WORD.
        return answer(&count, sizeof count);
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

BOOL DeleteObject(HGDIOBJ handle) {
    std::shared_ptr<GdiObject> object = Find(handle);
    // Device contexts, icons and image lists share the table, but their handles are refused here.
    if (!object || object->kind == ObjectKind::DeviceContext || object->kind == ObjectKind::Icon ||
        object->kind == ObjectKind::ImageList) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Stock objects report success yet stay in the table.
    if (object->stock)
        return TRUE;
    // A bitmap still selected into a device context is not deleted, and no last error is set.
    if (object->kind == ObjectKind::Bitmap &&
        static_cast<const BitmapObject&>(*object).selectedInto)
        return FALSE;
    // Remove fails if another thread removed the handle after Find.
    return Remove(handle) ? TRUE : FALSE;
}

HGDIOBJ GetStockObject(int index) {
    return StockObject(index);
}
