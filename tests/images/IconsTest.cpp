// IconsTest.cpp: icons from icon groups, .ico and .bmp files and the stock pictures; the image
// chosen for a size; drawing, taking apart and copying icons; damaged icon files.
#include <krd/platform/base/LastError.h>
#include <krd/platform/system.h>
#include <krd/platform/ui.h>

#include "ImageCanvas.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using krd::test::BitmapInfo;
using krd::test::BitmapPixel;
using krd::test::ImageCanvas;
using krd::test::Near;

// Canvas background and mask colours.
const COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

// Resource files are found relative to KRD_TEST_DATA_DIR.
std::string ResourceFile(const char* name) {
    return std::string(KRD_TEST_DATA_DIR) + "/../resources/" + name;
}

/// The size of the icon and its colour at (x, y), with the mask's verdict there.
struct IconLook {
    int width = 0, height = 0;
    COLORREF color = 0;
    bool transparent = false;
};

// GetIconInfo hands back copies of the colour and mask bitmaps, which the caller owns, so both are
// deleted after reading. A white mask pixel means the screen shows through there.
IconLook Look(HICON icon, int x, int y) {
    ICONINFO info{};
    IconLook look;
    if (!GetIconInfo(icon, &info))
        return look;
    look.width = BitmapInfo(info.hbmColor).bmWidth;
    look.height = BitmapInfo(info.hbmColor).bmHeight;
    look.color = BitmapPixel(info.hbmColor, x, y);
    look.transparent = BitmapPixel(info.hbmMask, x, y) == kWhite;
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return look;
}

TEST(Icons, TheImageNearestTheSizeIsTaken) {
    struct {
        int cx, cy;
        int size;
        COLORREF color;
        bool cornerTransparent;
    } cases[] = {
        {16, 16, 16, RGB(255, 0, 0), true},  // 32-bit image with alpha
        {24, 24, 24, RGB(0, 0, 255), true},  // 8-bit image with its mask
        {32, 32, 32, RGB(0, 255, 0), false}, // PNG image
        {20, 20, 20, RGB(0, 0, 255), true},  // the next larger one, scaled down
        {64, 64, 64, RGB(0, 255, 0), false}, // the largest, scaled up
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cx);
        HICON icon = static_cast<HICON>(LoadImageA(nullptr, "SIZES", IMAGE_ICON, c.cx, c.cy, 0));
        ASSERT_NE(icon, nullptr);
        // Samples a corner pixel and one just inside the far corner, which is opaque in every
        // image.
        const IconLook corner = Look(icon, 1, 1), middle = Look(icon, c.size - 2, c.size - 2);
        EXPECT_EQ(middle.width, c.size);
        EXPECT_EQ(middle.height, c.size);
        EXPECT_TRUE(Near(middle.color, c.color)) << std::hex << middle.color;
        EXPECT_FALSE(middle.transparent);
        EXPECT_EQ(corner.transparent, c.cornerTransparent);

        // The same icon file loaded from disk must choose the same image for the size.
        HICON fromFile = static_cast<HICON>(LoadImageA(nullptr, ResourceFile("Sizes.ico").c_str(),
                                                       IMAGE_ICON, c.cx, c.cy, LR_LOADFROMFILE));
        ASSERT_NE(fromFile, nullptr);
        EXPECT_TRUE(Near(Look(fromFile, c.size - 2, c.size - 2).color, c.color));
        EXPECT_TRUE(DestroyIcon(fromFile));
        EXPECT_TRUE(DestroyIcon(icon));
    }
}

TEST(Icons, LoadedIconsAreSharedAndFollowTheIconSize) {
    HICON icon = LoadIconA(nullptr, "SIZES");
    ASSERT_NE(icon, nullptr);
    // LoadIconA hands out one shared handle per resource.
    EXPECT_EQ(LoadIconA(nullptr, "SIZES"), icon);
    // The shared icon takes the system icon size.
    EXPECT_EQ(Look(icon, 5, 5).width, GetSystemMetrics(SM_CXICON));
    EXPECT_TRUE(DestroyIcon(icon));
    // DestroyIcon on a shared icon succeeds but leaves it usable.
    EXPECT_EQ(Look(icon, 5, 5).width, 32) << "a shared icon outlives DestroyIcon";

    // LoadImageA without sharing gives a separate handle; sizes of 0 pick the default size.
    HICON own = static_cast<HICON>(LoadImageA(nullptr, "SIZES", IMAGE_ICON, 0, 0, 0));
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, icon);
    EXPECT_TRUE(DestroyIcon(own));
    ImageCanvas canvas(4, 4, kWhite);
    SetLastError(0);
    EXPECT_FALSE(DrawIconEx(canvas.dc(), 0, 0, own, 0, 0, 0, nullptr, DI_NORMAL));
    // A destroyed icon handle is refused with ERROR_INVALID_CURSOR_HANDLE.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_CURSOR_HANDLE));
    EXPECT_FALSE(DestroyIcon(own));

    SetLastError(0);
    EXPECT_EQ(LoadIconA(nullptr, "NO_SUCH_ICON"), nullptr);
    // A missing resource name sets ERROR_RESOURCE_NAME_NOT_FOUND.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST(IconsDeathTest, IconSizeFollowsTheScreenResolution) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // At 144 DPI the icon size becomes 32 * 144 / 96 = 48.
    EXPECT_EXIT(
        {
            setenv("KRD_DPI", "144", 1);
            HICON icon = LoadIconA(nullptr, "SIZES");
            // 48 pixels: the 32-pixel PNG image scaled, still green.
            const IconLook look = Look(icon, 40, 40);
            std::_Exit(look.width == 48 && Near(look.color, RGB(0, 255, 0)) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(Icons, DrawIconExBlendsWithTheAlphaAndDrawsTheMask) {
    HICON icon = static_cast<HICON>(LoadImageA(nullptr, "SIZES", IMAGE_ICON, 16, 16, 0));
    ASSERT_NE(icon, nullptr);
    // A blue canvas with four 16-pixel slots, so transparent parts show blue.
    ImageCanvas canvas(64, 16, RGB(0, 0, 255));
    ASSERT_TRUE(DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(canvas.At(2, 2), RGB(0, 0, 255)) << "the transparent quarter";
    EXPECT_EQ(canvas.At(12, 12), RGB(255, 0, 0));
    // DI_MASK draws only the mask: white where transparent, black where opaque.
    ASSERT_TRUE(DrawIconEx(canvas.dc(), 16, 0, icon, 0, 0, 0, nullptr, DI_MASK));
    EXPECT_EQ(canvas.At(18, 2), kWhite);
    EXPECT_EQ(canvas.At(28, 12), kBlack);
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    // With a brush the icon is drawn over the brush colour, so yellow shows under the transparent
    // part. The red quarter from 12, 12 at 16 pixels lands at 6, 6 at 8 pixels, that is (38, 6) in
    // the third slot.
    ASSERT_TRUE(DrawIconEx(canvas.dc(), 32, 0, icon, 8, 8, 0, yellow, DI_NORMAL));
    DeleteObject(yellow);
    EXPECT_EQ(canvas.At(33, 1), RGB(255, 255, 0)) << "the brush under the transparent part";
    EXPECT_EQ(canvas.At(38, 6), RGB(255, 0, 0)) << "drawn at 8 x 8";
    EXPECT_EQ(canvas.At(42, 12), RGB(0, 0, 255)) << "nothing beyond 8 x 8";
    // Drawing fails with no DC, and with flags of 0.
    EXPECT_FALSE(DrawIconEx(nullptr, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_FALSE(DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, nullptr, 0));
    DestroyIcon(icon);
}

TEST(Icons, IconInfoAndCopiesKeepTheAlpha) {
    HICON icon = static_cast<HICON>(LoadImageA(nullptr, "SIZES", IMAGE_ICON, 16, 16, 0));
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_TRUE(info.fIcon);
    // A 1-bit mask alongside 32-bit colours.
    EXPECT_EQ(BitmapInfo(info.hbmMask).bmBitsPixel, 1);
    EXPECT_EQ(BitmapInfo(info.hbmColor).bmBitsPixel, 32);
    // The new icon does not depend on the bitmaps passed in, so they are deleted at once.
    HICON rebuilt = CreateIconIndirect(&info);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    HICON copy = CopyIcon(rebuilt);
    HICON duplicate = DuplicateIcon(nullptr, icon);
    // LR_COPYDELETEORG destroys the original, so the later DestroyIcon on it fails.
    HICON scaled = static_cast<HICON>(CopyImage(icon, IMAGE_ICON, 32, 32, LR_COPYDELETEORG));
    EXPECT_FALSE(DestroyIcon(icon)) << "LR_COPYDELETEORG destroyed the original";
    // Every icon derived from it keeps the alpha: the transparent corner shows blue and the opaque
    // corner red.
    for (HICON each : {rebuilt, copy, duplicate, scaled}) {
        ASSERT_NE(each, nullptr);
        const int size = Look(each, 0, 0).width;
        ImageCanvas canvas(size, size, RGB(0, 0, 255));
        ASSERT_TRUE(DrawIconEx(canvas.dc(), 0, 0, each, 0, 0, 0, nullptr, DI_NORMAL));
        EXPECT_EQ(canvas.At(1, 1), RGB(0, 0, 255));
        EXPECT_EQ(canvas.At(size - 2, size - 2), RGB(255, 0, 0));
        EXPECT_TRUE(DestroyIcon(each));
    }
    EXPECT_FALSE(GetIconInfo(nullptr, &info));
    EXPECT_EQ(CopyIcon(nullptr), nullptr);
}

TEST(Icons, CreateIconIndirectTakesTheMaskWhenTheColoursHaveNoAlpha) {
    // The alpha bytes are 0, so the mask alone decides transparency.
    const DWORD red[4] = {0x00FF0000, 0x00FF0000, 0x00FF0000, 0x00FF0000};
    // Rows of these bitmaps take two bytes each; 0x80 sets only the first pixel of row 0.
    const BYTE maskRows[4] = {0x80, 0x00, 0x00, 0x00};           // 2 x 2, top-left set: transparent
    // A monochrome icon has a mask twice as tall: rows 0 and 1 hold the mask, rows 2 and 3 the
    // colours (0x40 sets pixel 1). So (1, 0) is white, and (0, 1), clear in both halves, is black.
    const BYTE andXor[8] = {0x80, 0, 0x00, 0, 0x40, 0, 0x40, 0}; // 2 x 2 monochrome icon
    HBITMAP color = CreateBitmap(2, 2, 1, 32, red);
    HBITMAP mask = CreateBitmap(2, 2, 1, 1, maskRows);
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(Look(icon, 0, 0).transparent);
    EXPECT_FALSE(Look(icon, 1, 1).transparent);
    EXPECT_EQ(Look(icon, 1, 1).color, RGB(255, 0, 0));

    HBITMAP tallMask = CreateBitmap(2, 4, 1, 1, andXor);
    ICONINFO monochrome{TRUE, 0, 0, tallMask, nullptr};
    HICON mono = CreateIconIndirect(&monochrome);
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(Look(mono, 0, 0).width, 2);
    // The icon takes half the mask's height of 4.
    EXPECT_EQ(Look(mono, 0, 0).height, 2);
    EXPECT_TRUE(Look(mono, 0, 0).transparent);
    EXPECT_EQ(Look(mono, 1, 0).color, kWhite);
    EXPECT_EQ(Look(mono, 0, 1).color, kBlack);

    HBITMAP wide = CreateBitmap(3, 2, 1, 32, nullptr);
    // Colours 3 wide against a 2-wide mask make no icon.
    ICONINFO mismatched{TRUE, 0, 0, mask, wide};
    EXPECT_EQ(CreateIconIndirect(&mismatched), nullptr);
    EXPECT_EQ(CreateIconIndirect(nullptr), nullptr);
    for (HBITMAP each : {color, mask, tallMask, wide})
        DeleteObject(each);
    DestroyIcon(icon);
    DestroyIcon(mono);
}

TEST(Icons, StockIconsAreDistinctPictures) {
    std::set<std::string> pictures;
    for (LPCSTR id : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK,
                      IDI_WINLOGO, IDI_SHIELD}) {
        HICON icon = LoadIconA(nullptr, id);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(LoadIconA(nullptr, id), icon);
        ImageCanvas canvas(32, 32, kWhite);
        ASSERT_TRUE(DrawIcon(canvas.dc(), 0, 0, icon));
        // Samples every third pixel in both directions, 11 x 11 values, as a fingerprint of the
        // picture.
        std::string picture;
        for (int y = 0; y < 32; y += 3)
            for (int x = 0; x < 32; x += 3)
                picture += std::to_string(canvas.At(x, y)) + ",";
        pictures.insert(picture);
    }
    // All seven stock icons must differ.
    EXPECT_EQ(pictures.size(), 7u);
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(32519)), nullptr);

    // The stock icons, then the shell's drive, folder and document.
    ImageCanvas sheet(10 * 36, 36, RGB(212, 208, 200));
    int x = 2;
    for (LPCSTR id : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK,
                      IDI_WINLOGO, IDI_SHIELD}) {
        DrawIcon(sheet.dc(), x, 2, LoadIconA(nullptr, id));
        x += 36;
    }
    for (DWORD attributes : {0u, DWORD(FILE_ATTRIBUTE_DIRECTORY), DWORD(FILE_ATTRIBUTE_NORMAL)}) {
        SHFILEINFOA info{};
        // With attributes 0 the drive's own icon is requested. With SHGFI_USEFILEATTRIBUTES the
        // attributes decide between folder and file icons, and the path itself is not looked up.
        const char* path = attributes == 0 ? "C:" : "C:\\Dach";
        const UINT flags = SHGFI_ICON | (attributes ? SHGFI_USEFILEATTRIBUTES : 0u);
        ASSERT_NE(SHGetFileInfoA(path, attributes, &info, sizeof info, flags), 0u);
        DrawIcon(sheet.dc(), x, 2, info.hIcon);
        // The icon returned by SHGetFileInfoA belongs to the caller and is destroyed after
        // drawing.
        DestroyIcon(info.hIcon);
        x += 36;
    }
    sheet.Save("stock-icons.png");
}

TEST(Icons, BitmapsFromResourcesAndFiles) {
    HBITMAP eight = LoadBitmapA(nullptr, "STRIP8");
    ASSERT_NE(eight, nullptr);
    EXPECT_EQ(BitmapInfo(eight).bmBitsPixel, 8);
    EXPECT_EQ(BitmapInfo(eight).bmWidth, 12);
    EXPECT_EQ(BitmapInfo(eight).bmWidthBytes, 12) << "rows of 8-bit bitmaps padded to 16 bits";
    EXPECT_EQ(BitmapPixel(eight, 9, 2), RGB(0, 0, 255));
    DeleteObject(eight);

    CBitmap framework;
    ASSERT_TRUE(framework.LoadBitmap("HALVES24"));
    EXPECT_EQ(BitmapPixel(framework, 6, 2), RGB(0, 0, 255));
    CBitmap byId;
    EXPECT_TRUE(byId.LoadBitmap(300));

    HBITMAP file = static_cast<HBITMAP>(LoadImageA(nullptr, ResourceFile("Halves24.bmp").c_str(),
                                                   IMAGE_BITMAP, 32, 16, LR_LOADFROMFILE));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(BitmapInfo(file).bmWidth, 32);
    EXPECT_EQ(BitmapPixel(file, 1, 8), RGB(255, 0, 0));
    EXPECT_EQ(BitmapPixel(file, 30, 8), RGB(0, 255, 0));
    DeleteObject(file);

    SetLastError(0);
    EXPECT_EQ(LoadImageA(nullptr, (krd::test::TestRoot() + "/none.bmp").c_str(), IMAGE_BITMAP, 0, 0,
                         LR_LOADFROMFILE),
              nullptr);
    // A missing file sets ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    // An icon resource requested as a cursor is refused with ERROR_INVALID_PARAMETER.
    EXPECT_EQ(LoadImageA(nullptr, "SIZES", IMAGE_CURSOR, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    // Negative and oversized sizes are refused for icons and bitmaps alike.
    for (int size : {-5, 70000}) {
        SetLastError(0);
        EXPECT_EQ(LoadImageA(nullptr, "SIZES", IMAGE_ICON, size, size, 0), nullptr) << size;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
        EXPECT_EQ(LoadImageA(nullptr, "STRIP24", IMAGE_BITMAP, size, size, 0), nullptr);
    }
}

// Little-endian pieces of icon files.
std::string U16(unsigned v) {
    // Low byte first.
    return std::string{char(v & 0xFF), char(v >> 8)};
}
std::string U32(unsigned v) {
    return U16(v & 0xFFFF) + U16(v >> 16);
}
std::string Directory(unsigned count, unsigned bytes, unsigned offset, unsigned type = 1) {
    // An icon header (reserved 0, type, count) plus one 16-byte entry for a 2 x 2 image: planes 1,
    // 32 bits, byte size and offset. The offset 22 is 6 header bytes plus 16 entry bytes, and only
    // one entry is ever written, whatever the count.
    return U16(0) + U16(type) + U16(count) + std::string{2, 2, 0, 0} + U16(1) + U16(32) +
           U32(bytes) + U32(offset);
}
std::string BitmapHeader(int width, int height, int bits) {
    // A 40-byte bitmap header with every remaining field 0.
    return U32(40) + U32(width) + U32(height) + U16(1) + U16(bits) + U32(0) + U32(0) + U32(0) +
           U32(0) + U32(0) + U32(0);
}
/// A 2 x 2 24-bit icon image: header, two rows of colours (8 bytes each) and the mask rows.
std::string Image24(int height, size_t maskBytes) {
    // The height covers colours and mask together, so 4 means two rows of each. Colour rows take 2
    // pixels * 3 bytes, padded to 8; mask rows take 4 bytes each, so a complete mask is 8 bytes.
    return BitmapHeader(2, height, 24) + std::string(16, '\x40') + std::string(maskBytes, '\0');
}

TEST(Icons, DamagedIconFilesAreErrors) {
    // 40 + 16 + 8 = 64 bytes, the intact image the cases start from.
    const std::string good = Image24(4, 8);
    struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"header only", U16(0) + U16(1)},
        {"no images", U16(0) + U16(1) + U16(0)},
        {"a cursor file", Directory(1, unsigned(good.size()), 22, 2) + good},
        {"directory cut short", U16(0) + U16(1) + U16(3) + std::string(16, '\0')},
        {"image beyond the end", Directory(1, unsigned(good.size()) + 1, 22) + good},
        {"offset beyond the end", Directory(1, 4, 0xFFFFFFF0u) + good},
        {"image of no bytes", Directory(1, 0, 22) + good},
        {"odd doubled height", Directory(1, unsigned(Image24(3, 8).size()), 22) + Image24(3, 8)},
        {"negative height", Directory(1, unsigned(Image24(-4, 8).size()), 22) + Image24(-4, 8)},
        {"mask cut short", Directory(1, unsigned(Image24(4, 7).size()), 22) + Image24(4, 7)},
        {"colours cut short", Directory(1, 48, 22) + BitmapHeader(2, 4, 24) + std::string(8, '\0')},
        {"16-bit image",
         Directory(1, unsigned(good.size()), 22) + BitmapHeader(2, 4, 16) + good.substr(40)},
        {"header smaller than a bitmap header", Directory(1, 12, 22) + U32(12) + U32(2) + U32(4)},
        {"damaged PNG",
         Directory(1, 16, 22) + std::string("\x89PNG\r\n\x1a\n", 8) + std::string(8, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case overwrites the same file.
        const std::string path = krd::test::TestRoot() + "/damaged.ico";
        krd::test::WriteFileBytes(path, c.bytes);
        SetLastError(0);
        EXPECT_EQ(LoadImageA(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE), nullptr);
        // Each damaged layout must fail with ERROR_INVALID_DATA rather than a missing-file error.
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_DATA));
    }
    // An intact file of the same layout loads.
    const std::string path = krd::test::TestRoot() + "/good.ico";
    krd::test::WriteFileBytes(path, Directory(1, unsigned(good.size()), 22) + good);
    HICON icon =
        static_cast<HICON>(LoadImageA(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(icon, nullptr);
    // Every colour byte is 0x40, so the pixel reads as grey 0x40, 0x40, 0x40.
    EXPECT_EQ(Look(icon, 0, 0).color, RGB(0x40, 0x40, 0x40));
    DestroyIcon(icon);
}

} // namespace
