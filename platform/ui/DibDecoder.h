// DibDecoder.h: reading device-independent bitmaps (the layout of ".bmp" files behind their
// file header) with every size checked against the bytes at hand.
#pragma once

#include "PixelImage.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace krd {

/// What a bitmap header says, after checking that it is consistent.
struct DibLayout {
    std::int64_t width = 0;
    std::int64_t height = 0; ///< always positive; see topDown
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t headerSize = 0;
    std::uint32_t colorsUsed = 0;     ///< biClrUsed as stored
    std::uint32_t paletteEntries = 0; ///< colour table entries that index pixels (0 above 8 bits)
    std::size_t maskBytes = 0;        ///< bit-field masks stored behind a 40-byte header
    std::size_t tableBytes = 0;       ///< colour table bytes (biClrUsed or 2^bits entries)
    std::uint32_t masks[4] = {0, 0, 0, 0}; ///< red, green, blue, alpha
    std::size_t stride = 0;                ///< bytes per uncompressed row
    std::size_t pixelBytes = 0; ///< bytes of pixel data needed (biSizeImage when compressed)

    /// Offset of the pixels behind the start of the header in a packed bitmap.
    std::size_t PackedPixelOffset() const { return headerSize + maskBytes + tableBytes; }
};

/// Reads and checks the header at data (available bytes from the header on). The colour table
/// and masks must lie within the available bytes; the pixels are checked by DecodeDib.
bool ParseDibHeader(const std::uint8_t* data, std::size_t available, DibLayout& layout,
                    std::string& error);

/// Decodes the pixels (pixelsAvailable bytes at pixels) with the colour table behind the header
/// into a top-down image. Missing bytes, indexes beyond the colour table and run-length codes
/// that leave the image end the decoding with an error, never with a read or write outside.
bool DecodeDib(const DibLayout& layout, const std::uint8_t* header, const std::uint8_t* pixels,
               std::size_t pixelsAvailable, PixelImage& image, std::string& error);

} // namespace krd
