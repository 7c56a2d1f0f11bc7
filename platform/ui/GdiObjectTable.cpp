// GdiObjectTable.cpp: the handle table of drawing objects and the stock objects.
#include "GdiObjectTable.h"

#include <krd/platform/base/detail/ThreadSafety.h>

#include <pango/pango-font.h>

#include <cstdint>
#include <unordered_map>

namespace krd::gdi {

namespace {

// Handle values map to shared objects, and the next handle value to hand out is kept with them;
// both are guarded by the mutex.
struct ObjectTable {
    Mutex mutex;
    std::unordered_map<std::uintptr_t, std::shared_ptr<GdiObject>> objects KRD_GUARDED_BY(mutex);
    // Handles start at 0x10000 and step by 4, so none is null or a small integer.
    std::uintptr_t next KRD_GUARDED_BY(mutex) = 0x10000;
};

ObjectTable& Table() {
    static ObjectTable* table = new ObjectTable; // outlives statics that free objects at exit
    return *table;
}

// Cairo image surfaces are limited to 32767 pixels a side; the pixel limit keeps a single bitmap
// below 1 GiB.
constexpr int kMaxSide = 32767;
// 2^28 pixels at 4 bytes each is 2^30 bytes. A 16384 × 16384 bitmap is the largest square allowed,
// and 32767 × 32767 is refused by this limit.
constexpr std::int64_t kMaxPixels = std::int64_t(1) << 28;

} // namespace

BitmapObject::BitmapObject(cairo_surface_t* surface, int bitsPerPixel)
    : GdiObject(ObjectKind::Bitmap), surface(surface), bitsPerPixel(bitsPerPixel) {}

// The bitmap owns its surface, which is destroyed with it.
BitmapObject::~BitmapObject() {
    cairo_surface_destroy(surface);
}

int BitmapObject::Width() const {
    return cairo_image_surface_get_width(surface);
}
int BitmapObject::Height() const {
    return cairo_image_surface_get_height(surface);
}

FontObject::FontObject(const LOGFONTA& logFont) : GdiObject(ObjectKind::Font), logFont(logFont) {}

// The description is still null here if the font was never used for text.
FontObject::~FontObject() {
    pango_font_description_free(description);
}

// The counter only grows, so a handle value is handed out once. The table keeps its own reference
// to the object.
void* Insert(std::shared_ptr<GdiObject> object) {
    ObjectTable& table = Table();
    MutexLock lock(table.mutex);
    const std::uintptr_t handle = table.next;
    table.next += 4;
    table.objects.emplace(handle, std::move(object));
    return reinterpret_cast<void*>(handle);
}

// The result shares ownership, so the object stays alive for the caller even if another thread
// removes its handle meanwhile.
std::shared_ptr<GdiObject> Find(const void* handle) {
    ObjectTable& table = Table();
    MutexLock lock(table.mutex);
    auto it = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == table.objects.end() ? nullptr : it->second;
}

bool Remove(const void* handle) {
    // Being declared before the lock, it is destroyed after the lock is released. Freeing surfaces
    // or descriptions therefore never holds up other threads waiting on the table.
    std::shared_ptr<GdiObject> removed; // destroyed outside the lock
    ObjectTable& table = Table();
    MutexLock lock(table.mutex);
    auto it = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == table.objects.end())
        return false;
    removed = std::move(it->second);
    table.objects.erase(it);
    return true;
}

std::shared_ptr<BitmapObject> MakeBitmap(int width, int height, int bitsPerPixel) {
    // The side checks run first, and the product is computed in 64 bits, so it cannot overflow
    // int.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        std::int64_t(width) * height > kMaxPixels)
        return nullptr;
    // Storage is RGB24, four bytes per pixel, whatever bitsPerPixel says; the depth is only kept
    // as a field.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // On failure Cairo returns an error surface, which must still be destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return std::make_shared<BitmapObject>(surface, bitsPerPixel);
}

namespace {

// Builds a fresh object for each non-font stock index, and StockObject caches the handle. An
// unknown index returns null before stock is set.
std::shared_ptr<GdiObject> MakeStockObject(int index) {
    std::shared_ptr<GdiObject> object;
    switch (index) {
    case WHITE_BRUSH:
        object = std::make_shared<BrushObject>(RGB(255, 255, 255), false);
        break;
    case LTGRAY_BRUSH:
        object = std::make_shared<BrushObject>(RGB(192, 192, 192), false);
        break;
    case GRAY_BRUSH:
        object = std::make_shared<BrushObject>(RGB(128, 128, 128), false);
        break;
    case DKGRAY_BRUSH:
        object = std::make_shared<BrushObject>(RGB(64, 64, 64), false);
        break;
    case BLACK_BRUSH:
        object = std::make_shared<BrushObject>(RGB(0, 0, 0), false);
        break;
    case NULL_BRUSH:
        object = std::make_shared<BrushObject>(RGB(0, 0, 0), true);
        break;
    case WHITE_PEN:
        object = std::make_shared<PenObject>(PS_SOLID, 1, RGB(255, 255, 255));
        break;
    case BLACK_PEN:
        object = std::make_shared<PenObject>(PS_SOLID, 1, RGB(0, 0, 0));
        break;
    case NULL_PEN:
        object = std::make_shared<PenObject>(PS_NULL, 1, RGB(0, 0, 0));
        break;
    case DEFAULT_PALETTE: {
        // The twenty static colours of a palette device.
        static const BYTE colours[20][3] = {
            {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
            {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
            {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
            {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
        std::vector<PALETTEENTRY> entries;
        for (const auto& c : colours)
            entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
        object = std::make_shared<PaletteObject>(std::move(entries));
        break;
    }
    default:
        return nullptr;
    }
    // Marked objects are left in the table by DeleteObject.
    object->stock = true;
    return object;
}

} // namespace

// The lock is held through creation, so threads asking for the same index get one handle. A null
// result is not cached, so an unknown index is tried again on every call.
HGDIOBJ StockObject(int index) {
    struct StockObjects {
        Mutex mutex;
        std::unordered_map<int, HGDIOBJ> handles KRD_GUARDED_BY(mutex);
    };
    static StockObjects stock;
    MutexLock lock(stock.mutex);
    auto it = stock.handles.find(index);
    if (it != stock.handles.end())
        return it->second;
    HGDIOBJ handle = nullptr;
    // Stock fonts come from MakeStockFont, which inserts them itself.
    if (index == SYSTEM_FONT || index == DEFAULT_GUI_FONT) {
        handle = MakeStockFont(index);
    } else if (std::shared_ptr<GdiObject> object = MakeStockObject(index)) {
        handle = Insert(std::move(object));
    }
    if (handle)
        stock.handles.emplace(index, handle);
    return handle;
}

// Each 0 to 255 channel becomes a 0 to 1 Cairo component; for example, 128 gives about 0.502.
void SetSourceColor(cairo_t* cr, COLORREF color) {
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0,
                         GetBValue(color) / 255.0);
}

} // namespace krd::gdi
