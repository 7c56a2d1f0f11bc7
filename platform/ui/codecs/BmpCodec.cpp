// BmpCodec.cpp: ".bmp" files: the file header, then a device-independent bitmap.
#include "codecs/ImageCodecs.h"

#include "DibDecoder.h"

namespace krd::codecs {

namespace {

void PutU16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(Bytes& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

} // namespace

bool DecodeBmp(const std::uint8_t* data, std::size_t size, PixelImage& image, std::string& error) {
    constexpr std::size_t kFileHeader = 14;
    if (size < kFileHeader || data[0] != 'B' || data[1] != 'M') {
        error = "Keine Bitmap-Datei.";
        return false;
    }
    const std::uint8_t* dib = data + kFileHeader;
    const std::size_t dibSize = size - kFileHeader;
    DibLayout layout;
    if (!ParseDibHeader(dib, dibSize, layout, error))
        return false;
    // The pixels start where the file header says, when that lies behind the colour table;
    // writers that leave the offset 0 get the packed position.
    const std::uint32_t offBits = std::uint32_t(data[10]) | std::uint32_t(data[11]) << 8 |
                                  std::uint32_t(data[12]) << 16 | std::uint32_t(data[13]) << 24;
    std::size_t pixelOffset = layout.PackedPixelOffset();
    if (offBits >= kFileHeader + layout.headerSize && offBits - kFileHeader <= dibSize)
        pixelOffset = offBits - kFileHeader;
    if (pixelOffset > dibSize) {
        error = "Bitmap-Pixeldaten fehlen.";
        return false;
    }
    return DecodeDib(layout, dib, dib + pixelOffset, dibSize - pixelOffset, image, error);
}

// Images with transparency are written with 32 bits per pixel (alpha in the fourth byte), all
// others with 24 bits, bottom-up as usual.
bool EncodeBmp(const PixelImage& image, Bytes& out, std::string& error) {
    const int bits = image.hasAlpha ? 32 : 24;
    const std::size_t stride = ((static_cast<std::size_t>(image.width) * bits + 31) / 32) * 4;
    const std::size_t pixelBytes = stride * static_cast<std::size_t>(image.height);
    const std::size_t fileSize = 14 + 40 + pixelBytes;
    if (fileSize > 0xFFFFFFFFu) {
        error = "Bild zu gro\xDF f\xFCr eine Bitmap-Datei.";
        return false;
    }
    out.reserve(fileSize);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, static_cast<std::uint32_t>(fileSize));
    PutU32(out, 0);
    PutU32(out, 14 + 40);
    PutU32(out, 40);
    PutU32(out, static_cast<std::uint32_t>(image.width));
    PutU32(out, static_cast<std::uint32_t>(image.height));
    PutU16(out, 1);
    PutU16(out, static_cast<std::uint32_t>(bits));
    PutU32(out, 0); // BI_RGB
    PutU32(out, static_cast<std::uint32_t>(pixelBytes));
    PutU32(out, 3780); // 96 dots per inch
    PutU32(out, 3780);
    PutU32(out, 0);
    PutU32(out, 0);
    for (int y = image.height - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        const std::uint32_t* row = image.Row(y);
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = row[x];
            out.push_back(static_cast<std::uint8_t>(p));
            out.push_back(static_cast<std::uint8_t>(p >> 8));
            out.push_back(static_cast<std::uint8_t>(p >> 16));
            if (bits == 32)
                out.push_back(static_cast<std::uint8_t>(p >> 24));
        }
        out.resize(rowStart + stride, 0);
    }
    return true;
}

} // namespace krd::codecs
