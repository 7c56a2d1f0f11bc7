// PixelImage.h: decoded pixels as the image codecs and the drawing functions exchange them.
#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <vector>

namespace krd {

/// Images above this many pixels are refused (512 MiB of pixels); the limit keeps a hostile
/// header from asking for memory the machine does not have.
constexpr std::int64_t kMaxImagePixels = std::int64_t(1) << 27;
/// The longest side an image may have.
constexpr int kMaxImageSide = 65535;

/// Rows from the top, each pixel 0xAARRGGBB with straight (not premultiplied) alpha.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    bool hasAlpha = false; ///< the source format carries transparency
    int bitsPerPixel = 32; ///< colour depth of the source format (1, 4, 8, 16, 24, 32)
    bool indexed = false;  ///< the source used a colour table

    std::uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
    const std::uint32_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
};

/// The same checks as AllocatePixels without allocating.
inline bool CheckImageSize(std::int64_t width, std::int64_t height, std::string& error) {
    const bool positive = width > 0 && height > 0;
    if (positive && width <= kMaxImageSide && height <= kMaxImageSide &&
        width * height <= kMaxImagePixels)
        return true;
    error = "Bildgr\xF6\xDF"
            "e " +
            std::to_string(width) + "x" + std::to_string(height) +
            (positive ? " zu gro\xDF." : " ung\xFCltig.");
    return false;
}

/// Sets the size and fills the pixels with value; false with a German error text (Windows-1252,
/// like every error text of the codecs) when the size is not positive, beyond the limits or the
/// memory is not there. Inline, as the codec plugin decodes into the same images.
inline bool AllocatePixels(PixelImage& image, std::int64_t width, std::int64_t height,
                           std::string& error, std::uint32_t value = 0xFF000000u) {
    if (!CheckImageSize(width, height, error))
        return false;
    try {
        image.pixels.assign(static_cast<size_t>(width * height), value);
    } catch (const std::bad_alloc&) {
        error = "Kein Speicher f\xFCr ein Bild von " + std::to_string(width) + "x" +
                std::to_string(height) + " Pixeln.";
        return false;
    }
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    return true;
}

} // namespace krd
