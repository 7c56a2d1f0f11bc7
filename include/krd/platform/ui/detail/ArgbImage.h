// ArgbImage.h: images with an alpha channel as the framework's image sets, image lists and icons
// keep them, and the station's functions that read, scale and draw them.
#pragma once

#include <krd/platform/base/WinTypes.h>
#include <krd/platform/ui/GdiTypes.h>

#include <cstdint>
#include <vector>

namespace krd {

/// Rows from the top, each pixel 0xAARRGGBB with straight alpha; bitsPerPixel is the depth of
/// the source (8, 24 or 32 in image sets) and says whether the alpha channel means anything.
struct ArgbImage {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 32;
    std::vector<std::uint32_t> pixels;

    bool Empty() const { return width <= 0 || height <= 0; }
    std::uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    const std::uint32_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
    /// Sets the size with every pixel value; false when the size is not positive or too large.
    bool Allocate(int newWidth, int newHeight, std::uint32_t value = 0);
    /// The rectangle (x, y, w, h) as an image of its own; false when it leaves the image.
    bool Crop(int x, int y, int w, int h, ArgbImage& out) const;
    /// Copies source into this image at (x, y), clipped to this image.
    void Paste(const ArgbImage& source, int x, int y);
};

/// How DrawArgbImage changes the pixels on their way.
enum class ImageEffect { None, Disabled, Highlighted };

/// Straight 0xAARRGGBB from a COLORREF with the alpha given.
inline std::uint32_t ArgbFromColor(COLORREF color, std::uint32_t alpha = 0xFF) {
    return (alpha << 24) | ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}
/// The COLORREF of a pixel, alpha dropped.
inline COLORREF ColorFromArgb(std::uint32_t pixel) {
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

/// Decodes the bitmap resource of the module (null: the program). False with the resource
/// functions' last error, or ERROR_INVALID_DATA for damaged bitmap data.
bool LoadBitmapResourceImage(HINSTANCE instance, LPCSTR name, ArgbImage& image);

/// The pixels of a bitmap, opaque, with the bitmap's colour depth; false with
/// ERROR_INVALID_HANDLE when the handle is no bitmap.
bool ReadBitmapImage(HBITMAP bitmap, ArgbImage& image);

/// A new bitmap with the image's pixels (alpha dropped; the bitmap reports the image's depth),
/// or null when it cannot be made.
HBITMAP CreateBitmapFromImage(const ArgbImage& image);

/// The image scaled smoothly to the size; the edges do not fade (pixels beyond the edge repeat
/// the edge). False when the new size is not positive or too large.
bool ScaleArgbImage(const ArgbImage& source, int width, int height, ArgbImage& out);

/// Draws the image alpha-blended over the device context into dest (logical coordinates),
/// scaled smoothly when the sizes differ, with the effect and a constant opacity (0..255) on
/// top of the pixels' own alpha. False with ERROR_INVALID_HANDLE for a device context that
/// cannot be drawn on.
bool DrawArgbImage(HDC dc, const ArgbImage& image, const RECT& dest,
                   ImageEffect effect = ImageEffect::None, int opacity = 255);

/// The pixels of an icon (straight alpha, 32 bits); false with ERROR_INVALID_CURSOR_HANDLE when
/// the handle is no icon.
bool ReadIconImage(HICON icon, ArgbImage& image);

/// A new icon (not shared) with the image's pixels, or null when it cannot be made.
HICON CreateIconFromImage(const ArgbImage& image);

/// Makes pixels of the colour fully transparent (alpha 0) and every other pixel opaque.
void KeyOutColor(ArgbImage& image, COLORREF transparent);

} // namespace krd
