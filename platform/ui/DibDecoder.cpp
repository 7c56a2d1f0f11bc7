// DibDecoder.cpp: header checks and pixel decoding of device-independent bitmaps: 1, 4 and 8 bits
// with colour table, 16 and 32 bits plain or with bit fields, 24 bits, and run-length 4 and 8 bits.
#include "DibDecoder.h"

#include <krd/platform/ui/GdiTypes.h>

#include <bit>
#include <cstring>

namespace krd {

namespace {

// Little-endian, read a byte at a time so the pointer need not be aligned: bytes 28 00 00 00 give
// 40, the smallest header size accepted.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// The same bits as two's complement, so a stored height of 0xFFFFFFF0 reads as -16, a top-down
// bitmap of 16 rows.
std::int32_t ReadS32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(ReadU32(p));
}

std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Stores the message and returns false, so a check can end its caller with a single return.
bool Fail(std::string& error, const std::string& text) {
    error = text;
    return false;
}

// A channel mask scaled to 8 bits: shift the channel down and stretch it to 0..255.
struct Channel {
    // shift is the position of the mask's lowest bit and max the channel's largest value once
    // shifted down; both stay 0 for an empty mask.
    int shift = 0;
    std::uint32_t max = 0;
    explicit Channel(std::uint32_t mask) {
        if (mask) {
            shift = std::countr_zero(mask);
            max = mask >> shift;
        }
    }
    // An empty mask gives absent. Otherwise the value is scaled with rounding: mask 0x7C00 gives
    // shift 10 and max 31, so a channel value of 16 becomes (16 * 255 + 15) / 31 = 132 and 31
    // becomes 255. The product is taken in 64 bits, as max can use all 32 bits.
    std::uint32_t Get(std::uint32_t value, std::uint32_t absent) const {
        if (!max)
            return absent;
        const std::uint64_t v = (value >> shift) & max;
        return static_cast<std::uint32_t>((v * 255 + max / 2) / max);
    }
};

bool MasksValid(const std::uint32_t* masks, int bitCount) {
    // limit is the largest value the pixel's bits can hold, 0xFFFF for 16 bits; a mask above it is
    // rejected, and so is an empty one.
    const std::uint64_t limit = bitCount == 32 ? 0xFFFFFFFFull : (1ull << bitCount) - 1;
    for (int i = 0; i < 3; ++i) {
        const std::uint32_t m = masks[i];
        if (m == 0 || m > limit)
            return false;
        // one contiguous run of bits
        const std::uint32_t shifted = m >> std::countr_zero(m);
        // Shifted down, a contiguous run is all ones, and adding one clears every bit it shares:
        // 0x1F & 0x20 is 0, while a mask of 0x5 gives 0x5 & 0x6 = 4 and is rejected. Only the red,
        // green and blue masks pass through here.
        if ((shifted & (shifted + 1)) != 0)
            return false;
    }
    return true;
}

std::uint32_t PaletteColour(const std::uint8_t* table, std::uint32_t entries, std::uint32_t index) {
    if (index >= entries)
        return 0xFF000000u; // an index beyond the table draws black
    const std::uint8_t* e = table + std::size_t(index) * 4;
    // Table entries are stored blue, green, red and one unused byte; the result is opaque
    // 0xAARRGGBB.
    return 0xFF000000u | std::uint32_t(e[2]) << 16 | std::uint32_t(e[1]) << 8 | e[0];
}

} // namespace

bool ParseDibHeader(const std::uint8_t* data, std::size_t available, DibLayout& layout,
                    std::string& error) {
    // Four bytes are needed to read the header's size; then the full declared size must be present
    // before any other field is read.
    if (available < 4)
        return Fail(error, "Bitmap-Kopf unvollst\xE4ndig.");
    const std::uint32_t headerSize = ReadU32(data);
    if (headerSize < 40 || headerSize > 1024)
        return Fail(error,
                    "Bitmap-Kopf mit unbekannter L\xE4nge " + std::to_string(headerSize) + ".");
    if (available < headerSize)
        return Fail(error, "Bitmap-Kopf unvollst\xE4ndig.");
    const std::int64_t width = ReadS32(data + 4);
    const std::int64_t height = ReadS32(data + 8);
    // The layout is reset so no field from an earlier use survives.
    layout = DibLayout{};
    layout.headerSize = headerSize;
    layout.width = width;
    layout.topDown = height < 0;
    // A negative height marks rows stored top to bottom; the layout keeps the magnitude and the
    // flag.
    layout.height = height < 0 ? -height : height;
    layout.bitCount = ReadU16(data + 14);
    layout.compression = ReadU32(data + 16);
    const std::uint32_t sizeImage = ReadU32(data + 20);
    layout.colorsUsed = ReadU32(data + 32);
    if (ReadU16(data + 12) != 1)
        return Fail(error, "Bitmap mit mehr als einer Ebene.");
    if (!CheckImageSize(layout.width, layout.height, error))
        return false;

    const int bits = layout.bitCount;
    switch (layout.compression) {
    case BI_RGB:
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
            return Fail(error, "Bitmap mit " + std::to_string(bits) + " Bit pro Pixel.");
        break;
    case BI_RLE8:
    case BI_RLE4:
        // Run-length bitmaps need 8 bits for RLE8 and 4 for RLE4 and must be bottom-up, as their
        // decoder counts rows from the bottom.
        if (bits != (layout.compression == BI_RLE8 ? 8 : 4) || layout.topDown)
            return Fail(error, "Laufl\xE4ngenkodierte Bitmap mit falscher Farbtiefe.");
        break;
    case BI_BITFIELDS:
        if (bits != 16 && bits != 32)
            return Fail(error, "Bitmap mit Bitfeldern und " + std::to_string(bits) + " Bit.");
        break;
    default:
        return Fail(error, "Bitmap-Kompression " + std::to_string(layout.compression) +
                               " wird nicht unterst\xFCtzt.");
    }

    // A 40-byte header keeps its bit-field masks behind it; larger headers hold them inside.
    if (layout.compression == BI_BITFIELDS) {
        const std::uint8_t* masks = data + 40;
        // With a 40-byte header the three masks take 12 bytes behind it, counted in maskBytes so
        // the colour table starts after them; headers of 41 to 51 bytes cannot hold them, and
        // larger ones carry them at the same offset inside.
        if (headerSize == 40) {
            layout.maskBytes = 12;
            if (available < 52)
                return Fail(error, "Bitmap-Farbmasken fehlen.");
        } else if (headerSize < 52) {
            return Fail(error, "Bitmap-Farbmasken fehlen.");
        }
        for (int i = 0; i < 3; ++i)
            layout.masks[i] = ReadU32(masks + 4 * i);
        // Only headers of at least 56 bytes carry an alpha mask; otherwise masks[3] stays 0 and
        // the image has no alpha.
        if (headerSize >= 56)
            layout.masks[3] = ReadU32(data + 52);
        if (!MasksValid(layout.masks, bits))
            return Fail(error, "Bitmap-Farbmasken ung\xFCltig.");
    } else if (bits == 16) {
        // Without bit fields, 16 bits mean five bits each for red, green and blue, and 32 bits one
        // byte each with the top byte unused.
        layout.masks[0] = 0x7C00, layout.masks[1] = 0x03E0, layout.masks[2] = 0x001F;
    } else if (bits == 32) {
        layout.masks[0] = 0xFF0000, layout.masks[1] = 0x00FF00, layout.masks[2] = 0x0000FF;
    }

    // The colour table: biClrUsed entries, or all 2^bits for eight and fewer bits.
    std::uint64_t tableEntries = layout.colorsUsed;
    // For 8 bits and fewer, biClrUsed of 0 means the full table; an 8-bit bitmap then has 256
    // entries, 1024 bytes. A larger count keeps its room in tableBytes, but paletteEntries is
    // capped at the 2^bits entries an index can reach.
    if (bits <= 8) {
        const std::uint32_t full = 1u << bits;
        if (tableEntries == 0)
            tableEntries = full;
        layout.paletteEntries =
            static_cast<std::uint32_t>(tableEntries < full ? tableEntries : full);
    }
    layout.tableBytes = static_cast<std::size_t>(tableEntries) * 4;
    // Both the entry count and the offset of the packed pixels must lie within the available
    // bytes.
    if (tableEntries > available || layout.PackedPixelOffset() > available)
        return Fail(error, "Bitmap-Farbtabelle unvollst\xE4ndig.");

    // Rows are padded to whole 32-bit words: 10 pixels at 24 bits need 30 bytes and take (240 +
    // 31) / 32 * 4 = 32.
    layout.stride = static_cast<std::size_t>(((layout.width * bits + 31) / 32) * 4);
    if (layout.compression == BI_RLE8 || layout.compression == BI_RLE4) {
        // The length of compressed data cannot be worked out from the dimensions, so biSizeImage
        // must give it.
        if (sizeImage == 0)
            return Fail(error, "Laufl\xE4ngenkodierte Bitmap ohne Datengr\xF6\xDF"
                               "e.");
        layout.pixelBytes = sizeImage;
    } else {
        layout.pixelBytes = layout.stride * static_cast<std::size_t>(layout.height);
    }
    return true;
}

namespace {

bool DecodeRows(const DibLayout& layout, const std::uint8_t* table, const std::uint8_t* pixels,
                PixelImage& image) {
    const int bits = layout.bitCount;
    const Channel red(layout.masks[0]), green(layout.masks[1]), blue(layout.masks[2]),
        alpha(layout.masks[3]);
    for (std::int64_t row = 0; row < layout.height; ++row) {
        const std::uint8_t* from = pixels + static_cast<std::size_t>(row) * layout.stride;
        // Unless the bitmap is top-down, its first stored row is the bottom line: with a height of
        // 4, row 0 goes to y = 3.
        const int y = static_cast<int>(layout.topDown ? row : layout.height - 1 - row);
        std::uint32_t* to = image.Row(y);
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t value;
            switch (bits) {
            case 1:
                // One bit per pixel, highest bit first: x = 9 reads byte 1, bit 6.
                to[x] = PaletteColour(table, layout.paletteEntries,
                                      (from[x >> 3] >> (7 - (x & 7))) & 1);
                continue;
            case 4:
                // Two pixels per byte, the even pixel in the high nibble.
                to[x] = PaletteColour(table, layout.paletteEntries,
                                      (from[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F);
                continue;
            case 8:
                to[x] = PaletteColour(table, layout.paletteEntries, from[x]);
                continue;
            case 24: {
                const std::uint8_t* p = from + std::size_t(x) * 3;
                // 24-bit pixels are stored blue, green, red and are always opaque.
                to[x] = 0xFF000000u | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
                continue;
            }
            case 16:
                value = ReadU16(from + std::size_t(x) * 2);
                break;
            default:
                // Only 32-bit pixels reach here, as the header check allows no other depth; 16 and
                // 32 bits both go through the channel masks.
                value = ReadU32(from + std::size_t(x) * 4);
                break;
            }
            // Without an alpha mask the alpha channel is 255, so the pixel is opaque.
            to[x] = alpha.Get(value, 255) << 24 | red.Get(value, 0) << 16 |
                    green.Get(value, 0) << 8 | blue.Get(value, 0);
        }
    }
    return true;
}

// Run-length codes: a count and a colour index pair, or an escape (0) followed by end of line
// (0), end of bitmap (1), a move (2, dx, dy) or a run of literal indexes padded to 16 bits.
// Pixels not reached keep index 0 of the table.
bool DecodeRunLength(const DibLayout& layout, const std::uint8_t* table, const std::uint8_t* data,
                     std::size_t size, PixelImage& image, std::string& error) {
    const bool four = layout.compression == BI_RLE4;
    // Every pixel starts as palette index 0, which stays wherever the codes skip.
    const std::uint32_t background = PaletteColour(table, layout.paletteEntries, 0);
    for (std::uint32_t& p : image.pixels)
        p = background;
    std::int64_t x = 0, row = 0;
    std::size_t at = 0;
    // A pixel outside the image is dropped but still advances x, so later pixels on the line keep
    // their places; rows count from the bottom.
    auto put = [&](std::uint32_t index) {
        if (x < layout.width && row < layout.height)
            image.Row(static_cast<int>(layout.height - 1 - row))[x] =
                PaletteColour(table, layout.paletteEntries, index);
        ++x;
    };
    while (at + 2 <= size) {
        const std::uint8_t count = data[at], value = data[at + 1];
        at += 2;
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                put(four ? ((i & 1) ? value & 0x0F : value >> 4) : value);
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++row;
        } else if (value == 1) { // end of bitmap
            return true;
        } else if (value == 2) { // move
            if (at + 2 > size)
                break;
            // A move goes right by dx pixels and up by dy rows, both unsigned bytes.
            x += data[at];
            row += data[at + 1];
            at += 2;
        } else { // literal run
            // Literal indexes take a byte each in RLE8 and half a byte in RLE4, and the run is
            // padded to an even byte count: five RLE4 indexes need 3 bytes and take 4.
            const std::size_t bytes = four ? (value + 1u) / 2u : value;
            const std::size_t padded = (bytes + 1u) & ~std::size_t(1);
            if (at + padded > size)
                break;
            for (int i = 0; i < value; ++i)
                put(four ? ((i & 1) ? data[at + i / 2] & 0x0F : data[at + i / 2] >> 4)
                         : data[at + i]);
            at += padded;
        }
        if (row > layout.height)
            return true; // everything further lies outside the image
    }
    // Reached when the data runs out before an end-of-bitmap code, or when a move or literal run
    // is cut short.
    error = "Laufl\xE4ngenkodierte Bitmap-Daten unvollst\xE4ndig.";
    return false;
}

} // namespace

bool DecodeDib(const DibLayout& layout, const std::uint8_t* header, const std::uint8_t* pixels,
               std::size_t pixelsAvailable, PixelImage& image, std::string& error) {
    // Fewer bytes than the header's pixelBytes, or no pixel data, fails before any image is
    // allocated.
    if (pixelsAvailable < layout.pixelBytes || !pixels)
        return Fail(error,
                    "Bitmap-Pixeldaten unvollst\xE4ndig: " + std::to_string(layout.pixelBytes) +
                        " Bytes erwartet, " + std::to_string(pixelsAvailable) + " vorhanden.");
    if (!AllocatePixels(image, layout.width, layout.height, error))
        return false;
    // The colour table follows the header and any bit-field masks stored behind it.
    const std::uint8_t* table = header + layout.headerSize + layout.maskBytes;
    image.bitsPerPixel = layout.bitCount;
    // Bitmaps of up to 8 bits are marked indexed; an alpha mask from the header marks the image as
    // having alpha.
    image.indexed = layout.bitCount <= 8;
    image.hasAlpha = layout.masks[3] != 0;
    if (layout.compression == BI_RLE8 || layout.compression == BI_RLE4)
        return DecodeRunLength(layout, table, pixels, layout.pixelBytes, image, error);
    return DecodeRows(layout, table, pixels, image);
}

} // namespace krd
