// DibFunctionsTest.cpp: LoadBMP and DrawDIB with real files, their palettes, and files whose
// headers do not fit them.
#include "ImageTestSupport.h"

#include "support/TestEnvironment.h"

#include <krd/platform/system.h>

#include <gtest/gtest.h>

#include <cstring>

using krd::test::DataFile;

namespace {

// A memory device context with a bitmap of its own, white.
struct Canvas {
    HDC dc;
    HBITMAP bitmap;
    // Holds the bitmap the fresh memory DC had selected, so the destructor can put it back before
    // deleting ours; GDI does not delete a bitmap that is still selected into a DC.
    HGDIOBJ old;
    Canvas(int width, int height) {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        // The bitmap is made compatible with the screen DC rather than the memory DC, whose
        // default bitmap is one-by-one monochrome, so the canvas keeps the colours that GetPixel
        // is compared against.
        bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
        RECT all{0, 0, width, height};
        // Starting from white lets the tests tell drawn pixels from untouched ones.
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

// Stores v little-endian in the four chars from at on, the byte order of BMP fields; for example
// 0x00FF0000 becomes 00 00 FF 00. The string must already hold at + 4 chars, as operator[] does
// not grow it.
void Put32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>(v >> (8 * i));
}

// Each variant gets a temp folder named after it, so the files written by one test do not
// overwrite each other.
std::string WriteVariant(const std::string& name, const std::string& bytes) {
    const std::string path = krd::test::MakeTempFolder("bmp-" + name) + "/" + name + ".bmp";
    krd::test::WriteFileBytes(path, bytes);
    return path;
}

TEST(LoadBMP, ReadsFileAndPaletteAndDrawsStretched) {
    HGLOBAL dib = nullptr;
    CPalette palette;
    ASSERT_TRUE(LoadBMP(DataFile("three-by-two-8bit.bmp").c_str(), &dib, &palette));
    const std::string file = krd::test::ReadFileBytes(DataFile("three-by-two-8bit.bmp"));
    // The block holds the file minus its 14-byte BITMAPFILEHEADER: the info header, colour table
    // and pixels, byte for byte as the file has them.
    EXPECT_EQ(GlobalSize(dib), file.size() - 14);
    EXPECT_EQ(std::memcmp(GlobalLock(dib), file.data() + 14, file.size() - 14), 0);
    GlobalUnlock(dib);

    // The test expects the file's colour table to come across as a four-entry palette of red,
    // green, blue and white, in that order.
    ASSERT_EQ(palette.GetEntryCount(), 4);
    PALETTEENTRY entries[4];
    palette.GetPaletteEntries(0, 4, entries);
    EXPECT_EQ(entries[0].peRed, 255);
    EXPECT_EQ(entries[1].peGreen, 255);
    EXPECT_EQ(entries[2].peBlue, 255);
    EXPECT_EQ(entries[3].peRed + entries[3].peGreen + entries[3].peBlue, 3 * 255);

    Canvas canvas(8, 6);
    CDC* dc = CDC::FromHandle(canvas.dc);
    // The 6 x 4 target is the 3 x 2 image scaled by two, so destination (x, y) shows source ((x -
    // 1) / 2, (y - 1) / 2); pixel (3, 2) maps to source (1, 0) and (1, 4) to source (0, 1), the
    // bottom row.
    DrawDIB(dc, dib, &palette, CRect(1, 1, 7, 5)); // 3 x 2 doubled
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 3, 2), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 6, 2), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(canvas.dc, 1, 4), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(canvas.dc, 6, 4), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(255, 255, 255)) << "outside the rectangle";
    // GlobalFree returns null on success, so this also checks that the caller owns the block
    // LoadBMP handed back.
    EXPECT_EQ(GlobalFree(dib), nullptr);
}

TEST(LoadBMP, NoPaletteAboveEightBits) {
    CImageBase image;
    image.SetFromOther(krd::test::MakeTestImage());
    const std::string folder = krd::test::MakeTempFolder("tief");
    ASSERT_TRUE(image.SaveAs((folder + "/bild.bmp").c_str(), CImageBase::GetImageFormatBMP()));
    HGLOBAL dib = nullptr;
    CPalette palette;
    ASSERT_TRUE(LoadBMP((folder + "/bild.bmp").c_str(), &dib, &palette));
    // Above eight bits per pixel there is no colour table, so LoadBMP leaves the CPalette without
    // a handle.
    EXPECT_EQ(palette.GetSafeHandle(), nullptr) << "32 bits mean 2^32 colours, not one";
    Canvas canvas(37, 23);
    DrawDIB(canvas.dc, dib, nullptr, CRect(0, 0, 37, 23));
    // Pixel (30, 5) lies in the right band above row 11, which MakeTestImage fills with opaque
    // blue.
    EXPECT_EQ(GetPixel(canvas.dc, 30, 5), RGB(0, 0, 255));
    GlobalFree(dib);
}

TEST(LoadBMP, BitFieldsInsideALargeHeaderDrawRight) {
    // 2 x 1, 32 bits, a 124-byte header with the masks inside it (no masks behind it).
    std::string bytes(14 + 124 + 8, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 2, static_cast<uint32_t>(bytes.size()));
    Put32(bytes, 10, 14 + 124);
    // Offsets count from the file's start: the info header begins at 14, so width is at 18, height
    // at 22, planes at 26, bit count at 28 and compression at 30.
    Put32(bytes, 14, 124);
    Put32(bytes, 18, 2);
    Put32(bytes, 22, 1);
    bytes[26] = 1;
    bytes[28] = 32;
    Put32(bytes, 30, BI_BITFIELDS);
    // Offsets 40, 44 and 48 of a 124-byte header hold its red, green and blue masks; with them the
    // pixel 0x00FF0000 reads as red 255 and 0x000000FF as blue 255.
    Put32(bytes, 14 + 40, 0x00FF0000);
    Put32(bytes, 14 + 44, 0x0000FF00);
    Put32(bytes, 14 + 48, 0x000000FF);
    // Pixels start right after the header at offset 138, as written at offset 10; two 4-byte
    // pixels make an 8-byte row, already a multiple of four.
    Put32(bytes, 14 + 124, 0x00FF0000);     // red
    Put32(bytes, 14 + 124 + 4, 0x000000FF); // blue
    HGLOBAL dib = nullptr;
    ASSERT_TRUE(LoadBMP(WriteVariant("v5", bytes).c_str(), &dib, nullptr));
    Canvas canvas(2, 1);
    DrawDIB(canvas.dc, dib, nullptr, CRect(0, 0, 2, 1));
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 1, 0), RGB(0, 0, 255));
    GlobalFree(dib);
}

TEST(LoadBMP, FilesThatDoNotFitTheirHeadersAreRefused) {
    const std::string good = krd::test::ReadFileBytes(DataFile("three-by-two-8bit.bmp"));
    struct Variant {
        const char* name;
        std::string bytes;
    };
    // Copies the good file and overwrites one little-endian 32-bit field; with the 14-byte file
    // header in front, offset 14 is biSize, 18 biWidth, 22 biHeight, 30 biCompression, 34
    // biSizeImage and 46 biClrUsed.
    auto with = [&](size_t at, uint32_t value) {
        std::string b = good;
        Put32(b, at, value);
        return b;
    };
    const Variant variants[] = {
        {"not-bm", "PK" + good.substr(2)},
        {"only-file-header", good.substr(0, 14)},
        {"short-header", good.substr(0, 30)},
        {"header-size-huge", with(14, 0x7FFFFFFF)},
        {"header-size-small", with(14, 12)},
        {"width-huge", with(18, 100000)},
        {"height-lies", with(22, 4000)},
        {"negative-width", with(18, 0xFFFFFFFE)},
        {"colours-used-huge", with(46, 0x40000000)},
        {"bit-count-7",
         [&] {
             std::string b = good;
             b[28] = 7;
             return b;
         }()},
        {"rle-without-size",
         [&] {
             std::string b = with(30, BI_RLE8);
             Put32(b, 34, 0);
             return b;
         }()},
        {"rle-size-lies",
         [&] {
             std::string b = with(30, BI_RLE8);
             Put32(b, 34, 5000);
             return b;
         }()},
        {"pixels-cut", good.substr(0, good.size() - 3)},
    };
    // Every variant must fail and leave the output handle null; SCOPED_TRACE puts the variant's
    // name into any failure message.
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        HGLOBAL dib = nullptr;
        CPalette palette;
        EXPECT_FALSE(LoadBMP(WriteVariant(v.name, v.bytes).c_str(), &dib, &palette));
        EXPECT_EQ(dib, nullptr);
    }
    HGLOBAL dib = nullptr;
    EXPECT_FALSE(LoadBMP("C:\\fehlt\\nichts.bmp", &dib, nullptr));
    EXPECT_EQ(dib, nullptr);
}

TEST(DrawDIB, BlocksThatDoNotFitTheirHeadersDrawNothing) {
    HGLOBAL dib = nullptr;
    ASSERT_TRUE(LoadBMP(DataFile("three-by-two-8bit.bmp").c_str(), &dib, nullptr));
    // The block stays locked until the end, so header points at the live info header that DrawDIB
    // reads through the same handle.
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    Canvas canvas(4, 4);
    // Each change starts again from this copy, so only one field is wrong at a time.
    const BITMAPINFOHEADER original = *header;
    const struct {
        const char* name;
        void (*change)(BITMAPINFOHEADER&);
    } changes[] = {
        {"height", [](BITMAPINFOHEADER& h) { h.biHeight = 3000; }},
        {"width", [](BITMAPINFOHEADER& h) { h.biWidth = 3000; }},
        {"colours", [](BITMAPINFOHEADER& h) { h.biClrUsed = 100000; }},
        {"header size", [](BITMAPINFOHEADER& h) { h.biSize = 4000; }},
        {"bits", [](BITMAPINFOHEADER& h) { h.biBitCount = 32; }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        *header = original;
        change.change(*header);
        DrawDIB(canvas.dc, dib, nullptr, CRect(0, 0, 4, 4));
        // Nothing may be drawn, so pixel (1, 1) of the white canvas stays white after every broken
        // header.
        EXPECT_EQ(GetPixel(canvas.dc, 1, 1), RGB(255, 255, 255));
    }
    // A handle value that was never allocated and a null handle must both be ignored without
    // drawing.
    DrawDIB(canvas.dc, reinterpret_cast<HGLOBAL>(0x1234), nullptr, CRect(0, 0, 4, 4));
    DrawDIB(canvas.dc, nullptr, nullptr, CRect(0, 0, 4, 4));
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), RGB(255, 255, 255));
    GlobalUnlock(dib);
    GlobalFree(dib);
}

} // namespace
