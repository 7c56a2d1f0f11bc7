// StretchDIBitsTest.cpp: every pixel format of device-independent bitmaps drawn one to one and
// scaled, and what a bitmap whose header is invalid draws (nothing).
#include "support/MemoryCanvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using krd::test::MemoryCanvas;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGray = RGB(128, 128, 128);

// A packed bitmap: header (40 or 124 bytes), masks or colour table, then the rows.
struct Dib {
    // Holds the header, then any colour table or masks, then the pixels; pixelOffset marks where
    // the pixels start.
    std::vector<unsigned char> bytes;
    size_t pixelOffset = 0;

    // Info and Bits point into bytes, so they stay valid only while the Dib lives and bytes is not
    // resized.
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(bytes.data()); }
    const void* Bits() const { return bytes.data() + pixelOffset; }
};

// Writes v little-endian at offset at; the vector must already hold at least at + 4 bytes.
void Put32(std::vector<unsigned char>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// Fields go at their BITMAPINFOHEADER offsets: size 0, width 4, height 8, planes 12, bit count 14,
// compression 16, image size 20, colours used 32.
Dib MakeDib(int width, int height, int bits, uint32_t compression,
            std::vector<uint32_t> tableOrMasks, std::vector<unsigned char> pixels,
            uint32_t headerSize = 40, uint32_t sizeImage = 0) {
    Dib dib;
    dib.bytes.assign(headerSize < 40 ? 40 : headerSize, 0); // a short header still has its fields
    // The size written is the one given, such as 12 in the invalid cases, even though 40 bytes are
    // allocated.
    Put32(dib.bytes, 0, headerSize);
    Put32(dib.bytes, 4, static_cast<uint32_t>(width));
    Put32(dib.bytes, 8, static_cast<uint32_t>(height));
    dib.bytes[12] = 1;
    dib.bytes[14] = static_cast<unsigned char>(bits);
    Put32(dib.bytes, 16, compression);
    Put32(dib.bytes, 20, sizeImage);
    // A header larger than 40 bytes gets up to four masks (red, green, blue, alpha) at offset 40,
    // and nothing follows the header.
    if (headerSize > 40) { // masks inside the header
        for (size_t i = 0; i < tableOrMasks.size() && i < 4; ++i)
            Put32(dib.bytes, 40 + 4 * i, tableOrMasks[i]);
        tableOrMasks.clear();
    } else if (bits <= 8) {
        // For 8 bits or fewer, the table size becomes the colours-used count.
        Put32(dib.bytes, 32, static_cast<uint32_t>(tableOrMasks.size()));
    }
    // Whatever is left, a colour table or the masks for a 40-byte header, follows the header as
    // 4-byte values.
    for (uint32_t entry : tableOrMasks) {
        dib.bytes.resize(dib.bytes.size() + 4);
        Put32(dib.bytes, dib.bytes.size() - 4, entry);
    }
    dib.pixelOffset = dib.bytes.size();
    dib.bytes.insert(dib.bytes.end(), pixels.begin(), pixels.end());
    return dib;
}

// Expected screen colours at the four corners of the 2 by 2 image.
struct FormatCase {
    const char* name;
    Dib dib;
    COLORREF topLeft, topRight, bottomLeft, bottomRight;
};

// Colour table entries are 0x00RRGGBB (blue first in memory).
std::vector<FormatCase> FormatCases() {
    // Rows are padded to 4 bytes and stored bottom row first unless the height is negative. For 1
    // bit with table {red, blue}, the first row 0x40 holds bits 0 then 1, so the bottom is red
    // then blue; the second row 0x80 gives blue then red on top. Run-length data is count and
    // index pairs, with 0,0 ending a line and 0,1 ending the bitmap. Index 9 past a 2-entry table
    // reads as black.
    return {
        {"1 bit", MakeDib(2, 2, 1, BI_RGB, {0xFF0000, 0x0000FF}, {0x40, 0, 0, 0, 0x80, 0, 0, 0}),
         kBlue, kRed, kRed, kBlue},
        {"4 bits",
         MakeDib(2, 2, 4, BI_RGB, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},
                 {0x23, 0, 0, 0, 0x01, 0, 0, 0}),
         kRed, kGreen, kBlue, kWhite},
        {"8 bits",
         MakeDib(2, 2, 8, BI_RGB, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},
                 {2, 3, 0, 0, 0, 1, 0, 0}),
         kRed, kGreen, kBlue, kWhite},
        {"8 bits, index beyond the table",
         MakeDib(2, 2, 8, BI_RGB, {0xFF0000, 0x00FF00}, {9, 1, 0, 0, 0, 1, 0, 0}), kRed, kGreen,
         RGB(0, 0, 0), kGreen},
        {"run-length 8 bits",
         MakeDib(2, 2, 8, BI_RLE8, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},
                 {1, 2, 1, 3, 0, 0, 1, 0, 1, 1, 0, 1}, 40, 12),
         kRed, kGreen, kBlue, kWhite},
        {"run-length 4 bits",
         MakeDib(2, 2, 4, BI_RLE4, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},
                 {2, 0x23, 0, 0, 2, 0x01, 0, 1}, 40, 8),
         kRed, kGreen, kBlue, kWhite},
        {"16 bits 5-5-5",
         MakeDib(2, 2, 16, BI_RGB, {}, {0x1F, 0x00, 0xFF, 0x7F, 0x00, 0x7C, 0xE0, 0x03}), kRed,
         kGreen, kBlue, kWhite},
        {"16 bits 5-6-5 bit fields",
         MakeDib(2, 2, 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F},
                 {0x1F, 0x00, 0xFF, 0xFF, 0x00, 0xF8, 0xE0, 0x07}),
         kRed, kGreen, kBlue, kWhite},
        {"24 bits bottom-up",
         MakeDib(2, 2, 24, BI_RGB, {},
                 {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0}),
         kRed, kGreen, kBlue, kWhite},
        {"24 bits top-down",
         MakeDib(2, -2, 24, BI_RGB, {},
                 {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0}),
         kRed, kGreen, kBlue, kWhite},
        {"32 bits",
         MakeDib(2, 2, 32, BI_RGB, {},
                 {255, 0, 0, 0, 128, 128, 128, 0, 0, 0, 255, 0, 0, 255, 0, 0}),
         kRed, kGreen, kBlue, kGray},
        {"32 bits, bit fields in a 124-byte header",
         MakeDib(2, 2, 32, BI_BITFIELDS, {0x0000FF00, 0x00FF0000, 0xFF000000, 0},
                 {0, 0, 0, 255, 0, 255, 255, 255, 0, 255, 0, 0, 0, 0, 255, 0}, 124),
         kRed, kGreen, kBlue, kWhite},
    };
}

// Each case draws at (1, 1) on a 4 by 4 canvas filled with RGB(1, 2, 3), a colour no case
// produces; the return of 2 means two scan lines were drawn.
TEST(StretchDIBits, EveryPixelFormatOneToOne) {
    for (const FormatCase& c : FormatCases()) {
        SCOPED_TRACE(c.name);
        MemoryCanvas canvas(4, 4, RGB(1, 2, 3));
        EXPECT_EQ(StretchDIBits(canvas.dc(), 1, 1, 2, 2, 0, 0, 2, 2, c.dib.Bits(), c.dib.Info(),
                                DIB_RGB_COLORS, SRCCOPY),
                  2);
        EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), c.topLeft);
        EXPECT_EQ(GetPixel(canvas.dc(), 2, 1), c.topRight);
        EXPECT_EQ(GetPixel(canvas.dc(), 1, 2), c.bottomLeft);
        EXPECT_EQ(GetPixel(canvas.dc(), 2, 2), c.bottomRight);
        EXPECT_EQ(GetPixel(canvas.dc(), 3, 3), RGB(1, 2, 3)) << "nothing outside the target";
    }
}

TEST(StretchDIBits, ScalesAndPicksSourceRectangleFromTheLowerEdge) {
    // Index 8 is the 24 bits bottom-up case. Scaled from 2 to 8, each source pixel becomes a 4 by
    // 4 block, so (3, 3) and (4, 3) sit on either side of the first boundary.
    const Dib dib = FormatCases()[8].dib; // 24 bits bottom-up: red green / blue white
    MemoryCanvas canvas(8, 8);
    ASSERT_EQ(StretchDIBits(canvas.dc(), 0, 0, 8, 8, 0, 0, 2, 2, dib.Bits(), dib.Info(),
                            DIB_RGB_COLORS, SRCCOPY),
              2);
    EXPECT_EQ(GetPixel(canvas.dc(), 3, 3), kRed);
    EXPECT_EQ(GetPixel(canvas.dc(), 4, 3), kGreen);
    EXPECT_EQ(GetPixel(canvas.dc(), 3, 4), kBlue);
    EXPECT_EQ(GetPixel(canvas.dc(), 7, 7), kWhite);

    // Source row 0 of a bottom-up bitmap is its lowest row: blue and white.
    MemoryCanvas row(2, 1);
    // A source rectangle at y 0 with height 1 selects the bottom row.
    StretchDIBits(row.dc(), 0, 0, 2, 1, 0, 0, 2, 1, dib.Bits(), dib.Info(), DIB_RGB_COLORS,
                  SRCCOPY);
    EXPECT_EQ(GetPixel(row.dc(), 0, 0), kBlue);
    EXPECT_EQ(GetPixel(row.dc(), 1, 0), kWhite);
}

TEST(StretchDIBits, InvalidHeadersDrawNothing) {
    // Each header is broken in one field: a 12-byte size, a 7-bit depth, width 0, a 2^20 square,
    // masks with gaps, run-length data with image size 0, and compression 4. Each must return 0
    // and leave the white canvas untouched.
    std::vector<std::pair<const char*, Dib>> cases = {
        {"header size 12", MakeDib(2, 2, 24, BI_RGB, {}, std::vector<unsigned char>(16), 12)},
        {"7 bits", MakeDib(2, 2, 7, BI_RGB, {}, std::vector<unsigned char>(16))},
        {"width 0", MakeDib(0, 2, 24, BI_RGB, {}, std::vector<unsigned char>(16))},
        {"huge", MakeDib(1 << 20, 1 << 20, 24, BI_RGB, {}, std::vector<unsigned char>(16))},
        {"bit fields not contiguous",
         MakeDib(2, 2, 16, BI_BITFIELDS, {0xF0F0, 0x0F00, 0x000F}, std::vector<unsigned char>(8))},
        {"run-length without size", MakeDib(2, 2, 8, BI_RLE8, {0}, {0, 1})},
        {"JPEG compression", MakeDib(2, 2, 24, 4, {}, std::vector<unsigned char>(16))},
    };
    for (const auto& [name, dib] : cases) {
        SCOPED_TRACE(name);
        MemoryCanvas canvas(2, 2, kWhite);
        EXPECT_EQ(StretchDIBits(canvas.dc(), 0, 0, 2, 2, 0, 0, 2, 2, dib.Bits(), dib.Info(),
                                DIB_RGB_COLORS, SRCCOPY),
                  0);
        EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), kWhite);
    }
}

} // namespace
