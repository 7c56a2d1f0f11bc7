// GdiObjectTable.h: the drawing objects behind GDI handles (bitmaps, brushes, pens, palettes,
// fonts, device contexts) and the process-wide table that hands them out.
#pragma once

#include <krd/platform/ui/GdiTypes.h>

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

typedef struct _PangoFontDescription PangoFontDescription;

namespace krd::gdi {

// Icons and image lists are no drawing objects on Windows, but their handles come from the same
// table so that no handle of one kind is ever taken for one of the other.
enum class ObjectKind { Bitmap, Brush, Pen, Palette, Font, DeviceContext, Icon, ImageList };

struct GdiObject {
    explicit GdiObject(ObjectKind kind) : kind(kind) {}
    virtual ~GdiObject() = default;
    const ObjectKind kind;
    bool stock = false;
};

/// A bitmap: pixels in a Cairo image surface (RGB24: blue, green, red, unused byte per pixel).
/// Monochrome bitmaps keep the same storage and are read back as black or white.
struct BitmapObject : GdiObject {
    BitmapObject(cairo_surface_t* surface, int bitsPerPixel);
    ~BitmapObject() override;
    int Width() const;
    int Height() const;
    cairo_surface_t* surface;
    int bitsPerPixel;
    HDC selectedInto = nullptr;
    /// One alpha byte per pixel for 32-bit bitmaps made from images with an alpha channel (the
    /// colour bitmaps of icons and image sets), so that they keep it on the way back into an
    /// icon; empty for opaque bitmaps. Drawing into the bitmap leaves it as it is, as GDI
    /// leaves the fourth byte of a 32-bit bitmap undefined.
    std::vector<std::uint8_t> alpha;
};

struct BrushObject : GdiObject {
    BrushObject(COLORREF color, bool hollow)
        : GdiObject(ObjectKind::Brush), color(color), hollow(hollow) {}
    COLORREF color;
    bool hollow;
};

struct PenObject : GdiObject {
    PenObject(int style, int width, COLORREF color)
        : GdiObject(ObjectKind::Pen), style(style), width(width), color(color) {}
    int style;
    int width;
    COLORREF color;
};

struct PaletteObject : GdiObject {
    explicit PaletteObject(std::vector<PALETTEENTRY> entries)
        : GdiObject(ObjectKind::Palette), entries(std::move(entries)) {}
    std::vector<PALETTEENTRY> entries;
};

struct FontObject : GdiObject {
    explicit FontObject(const LOGFONTA& logFont);
    ~FontObject() override;
    LOGFONTA logFont;
    // Made on first use, so that device contexts that never draw text never load a font.
    std::once_flag described;
    PangoFontDescription* description = nullptr; // owned
};

/// Registers the object and returns its new handle; handles are never used twice in a process,
/// so a stale handle is refused instead of reaching another object.
void* Insert(std::shared_ptr<GdiObject> object);
/// The object behind the handle, or null for a handle that is no live object.
std::shared_ptr<GdiObject> Find(const void* handle);
/// Removes the handle from the table; false when it was none.
bool Remove(const void* handle);

template <typename T> std::shared_ptr<T> FindAs(const void* handle, ObjectKind kind) {
    std::shared_ptr<GdiObject> object = Find(handle);
    if (!object || object->kind != kind)
        return nullptr;
    return std::static_pointer_cast<T>(object);
}

inline std::shared_ptr<BitmapObject> FindBitmap(const void* handle) {
    return FindAs<BitmapObject>(handle, ObjectKind::Bitmap);
}
inline std::shared_ptr<PaletteObject> FindPalette(const void* handle) {
    return FindAs<PaletteObject>(handle, ObjectKind::Palette);
}
inline std::shared_ptr<FontObject> FindFont(const void* handle) {
    return FindAs<FontObject>(handle, ObjectKind::Font);
}

/// A new bitmap object of the size (RGB24 storage, cleared to black) or null when the size is
/// not positive or too large.
std::shared_ptr<BitmapObject> MakeBitmap(int width, int height, int bitsPerPixel);

/// The stock object of GetStockObject, or null for an unknown index.
HGDIOBJ StockObject(int index);
/// A new stock font object (SYSTEM_FONT or DEFAULT_GUI_FONT) in the table; made by the fonts.
HGDIOBJ MakeStockFont(int index);

/// COLORREF red/green/blue as Cairo source colour.
void SetSourceColor(cairo_t* cr, COLORREF color);

} // namespace krd::gdi
