// PixelImage.h: decoded pixels as the image codecs and the drawing functions exchange them.
#pragma once

#include <cstdint>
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

/// Sets the size and fills the pixels with value; false with a German error text (Windows-1252,
/// like every error text of the codecs) when the size
/// is not positive, beyond the limits or the memory is not there.
bool AllocatePixels(PixelImage& image, std::int64_t width, std::int64_t height, std::string& error,
                    std::uint32_t value = 0xFF000000u);

/// The same checks without allocating.
bool CheckImageSize(std::int64_t width, std::int64_t height, std::string& error);

} // namespace krd
