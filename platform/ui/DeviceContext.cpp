// DeviceContext.cpp: creating and freeing device contexts, their state, capabilities and
// selections, and the Cairo context that drawing calls use.
#include <krd/platform/ui/DeviceContext.h>

#include "DeviceContextObject.h"
#include "PaintDc.h"
#include "Screen.h"

#include <krd/platform/base/LastError.h>
#include <krd/platform/ui/GdiObjects.h>

#include <algorithm>
#include <atomic>
#include <utility>

namespace krd::gdi {

namespace {

// Every new device context starts with the stock brush, pen, font and palette, and a memory
// device context with a 1 x 1 monochrome bitmap of its own.
void SelectDefaults(DeviceContextObject& dc) {
    // Each slot keeps both the handle and the object found for it. The shared pointer keeps the
    // object alive while it is selected, and it is also carried into SaveDC copies.
    dc.state.brush = StockObject(WHITE_BRUSH);
    dc.state.brushObject = Find(dc.state.brush);
    dc.state.pen = StockObject(BLACK_PEN);
    dc.state.penObject = Find(dc.state.pen);
    dc.state.font = StockObject(SYSTEM_FONT);
    dc.state.fontObject = Find(dc.state.font);
    dc.state.palette = StockObject(DEFAULT_PALETTE);
    dc.state.paletteObject = Find(dc.state.palette);
}

std::shared_ptr<BitmapObject> DefaultMonochromeBitmap() {
    // The bitmap is created once, on the first call, and every memory device context shares it.
    // Marking it stock means SelectBitmap, RestoreDC and DeleteDC never record it as selected into
    // one particular context.
    static const std::shared_ptr<BitmapObject> bitmap = [] {
        std::shared_ptr<BitmapObject> made = MakeBitmap(1, 1, 1);
        made->stock = true;
        return made;
    }();
    return bitmap;
}

} // namespace

// Drops the reference taken by CreateSurfaceDC. A memory device context leaves this member null,
// because its pixels belong to the selected bitmap.
DeviceContextObject::~DeviceContextObject() {
    if (surface)
        cairo_surface_destroy(surface);
}

cairo_surface_t* DeviceContextObject::Surface() const {
    // A memory device context draws into whatever bitmap is selected, so the result changes with
    // SelectObject and RestoreDC.
    if (target == DcTarget::Memory)
        return state.bitmapObject ? state.bitmapObject->surface : nullptr;
    return surface;
}

RECT DeviceContextObject::DeviceBounds() const {
    if (target == DcTarget::Memory) {
        if (!state.bitmapObject)
            return RECT{0, 0, 0, 0};
        return RECT{0, 0, state.bitmapObject->Width(), state.bitmapObject->Height()};
    }
    // A surface device context may touch only its clip rectangle, given relative to surfaceOrigin.
    return surfaceClip;
}

std::shared_ptr<DeviceContextObject> FindDC(const void* handle) {
    return FindAs<DeviceContextObject>(handle, ObjectKind::DeviceContext);
}

std::shared_ptr<DeviceContextObject> FindDCOrError(const void* handle) {
    std::shared_ptr<DeviceContextObject> dc = FindDC(handle);
    if (!dc)
        SetLastError(ERROR_INVALID_HANDLE);
    return dc;
}

// Only the viewport origin is applied; there is no scaling. For example, origin (10, 5) turns (0,
// 0, 4, 4) into (10, 5, 14, 9).
RECT LogicalToDevice(const DeviceContextObject& dc, const RECT& rect) {
    const POINT o = dc.state.viewportOrigin;
    return RECT{rect.left + o.x, rect.top + o.y, rect.right + o.x, rect.bottom + o.y};
}

// The caller owns the returned cairo_t and must destroy it.
cairo_t* BeginDrawing(DeviceContextObject& dc) {
    cairo_surface_t* surface = dc.Surface();
    if (!surface)
        return nullptr;
    cairo_t* cr = cairo_create(surface);
    const POINT origin = dc.target == DcTarget::Memory ? POINT{0, 0} : dc.surfaceOrigin;
    // The first translation moves the device's (0, 0) to surfaceOrigin. The device-bounds clip is
    // set before the viewport translation, so it stays in device pixels.
    cairo_translate(cr, origin.x, origin.y);
    const RECT bounds = dc.DeviceBounds();
    cairo_rectangle(cr, bounds.left, bounds.top, bounds.right - bounds.left,
                    bounds.bottom - bounds.top);
    cairo_clip(cr);
    // The context's own clip is set after the viewport translation, because it is stored in
    // logical coordinates.
    cairo_translate(cr, dc.state.viewportOrigin.x, dc.state.viewportOrigin.y);
    if (dc.state.clip) {
        const RECT& c = *dc.state.clip;
        cairo_rectangle(cr, c.left, c.top, c.right - c.left, c.bottom - c.top);
        cairo_clip(cr);
    }
    return cr;
}

HDC CreateSurfaceDC(cairo_surface_t* surface, POINT origin, RECT clip, HWND window) {
    auto dc = std::make_shared<DeviceContextObject>(DcTarget::Surface);
    // The context takes its own reference to the surface, so the caller keeps and releases its own
    // reference.
    dc->surface = cairo_surface_reference(surface);
    dc->surfaceOrigin = origin;
    dc->surfaceClip = clip;
    dc->window = window;
    SelectDefaults(*dc);
    return static_cast<HDC>(Insert(std::move(dc)));
}

} // namespace krd::gdi

using namespace krd::gdi;

namespace {

// Only memory device contexts take bitmaps. A refusal returns null without setting the last error.
HGDIOBJ SelectBitmap(DeviceContextObject& dc, HDC handle, HGDIOBJ object,
                     std::shared_ptr<BitmapObject> bitmap) {
    if (dc.target != DcTarget::Memory)
        return nullptr;
    // Suppose bitmap B is selected into context A and context C asks for it: C gets null. A can
    // select B again.
    if (bitmap->selectedInto && bitmap->selectedInto != handle && !bitmap->stock)
        return nullptr; // a bitmap can be selected into one device context at a time
    HGDIOBJ previous = dc.state.bitmap;
    // The outgoing bitmap is released so that another context can select it.
    if (dc.state.bitmapObject && !dc.state.bitmapObject->stock)
        dc.state.bitmapObject->selectedInto = nullptr;
    if (!bitmap->stock)
        bitmap->selectedInto = handle;
    dc.state.bitmap = object;
    dc.state.bitmapObject = std::move(bitmap);
    return previous;
}

// Swaps in the new handle and its object and returns the old handle, which SelectObject and
// SelectPalette pass back to their callers.
template <typename Slot, typename ObjectSlot>
HGDIOBJ Replace(Slot& slot, ObjectSlot& objectSlot, HGDIOBJ object,
                std::shared_ptr<GdiObject> found) {
    HGDIOBJ previous = slot;
    slot = object;
    objectSlot = std::move(found);
    return previous;
}

} // namespace

HDC CreateCompatibleDC(HDC dc) {
    // A null reference context is allowed. Any other handle is only checked to be a device
    // context; nothing is copied from it.
    if (dc && !FindDC(dc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto memory = std::make_shared<DeviceContextObject>(DcTarget::Memory);
    SelectDefaults(*memory);
    std::shared_ptr<BitmapObject> initial = DefaultMonochromeBitmap();
    memory->state.bitmapObject = initial;
    HDC handle = static_cast<HDC>(Insert(memory));
    // The initial bitmap's handle is the same for every memory device context, like a stock
    // object; it is found again through the context.
    static const HGDIOBJ initialHandle = Insert(initial);
    memory->state.bitmap = initialHandle;
    return handle;
}

// A non-stock bitmap recorded as selected into this handle is freed for other contexts, whether it
// sits in the current state or in any saved state. This happens before the handle leaves the
// table.
BOOL DeleteDC(HDC handle) {
    std::shared_ptr<DeviceContextObject> dc = FindDCOrError(handle);
    if (!dc)
        return FALSE;
    // Objects selected into the context become free for other contexts.
    auto release = [handle](const std::shared_ptr<BitmapObject>& bitmap) {
        if (bitmap && bitmap->selectedInto == handle)
            bitmap->selectedInto = nullptr;
    };
    release(dc->state.bitmapObject);
    for (const DcState& saved : dc->saved)
        release(saved.bitmapObject);
    return Remove(handle) ? TRUE : FALSE;
}

HDC GetDC(HWND window) {
    // A window's device context comes from the window station. A null window gets a new context
    // covering the whole screen surface.
    if (window) {
        HDC dc = krd::ui::OpenPaintDc(window, false);
        if (dc == nullptr)
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return dc;
    }
    // The screen context records no window, so only ReleaseDC(nullptr, dc) removes it.
    return CreateSurfaceDC(krd::ScreenSurface(), POINT{0, 0},
                           RECT{0, 0, krd::kScreenWidth, krd::kScreenHeight}, nullptr);
}

int ReleaseDC(HWND window, HDC handle) {
    std::shared_ptr<DeviceContextObject> dc = FindDC(handle);
    // Memory contexts, unknown handles and a window that does not match all return 0, and the
    // context stays in the table.
    if (!dc || dc->target != DcTarget::Surface || dc->window != window)
        return 0;
    return Remove(handle) ? 1 : 0;
}

int SaveDC(HDC handle) {
    std::shared_ptr<DeviceContextObject> dc = FindDCOrError(handle);
    if (!dc)
        return 0;
    // The copy shares the selected objects, so they stay alive while saved. The reply is the new
    // depth: 1 for the first save.
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int savedLevel) {
    std::shared_ptr<DeviceContextObject> dc = FindDCOrError(handle);
    if (!dc)
        return FALSE;
    const int levels = static_cast<int>(dc->saved.size());
    // A negative level counts down from the top. With 3 saves, -1 means level 3, -3 means level 1,
    // and -4 gives 0, which is refused. A level of 0 is refused as well.
    const int level = savedLevel < 0 ? levels + 1 + savedLevel : savedLevel;
    if (level < 1 || level > levels)
        return FALSE;
    DcState restored = dc->saved[static_cast<size_t>(level - 1)];
    // Restoring a level also discards every save above it.
    dc->saved.resize(static_cast<size_t>(level - 1));
    // The selection record moves from the outgoing bitmap to the restored one, so each bitmap
    // stays marked with the context that now holds it.
    if (restored.bitmapObject != dc->state.bitmapObject) {
        if (dc->state.bitmapObject && !dc->state.bitmapObject->stock)
            dc->state.bitmapObject->selectedInto = nullptr;
        if (restored.bitmapObject && !restored.bitmapObject->stock)
            restored.bitmapObject->selectedInto = handle;
    }
    dc->state = std::move(restored);
    return TRUE;
}

int GetDeviceCaps(HDC handle, int index) {
    std::shared_ptr<DeviceContextObject> dc = FindDCOrError(handle);
    if (!dc)
        return 0;
    const int dpi = krd::ScreenDpi();
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZSIZE:
        // These are millimetres: pixels divided by dpi, times 25.4. For example, 1024 pixels at 96
        // dpi give 1024 * 254 / 960 = 270, because the division truncates.
        return krd::kScreenWidth * 254 / (dpi * 10);
    case VERTSIZE:
        return krd::kScreenHeight * 254 / (dpi * 10);
    case HORZRES:
        return krd::kScreenWidth;
    case VERTRES:
        return krd::kScreenHeight;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return -1;
    case ASPECTX:
    case ASPECTY:
        return 36;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return dpi;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case SIZEPALETTE:
    case NUMRESERVED:
        return 0;
    case COLORRES:
        return 24;
    // An unknown index answers 0.
    default:
        return 0;
    }
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
    std::shared_ptr<DeviceContextObject> dc = FindDCOrError(handle);
    std::shared_ptr<GdiObject> found = Find(object);
    // A bad context handle or a bad object handle sets ERROR_INVALID_HANDLE, replacing whatever
    // FindDCOrError set.
    if (!dc || !found) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    DcState& s = dc->state;
    switch (found->kind) {
    case ObjectKind::Bitmap:
        return SelectBitmap(*dc, handle, object, std::static_pointer_cast<BitmapObject>(found));
    case ObjectKind::Brush:
        return Replace(s.brush, s.brushObject, object, std::move(found));
    case ObjectKind::Pen:
        return Replace(s.pen, s.penObject, object, std::move(found));
    case ObjectKind::Font:
        return Replace(s.font, s.fontObject, object, std::move(found));
    // Palettes and every other kind of object are refused here; palettes go through SelectPalette.
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC handle, UINT type) {
    std::shared_ptr<DeviceContextObject> dc = FindDCOrError(handle);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_PEN:
        return dc->state.pen;
    case OBJ_BRUSH:
        return dc->state.brush;
    case OBJ_PAL:
        return dc->state.palette;
    case OBJ_FONT:
        return dc->state.font;
    case OBJ_BITMAP:
        // For a memory context this is the shared initial bitmap handle until a bitmap is
        // selected.
        return dc->state.bitmap;
    default:
        return nullptr;
    }
}

// The third argument is ignored.
HPALETTE SelectPalette(HDC handle, HPALETTE palette, BOOL) {
    std::shared_ptr<DeviceContextObject> dc = FindDCOrError(handle);
    std::shared_ptr<PaletteObject> found = FindPalette(palette);
    if (!dc || !found) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return static_cast<HPALETTE>(
        Replace(dc->state.palette, dc->state.paletteObject, palette, std::move(found)));
}

// The handle is checked, and then 0 is reported with no further work.
UINT RealizePalette(HDC handle) {
    if (!FindDCOrError(handle))
        return GDI_ERROR;
    return 0;
}

COLORREF SetTextColor(HDC handle, COLORREF color) {
    std::shared_ptr<DeviceContextObject> dc = FindDCOrError(handle);
    if (!dc)
        return CLR_INVALID;
    // Only the low 24 bits are kept, so 0x01FF0000 is stored as 0x00FF0000. The reply is the
    // previous colour.
    return std::exchange(dc->state.textColor, color & 0xFFFFFF);
}

COLORREF GetTextColor(HDC handle) {
    std::shared_ptr<DeviceContextObject> dc = FindDCOrError(handle);
    return dc ? dc->state.textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC handle, COLORREF color) {
    std::shared_ptr<DeviceContextObject> dc = FindDCOrError(handle);
    if (!dc)
        return CLR_INVALID;
    return std::exchange(dc->state.backgroundColor, color & 0xFFFFFF);
}

COLORREF GetBkColor(HDC handle) {
    std::shared_ptr<DeviceContextObject> dc = FindDCOrError(handle);
    return dc ? dc->state.backgroundColor : CLR_INVALID;
}

int SetBkMode(HDC handle, int mode) {
    std::shared_ptr<DeviceContextObject> dc = FindDCOrError(handle);
    // A bad handle also ends with ERROR_INVALID_PARAMETER, because that error is set last.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return std::exchange(dc->state.backgroundMode, mode);
}

int GetBkMode(HDC handle) {
    std::shared_ptr<DeviceContextObject> dc = FindDCOrError(handle);
    return dc ? dc->state.backgroundMode : 0;
}

BOOL SetViewportOrgEx(HDC handle, int x, int y, LPPOINT previous) {
    std::shared_ptr<DeviceContextObject> dc = FindDCOrError(handle);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->state.viewportOrigin;
    // The clipping rectangle stays where it was on the device.
    if (dc->state.clip) {
        RECT& c = *dc->state.clip;
        const int dx = dc->state.viewportOrigin.x - x, dy = dc->state.viewportOrigin.y - y;
        c = RECT{c.left + dx, c.top + dy, c.right + dx, c.bottom + dy};
    }
    dc->state.viewportOrigin = POINT{x, y};
    return TRUE;
}

BOOL GetViewportOrgEx(HDC handle, LPPOINT origin) {
    std::shared_ptr<DeviceContextObject> dc = FindDCOrError(handle);
    // A null output pointer fails without setting the last error.
    if (!dc || !origin)
        return FALSE;
    *origin = dc->state.viewportOrigin;
    return TRUE;
}

// The rectangle is in logical coordinates. It replaces a missing clip and is intersected with an
// existing one.
int IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
    std::shared_ptr<DeviceContextObject> dc = FindDCOrError(handle);
    if (!dc)
        return RGN_ERROR;
    RECT clip{left, top, right, bottom};
    if (dc->state.clip) {
        const RECT& c = *dc->state.clip;
        clip = RECT{std::max(c.left, left), std::max(c.top, top), std::min(c.right, right),
                    std::min(c.bottom, bottom)};
    }
    // A disjoint intersection collapses to zero width or height. For example, an existing clip (0,
    // 0, 100, 100) and a new left edge of 150 give left 150 and right min(100, ...), which becomes
    // 150; the result is NULLREGION.
    if (clip.right < clip.left)
        clip.right = clip.left;
    if (clip.bottom < clip.top)
        clip.bottom = clip.top;
    dc->state.clip = clip;
    return clip.left == clip.right || clip.top == clip.bottom ? NULLREGION : SIMPLEREGION;
}
