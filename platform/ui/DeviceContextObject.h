// DeviceContextObject.h: the state behind an HDC and how drawing calls reach its pixels.
#pragma once

#include "GdiObjectTable.h"

#include <optional>

namespace krd::gdi {

/// What SaveDC keeps: the selected objects (held alive while selected), colours and modes.
struct DcState {
    HGDIOBJ bitmap = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ pen = nullptr;
    HGDIOBJ font = nullptr;
    HGDIOBJ palette = nullptr;
    std::shared_ptr<BitmapObject> bitmapObject;
    std::shared_ptr<GdiObject> brushObject;
    std::shared_ptr<GdiObject> penObject;
    std::shared_ptr<GdiObject> fontObject;
    std::shared_ptr<GdiObject> paletteObject;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF backgroundColor = RGB(255, 255, 255);
    int backgroundMode = OPAQUE;
    POINT position{0, 0};
    POINT viewportOrigin{0, 0};
    std::optional<RECT> clip; // logical coordinates
};

enum class DcTarget {
    Memory,  ///< draws into the selected bitmap
    Surface, ///< draws into a surface of the window station or the screen
};

struct DeviceContextObject : GdiObject {
    explicit DeviceContextObject(DcTarget target)
        : GdiObject(ObjectKind::DeviceContext), target(target) {}
    ~DeviceContextObject() override;

    /// The surface drawing goes to (null when there is none) and the device rectangle it may
    /// touch (the whole surface of a memory device context).
    cairo_surface_t* Surface() const;
    RECT DeviceBounds() const;

    DcTarget target;
    cairo_surface_t* surface = nullptr; // Surface target: referenced, not owned exclusively
    POINT surfaceOrigin{0, 0};          // where the device's (0, 0) lies on the surface
    RECT surfaceClip{0, 0, 0, 0};       // device rectangle of the surface it may touch
    HWND window = nullptr;
    DcState state;
    std::vector<DcState> saved;
};

std::shared_ptr<DeviceContextObject> FindDC(const void* handle);
/// The same, setting ERROR_INVALID_HANDLE when the handle is no device context.
std::shared_ptr<DeviceContextObject> FindDCOrError(const void* handle);

/// A Cairo context on the device's surface with the viewport translation and clipping applied
/// (user space = logical coordinates), or null when the device has nothing to draw on.
cairo_t* BeginDrawing(DeviceContextObject& dc);

/// A new device context that draws into the surface at origin, clipped to the rectangle (in
/// surface pixels relative to origin). The window station uses it for window device contexts.
HDC CreateSurfaceDC(cairo_surface_t* surface, POINT origin, RECT clip, HWND window);

/// The device rectangle that a logical rectangle covers (viewport origin applied).
RECT LogicalToDevice(const DeviceContextObject& dc, const RECT& rect);

} // namespace krd::gdi
