// PixelImage.cpp: size checks and allocation of decoded images.
#include "PixelImage.h"

#include <new>

namespace krd {

bool CheckImageSize(std::int64_t width, std::int64_t height, std::string& error) {
    // A zero or negative side fails with the text that calls the size invalid, before any limit
    // check.
    if (width <= 0 || height <= 0) {
        error = "Bildgr\xF6\xDF"
                "e " +
                std::to_string(width) + "x" + std::to_string(height) + " ung\xFCltig.";
        return false;
    }
    // The sides are checked first, so the product of two sides of at most 65535 fits in int64.
    // Example: 16384×8192 (exactly 2^27) passes, 16384×8193 fails.
    if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels) {
        error = "Bildgr\xF6\xDF"
                "e " +
                std::to_string(width) + "x" + std::to_string(height) + " zu gro\xDF.";
        return false;
    }
    return true;
}

bool AllocatePixels(PixelImage& image, std::int64_t width, std::int64_t height, std::string& error,
                    std::uint32_t value) {
    if (!CheckImageSize(width, height, error))
        return false;
    try {
        // assign replaces the whole vector; if it throws, width and height keep their earlier
        // values.
        image.pixels.assign(static_cast<size_t>(width * height), value);
    } catch (const std::bad_alloc&) {
        error = "Kein Speicher f\xFCr ein Bild von " + std::to_string(width) + "x" +
                std::to_string(height) + " Pixeln.";
        return false;
    }
    // Both sides are at most 65535 here, so they fit in int.
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    return true;
}

} // namespace krd
