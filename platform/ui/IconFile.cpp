// IconFile.cpp: icon directories and icon images, read from outside data without trusting it.
#include "IconFile.h"

#include "DibDecoder.h"
#include "codecs/ImageCodecs.h"

#include <cstring>
#include <limits>

namespace krd {

namespace {

// The directory header is 6 bytes. Each file entry is 16 bytes, and each group entry is 14 bytes,
// with a 16-bit field at byte 12 instead of a 32-bit one.
constexpr std::size_t kDirectoryHeader = 6;
constexpr std::size_t kFileEntry = 16;
constexpr std::size_t kGroupEntry = 14;
constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Both helpers read little-endian values.
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// Fail stores the message and returns false, so callers can end with a single return statement.
bool Fail(std::string& error, std::string text) {
    error = std::move(text);
    return false;
}

bool DecodePngIcon(const std::uint8_t* data, std::size_t size, ArgbImage& image,
                   std::string& error) {
    PixelImage pixels;
    if (!codecs::DecodePng(data, size, pixels, error))
        return false;
    // A PNG icon image is always reported as 32 bits per pixel.
    TakeDecodedPixels(pixels, image);
    return true;
}

// Sets the alpha of every pixel from the AND mask rows (bottom-up, 32-bit aligned) behind the
// colour rows: a set bit is transparent.
void ApplyMask(const std::uint8_t* mask, std::size_t maskStride, ArgbImage& image) {
    for (int y = 0; y < image.height; ++y) {
        // Mask rows are stored bottom-up, so image row y reads mask row height-1-y.
        const std::uint8_t* row =
            mask + static_cast<std::size_t>(image.height - 1 - y) * maskStride;
        for (int x = 0; x < image.width; ++x) {
            // Bit 7 of each byte is the leftmost pixel. For example, x = 10 reads byte 1, bit 5.
            const bool transparent = (row[x >> 3] >> (7 - (x & 7))) & 1;
            std::uint32_t& p = image.At(x, y);
            // The colour bits are kept, and only the alpha byte becomes 0 for a set bit or 0xFF
            // for a clear one.
            p = transparent ? (p & 0xFFFFFFu) : (p | 0xFF000000u);
        }
    }
}

// Whether a 32-bit image's fourth bytes carry alpha: some pixel has a non-zero one.
bool TakeAlphaBytes(const DibLayout& layout, const std::uint8_t* pixels, ArgbImage& image) {
    // Only uncompressed 32-bit images can carry alpha in their fourth bytes.
    if (layout.bitCount != 32 || layout.compression != BI_RGB)
        return false;
    bool any = false;
    // The scan stops at the first non-zero alpha byte. If every alpha byte is 0, they are ignored
    // and the caller falls back to the mask.
    for (int y = 0; y < image.height && !any; ++y)
        for (int x = 0; x < image.width && !any; ++x)
            any = pixels[static_cast<std::size_t>(y) * layout.stride + std::size_t(x) * 4 + 3] != 0;
    if (!any)
        return false;
    for (int y = 0; y < image.height; ++y) {
        // The colour rows are also bottom-up, so row y takes its alpha bytes from stored row
        // height-1-y.
        const std::uint8_t* row =
            pixels + static_cast<std::size_t>(image.height - 1 - y) * layout.stride;
        for (int x = 0; x < image.width; ++x)
            image.At(x, y) = (image.At(x, y) & 0xFFFFFFu) | std::uint32_t(row[x * 4 + 3]) << 24;
    }
    return true;
}

bool DecodeBitmapIcon(const std::uint8_t* data, std::size_t size, ArgbImage& image,
                      std::string& error) {
    // The header must be at least the 40-byte BITMAPINFOHEADER size, both in the data and in its
    // own size field.
    if (size < 40 || U32(data) < 40)
        return Fail(error, "Symbolbild ohne vollst\xE4ndigen Bitmap-Kopf.");
    // The height field at byte 8 counts colour and mask rows together, so it must be positive and
    // even. A 32×32 icon stores 64 there, and negative top-down heights are rejected.
    const std::int32_t doubled = static_cast<std::int32_t>(U32(data + 8));
    if (doubled <= 0 || doubled % 2 != 0)
        return Fail(error, "Symbolbild mit ung\xFCltiger H\xF6he " + std::to_string(doubled) + ".");
    // The header counts the colour rows and the mask rows together; the decoder gets a copy
    // that describes the colour rows alone.
    std::vector<std::uint8_t> header(data, data + size);
    const std::int32_t height = doubled / 2;
    std::memcpy(header.data() + 8, &height, 4);
    DibLayout layout;
    if (!ParseDibHeader(header.data(), header.size(), layout, error))
        return false;
    const int bits = layout.bitCount;
    if ((bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) ||
        layout.compression != BI_RGB)
        return Fail(error, "Symbolbild mit nicht unterst\xFCtztem Format (" + std::to_string(bits) +
                               " Bit).");
    // offset is checked against size before size - offset is used, so the subtraction cannot wrap.
    const std::size_t offset = layout.PackedPixelOffset();
    if (offset > size || layout.pixelBytes > size - offset)
        return Fail(error, "Symbolbild: Farbdaten unvollst\xE4ndig.");
    PixelImage pixels;
    if (!DecodeDib(layout, header.data(), data + offset, size - offset, pixels, error))
        return false;
    image.width = pixels.width;
    image.height = pixels.height;
    image.pixels = std::move(pixels.pixels);
    image.bitsPerPixel = bits;
    // The mask has one bit per pixel, and each row is padded to 32 bits: a width of 20 gives
    // (20+31)/32*4 = 4 bytes.
    const std::size_t maskStride = (static_cast<std::size_t>(image.width) + 31) / 32 * 4;
    const std::size_t maskOffset = offset + layout.pixelBytes;
    // The colour data was checked to fit, so maskOffset is at most size and this subtraction does
    // not wrap.
    const bool hasMask = maskStride * static_cast<std::size_t>(image.height) <= size - maskOffset;
    // Alpha bytes take precedence, so a 32-bit image with real alpha decodes even when its mask is
    // cut short.
    if (TakeAlphaBytes(layout, data + offset, image))
        return true;
    if (!hasMask)
        return Fail(error, "Symbolbild: Maske unvollst\xE4ndig.");
    ApplyMask(data + maskOffset, maskStride, image);
    return true;
}

} // namespace

bool ParseIconDirectory(const std::uint8_t* data, std::size_t size, bool group,
                        std::vector<IconDirectoryEntry>& entries, std::string& error) {
    // The entries are cleared first. A failure on a later entry still leaves the entries added
    // before it.
    entries.clear();
    // The first word must be 0, and the type word must be 1.
    if (!data || size < kDirectoryHeader || U16(data) != 0 || U16(data + 2) != 1)
        return Fail(error, "Keine Symboldatei (Kopf fehlt oder falsch).");
    const std::size_t count = U16(data + 4);
    const std::size_t entrySize = group ? kGroupEntry : kFileEntry;
    if (count == 0)
        return Fail(error, "Symboldatei ohne Bilder.");
    // The entry count is compared by division, so count times entrySize cannot overflow.
    if (count > (size - kDirectoryHeader) / entrySize)
        return Fail(error, "Symbolverzeichnis unvollst\xE4ndig.");
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = data + kDirectoryHeader + i * entrySize;
        IconDirectoryEntry entry;
        // A stored size of 0 means 256.
        entry.width = p[0] == 0 ? 256 : p[0];
        entry.height = p[1] == 0 ? 256 : p[1];
        entry.bitCount = U16(p + 6);
        entry.bytes = U32(p + 8);
        entry.offset = group ? U16(p + 12) : U32(p + 12);
        // Only file entries are checked against this buffer; group entries are accepted without a
        // range check.
        if (!group &&
            (entry.offset > size || entry.bytes > size - entry.offset || entry.bytes == 0))
            return Fail(error, "Symbolbild " + std::to_string(i + 1) +
                                   " liegt au\xDF"
                                   "erhalb der Datei.");
        entries.push_back(entry);
    }
    return true;
}

// The choice is the exact size first, then the smallest entry at least as large in both sides,
// then the largest smaller one. For 32×32 with entries of 16, 48 and 64, it picks 48. An empty
// list returns 0, which the caller must not index.
std::size_t BestIconEntry(const std::vector<IconDirectoryEntry>& entries, int width, int height) {
    auto area = [](const IconDirectoryEntry& e) { return std::int64_t(e.width) * e.height; };
    std::size_t best = 0;
    // Ranks: 0 same size, 1 larger (smaller is better), 2 smaller (larger is better).
    auto rank = [&](const IconDirectoryEntry& e) {
        if (e.width == width && e.height == height)
            return std::pair<int, std::int64_t>(0, 0);
        if (e.width >= width && e.height >= height)
            return std::pair<int, std::int64_t>(1, area(e));
        return std::pair<int, std::int64_t>(2, -area(e));
    };
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const auto a = rank(entries[i]), b = rank(entries[best]);
        // An equal rank is broken by the higher bitCount. On a full tie the earlier entry stays.
        if (a < b || (a == b && entries[i].bitCount > entries[best].bitCount))
            best = i;
    }
    return best;
}

bool DecodeIconImage(const std::uint8_t* data, std::size_t size, ArgbImage& image,
                     std::string& error) {
    if (!data || size == 0)
        return Fail(error, "Leeres Symbolbild.");
    // Data that starts with the PNG signature is decoded as PNG, and any other data is decoded as
    // a bitmap with a mask.
    if (size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0)
        return DecodePngIcon(data, size, image, error);
    return DecodeBitmapIcon(data, size, image, error);
}

void TakeDecodedPixels(PixelImage& pixels, ArgbImage& image) {
    image.width = pixels.width;
    image.height = pixels.height;
    // The pixel vector is moved out, so pixels is left without its pixel data.
    image.pixels = std::move(pixels.pixels);
    image.bitsPerPixel = 32;
}

} // namespace krd
