// Icons.cpp: icon objects: making them from bitmaps and pictures, drawing, taking apart,
// copying and destroying them.
#include <krd/platform/ui/Icons.h>

#include "DeviceContextObject.h"
#include "IconObject.h"

#include <krd/platform/base/LastError.h>
#include <krd/platform/ui/DeviceContext.h>
#include <krd/platform/ui/GdiObjects.h>
#include <krd/platform/ui/Window.h>

#include <algorithm>

using namespace krd::gdi;

namespace krd::gdi {

// The IconObject constructor sets 32 bits per pixel; the handle returned by Insert is the one
// FindIcon later looks up.
HICON InsertIcon(ArgbImage image, bool shared) {
    auto icon = std::make_shared<IconObject>(std::move(image));
    icon->shared = shared;
    return static_cast<HICON>(Insert(std::move(icon)));
}

} // namespace krd::gdi

namespace krd {

bool ReadIconImage(HICON icon, ArgbImage& image) {
    std::shared_ptr<IconObject> object = FindIcon(icon);
    if (!object) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return false;
    }
    image = object->image;
    return true;
}

// The new icon is not shared, so DestroyIcon removes it.
HICON CreateIconFromImage(const ArgbImage& image) {
    if (image.Empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return InsertIcon(image, false);
}

} // namespace krd

namespace {

std::shared_ptr<IconObject> FindIconOrError(HICON icon) {
    std::shared_ptr<IconObject> object = FindIcon(icon);
    if (!object)
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
    return object;
}

// The mask as GDI keeps it: white (set) where the icon is transparent.
HBITMAP MaskBitmap(const krd::ArgbImage& image) {
    // Alpha below 128 counts as transparent: alpha 127 gives a white mask pixel and alpha 128 a
    // black one. A depth of 1 makes the bitmap monochrome.
    krd::ArgbImage mask = image;
    mask.bitsPerPixel = 1;
    for (std::uint32_t& p : mask.pixels)
        p = (p >> 24) < 128 ? 0xFFFFFFFFu : 0xFF000000u;
    return krd::CreateBitmapFromImage(mask);
}

bool MaskBitSet(std::uint32_t pixel) {
    // A mask pixel read back from a bitmap counts as set when any colour channel is non-zero; its
    // alpha byte is ignored.
    return (pixel & 0xFFFFFFu) != 0;
}

// A colour bitmap whose pixels are all opaque has no alpha channel; the mask decides.
bool HasAlpha(const krd::ArgbImage& image) {
    return std::any_of(image.pixels.begin(), image.pixels.end(),
                       [](std::uint32_t p) { return (p >> 24) != 0xFF; });
}

} // namespace

// The step argument is ignored. The low flag bits choose the output: mask only, colour only, or
// both combined through alpha.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH background,
                UINT flags) {
    std::shared_ptr<IconObject> object = FindIconOrError(icon);
    if (!object)
        return FALSE;
    if (!FindDCOrError(dc))
        return FALSE;
    // The work is done on a copy, so the mask and opacity changes below leave the stored icon
    // untouched.
    krd::ArgbImage image = object->image;
    if (cx == 0)
        cx = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : image.width;
    if (cy == 0)
        cy = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : image.height;
    const RECT rect{x, y, x + cx, y + cy};
    if (background)
        FillRect(dc, &rect, background);
    // DI_MASK alone draws the GDI mask as opaque black and white, and DI_IMAGE alone forces every
    // pixel opaque. With both, the alpha is used as it is; with neither, the call fails.
    if ((flags & DI_NORMAL) == DI_MASK) {
        for (std::uint32_t& p : image.pixels)
            p = (p >> 24) < 128 ? 0xFFFFFFFFu : 0xFF000000u;
    } else if ((flags & DI_NORMAL) == DI_IMAGE) {
        for (std::uint32_t& p : image.pixels)
            p |= 0xFF000000u;
    } else if ((flags & DI_NORMAL) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return krd::DrawArgbImage(dc, image, rect) ? TRUE : FALSE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    // Draws at the system icon size rather than the icon's own size.
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

// Each call makes two new bitmaps that belong to the caller. For an icon the hotspot is the
// centre, so a 32x32 icon reports (16, 16); for a cursor the stored hotspot is returned.
BOOL GetIconInfo(HICON icon, PICONINFO info) {
    std::shared_ptr<IconObject> object = FindIconOrError(icon);
    if (!object)
        return FALSE;
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    HBITMAP mask = MaskBitmap(object->image);
    HBITMAP color = krd::CreateBitmapFromImage(object->image);
    // Both bitmaps are released before the call fails, so the caller never receives only one of
    // the pair.
    if (!mask || !color) {
        DeleteObject(mask);
        DeleteObject(color);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    info->fIcon = object->isIcon ? TRUE : FALSE;
    info->xHotspot = object->isIcon ? static_cast<DWORD>(object->image.width / 2)
                                    : static_cast<DWORD>(object->hotspot.x);
    info->yHotspot = object->isIcon ? static_cast<DWORD>(object->image.height / 2)
                                    : static_cast<DWORD>(object->hotspot.y);
    info->hbmMask = mask;
    info->hbmColor = color;
    return TRUE;
}

HICON CreateIconIndirect(PICONINFO info) {
    krd::ArgbImage mask, color;
    if (!info || !krd::ReadBitmapImage(info->hbmMask, mask)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A 16x32 mask gives a 16x16 icon. A clear AND bit with a set XOR bit gives opaque white; a
    // set AND bit gives alpha 0.
    if (!info->hbmColor) {
        // A monochrome icon: the AND half over the XOR half.
        if (mask.height < 2 || mask.height % 2 != 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        const int h = mask.height / 2;
        color.Allocate(mask.width, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < mask.width; ++x) {
                const bool transparent = MaskBitSet(mask.At(x, y));
                const bool white = MaskBitSet(mask.At(x, y + h));
                color.At(x, y) = (transparent ? 0u : 0xFF000000u) | (white ? 0xFFFFFFu : 0u);
            }
    } else {
        if (!krd::ReadBitmapImage(info->hbmColor, color) || color.width != mask.width ||
            color.height != mask.height) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        // When every colour pixel is opaque, the bitmap carries no alpha, so the set mask bits
        // clear the alpha of their pixels. If any pixel has partial alpha, the colour's alpha is
        // kept and the mask is ignored.
        if (!HasAlpha(color))
            for (size_t i = 0; i < color.pixels.size(); ++i)
                if (MaskBitSet(mask.pixels[i]))
                    color.pixels[i] &= 0xFFFFFFu;
    }
    // The icon is created unshared, with the icon-or-cursor kind and the hotspot taken from info.
    auto icon = std::make_shared<IconObject>(std::move(color));
    icon->isIcon = info->fIcon != FALSE;
    icon->hotspot = POINT{static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
    return static_cast<HICON>(Insert(std::move(icon)));
}

HICON CopyIcon(HICON icon) {
    std::shared_ptr<IconObject> object = FindIconOrError(icon);
    if (!object)
        return nullptr;
    // The copy is never shared, even when the source is, so DestroyIcon removes the copy.
    auto copy = std::make_shared<IconObject>(object->image);
    copy->isIcon = object->isIcon;
    copy->hotspot = object->hotspot;
    return static_cast<HICON>(Insert(std::move(copy)));
}

HICON DuplicateIcon(HINSTANCE, HICON icon) {
    return CopyIcon(icon);
}

HANDLE CopyImage(HANDLE image, UINT type, int cx, int cy, UINT flags) {
    krd::ArgbImage pixels;
    // Icons are read through ReadIconImage and recreated through CreateIconFromImage, which
    // carries only the pixels over.
    const bool read = type == IMAGE_BITMAP
                          ? krd::ReadBitmapImage(static_cast<HBITMAP>(image), pixels)
                      : type == IMAGE_ICON ? krd::ReadIconImage(static_cast<HICON>(image), pixels)
                                           : false;
    if (!read) {
        SetLastError(type == IMAGE_BITMAP || type == IMAGE_ICON ? ERROR_INVALID_HANDLE
                                                                : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Scales the same way as FitTo: a zero side keeps its size, and the depth is saved and put
    // back.
    if ((cx != 0 && cx != pixels.width) || (cy != 0 && cy != pixels.height)) {
        krd::ArgbImage scaled;
        const int depth = pixels.bitsPerPixel;
        if (!krd::ScaleArgbImage(pixels, cx ? cx : pixels.width, cy ? cy : pixels.height, scaled)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        pixels = std::move(scaled);
        pixels.bitsPerPixel = depth;
    }
    HANDLE copy = type == IMAGE_BITMAP ? static_cast<HANDLE>(krd::CreateBitmapFromImage(pixels))
                                       : static_cast<HANDLE>(krd::CreateIconFromImage(pixels));
    // The original is deleted only after the copy exists. A shared original is kept, because
    // DestroyIcon returns TRUE for it without removing it.
    if (copy && (flags & LR_COPYDELETEORG)) {
        if (type == IMAGE_BITMAP)
            DeleteObject(static_cast<HBITMAP>(image));
        else
            DestroyIcon(static_cast<HICON>(image));
    }
    return copy;
}

BOOL DestroyIcon(HICON icon) {
    std::shared_ptr<IconObject> object = FindIconOrError(icon);
    if (!object)
        return FALSE;
    // Shared icons report success but stay in the table, so every holder of the handle can keep
    // using it.
    if (object->shared)
        return TRUE;
    return Remove(icon) ? TRUE : FALSE;
}
