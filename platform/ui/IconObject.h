// IconObject.h: the icon behind an HICON.
#pragma once

#include "GdiObjectTable.h"

#include <krd/platform/ui/detail/ArgbImage.h>

namespace krd::gdi {

/// An icon: its pixels with straight alpha. Shared icons (loaded ones and the stock icons) are
/// handed out again and again and survive DestroyIcon, as loaded icons do on Windows.
struct IconObject : GdiObject {
    explicit IconObject(ArgbImage picture)
        : GdiObject(ObjectKind::Icon), image(std::move(picture)) {
        image.bitsPerPixel = 32;
    }
    ArgbImage image;
    bool isIcon = true;
    POINT hotspot{0, 0};
    bool shared = false;
};

inline std::shared_ptr<IconObject> FindIcon(const void* handle) {
    return FindAs<IconObject>(handle, ObjectKind::Icon);
}

/// Registers the picture as a new icon.
HICON InsertIcon(ArgbImage image, bool shared);

/// A built-in picture for the stock icon id (32512 to 32518) in the size, or false.
bool StockIconImage(std::uintptr_t id, int size, ArgbImage& image);

} // namespace krd::gdi
