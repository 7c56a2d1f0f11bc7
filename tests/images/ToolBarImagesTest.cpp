// ToolBarImagesTest.cpp: toolbar image sets loaded from bitmap resources of each depth, their
// transparency, greyed and brightened drawing, smooth scaling and the ways images are added.
#include <krd/platform/afx.h>
#include <krd/platform/base/LastError.h>
#include <krd/platform/ui.h>

#include "ImageCanvas.h"

#include <gtest/gtest.h>

namespace {

using krd::test::ImageCanvas;
using krd::test::Near;

// Pixels from CMFCToolBarImages::GetPixel are 0xAARRGGBB, alpha on top and red above blue: the
// reverse channel order of COLORREF.
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr DWORD kOpaqueRed = 0xFFFF0000u, kOpaqueGreen = 0xFF00FF00u, kOpaqueBlue = 0xFF0000FFu;

// The image size must be set before Load, since the loaded bitmap is cut into images of that size.
// An ASSERT failing here ends only this helper, not the calling test.
void LoadStrip(CMFCToolBarImages& images, const char* name, int width = 4) {
    images.SetImageSize(CSize(width, 4));
    ASSERT_TRUE(images.Load(name));
}

TEST(ToolBarImages, LoadsBitmapsOfEachDepth) {
    // image0 is the pixel at (1, 1) of image 0. image1Centre is the pixel at (2, 2) of image 1.
    struct {
        const char* name;
        int bits, count;
        DWORD image0, image1Centre;
    } cases[] = {
        {"STRIP24", 24, 3, kOpaqueRed, kOpaqueGreen},
        {"STRIP8", 8, 3, kOpaqueRed, kOpaqueGreen},
        {"STRIP32", 32, 2, kOpaqueRed, 0x8000FF00u}, // the bitmap's own alpha survives
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMFCToolBarImages images;
        LoadStrip(images, c.name);
        EXPECT_TRUE(images.IsValid());
        EXPECT_EQ(images.GetBitsPerPixel(), c.bits);
        EXPECT_EQ(images.GetCount(), c.count);
        EXPECT_EQ(images.GetImageSize(), CSize(4, 4));
        EXPECT_EQ(images.GetPixel(0, 1, 1), c.image0);
        EXPECT_EQ(images.GetPixel(1, 2, 2), c.image1Centre);
        // An index equal to the count is one past the end and reads 0.
        EXPECT_EQ(images.GetPixel(c.count, 0, 0), 0u) << "an index past the end has no pixels";
    }
}

TEST(ToolBarImages, FailedLoadsLeaveTheSetAsItWas) {
    CMFCToolBarImages images;
    images.SetImageSize(CSize(4, 4));
    // The last error is cleared first, so the check shows that Load itself set it.
    SetLastError(0);
    EXPECT_FALSE(images.Load("NO_SUCH_BITMAP"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_FALSE(images.IsValid());
    EXPECT_EQ(images.GetCount(), 0);

    // A failed load does not block the next one.
    ASSERT_TRUE(images.Load("STRIP24"));
    // The third argument TRUE appends, so 3 + 3 = 6 images.
    ASSERT_TRUE(images.Load("STRIP8", nullptr, TRUE));
    EXPECT_EQ(images.GetCount(), 6) << "appending keeps the images loaded before";
    // 8 pixels tall: it does not fit a set of 4 pixel high images.
    EXPECT_FALSE(images.Load("HALVES24", nullptr, TRUE));
    // The refused append reports ERROR_INVALID_PARAMETER and adds nothing.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(images.GetCount(), 6);
    // Image 5, the last one of the appended STRIP8, still reads blue after the failed append.
    EXPECT_EQ(images.GetPixel(5, 0, 0), kOpaqueBlue);
}

TEST(ToolBarImages, TransparentColourOnlyWhereAsked) {
    // CLR_INVALID sets no transparent colour, so the magenta corner is drawn as it is.
    struct {
        const char* name;
        COLORREF transparent;
        COLORREF corner; // image 1's magenta corner drawn over white
    } cases[] = {
        {"STRIP24", kMagenta, RGB(255, 255, 255)},
        {"STRIP24", CLR_INVALID, kMagenta},
        {"STRIP8", kMagenta, RGB(255, 255, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMFCToolBarImages images;
        LoadStrip(images, c.name);
        images.SetTransparentColor(c.transparent);
        // Image 1 drawn at (2, 2) covers x and y = 2 to 5. (2, 2) is its corner, (3, 3) lies
        // inside and (6, 6) lies outside.
        ImageCanvas canvas(8, 8, RGB(255, 255, 255));
        ASSERT_TRUE(images.Draw(canvas.cdc(), 2, 2, 1));
        EXPECT_EQ(canvas.At(2, 2), c.corner);
        EXPECT_EQ(canvas.At(3, 3), RGB(0, 255, 0));
        EXPECT_EQ(canvas.At(6, 6), RGB(255, 255, 255)) << "nothing drawn outside the image";
    }
}

TEST(ToolBarImages, AlphaBlendsHalfTransparentPixels) {
    CMFCToolBarImages images;
    LoadStrip(images, "STRIP32");
    ImageCanvas canvas(4, 4, RGB(0, 0, 255));
    ASSERT_TRUE(images.Draw(canvas.cdc(), 0, 0, 1));
    // Image 1's centre is green at alpha 0x80. Over blue that gives green 255 * 128 / 255 = 128
    // and blue 255 * 127 / 255 = 127.
    EXPECT_TRUE(Near(canvas.At(1, 1), RGB(0, 128, 127))) << std::hex << canvas.At(1, 1);
}

TEST(ToolBarImages, DisabledIsGreyAndHighlightedIsBrighter) {
    CMFCToolBarImages images;
    LoadStrip(images, "STRIP24");
    ImageCanvas canvas(12, 4, RGB(255, 255, 255));
    ASSERT_TRUE(images.Draw(canvas.cdc(), 0, 0, 0));
    // As the checks below read them, a true fifth argument draws brighter and a true sixth draws
    // grey.
    ASSERT_TRUE(images.Draw(canvas.cdc(), 4, 0, 0, FALSE, TRUE));
    ASSERT_TRUE(images.Draw(canvas.cdc(), 8, 0, 2, TRUE));
    EXPECT_EQ(canvas.At(1, 1), RGB(255, 0, 0));
    // Grey means equal red, green and blue. Above 128 shows the red was faded towards the white
    // canvas.
    const COLORREF disabled = canvas.At(5, 1);
    EXPECT_EQ(GetRValue(disabled), GetGValue(disabled));
    EXPECT_EQ(GetGValue(disabled), GetBValue(disabled));
    EXPECT_GT(GetRValue(disabled), 128) << "faded towards the background";
    // Brightened image 2 keeps blue at 255 and gains some red, though less than 128.
    const COLORREF bright = canvas.At(9, 1);
    EXPECT_EQ(GetBValue(bright), 255);
    EXPECT_GT(GetRValue(bright), 0);
    EXPECT_LT(GetRValue(bright), 128) << "still blue";
    // Index 3 lies past the three images, and a null DC fails too.
    EXPECT_FALSE(images.Draw(canvas.cdc(), 0, 0, 3)) << "no image 3";
    EXPECT_FALSE(images.Draw(nullptr, 0, 0, 0));
}

TEST(ToolBarImages, ConvertTo32BitsMakesTheTransparentColourAlpha) {
    for (const char* name : {"STRIP24", "STRIP8"}) {
        SCOPED_TRACE(name);
        CMFCToolBarImages images;
        LoadStrip(images, name);
        // Pixels of the given colour get alpha 0. Image 1's corner at (0, 0) becomes transparent,
        // while its neighbour (1, 0) stays opaque green.
        ASSERT_TRUE(images.ConvertTo32Bits(kMagenta));
        EXPECT_EQ(images.GetBitsPerPixel(), 32);
        EXPECT_EQ(images.GetPixel(1, 0, 0) >> 24, 0u);
        EXPECT_EQ(images.GetPixel(1, 1, 0), kOpaqueGreen);
        EXPECT_EQ(images.GetPixel(2, 3, 3), kOpaqueBlue);
    }
    // A set with no images has nothing to convert.
    CMFCToolBarImages empty;
    EXPECT_FALSE(empty.ConvertTo32Bits());
}

TEST(ToolBarImages, SmoothResizeScalesEachImageOnItsOwn) {
    CMFCToolBarImages images;
    LoadStrip(images, "HALVES24", 8);
    ASSERT_EQ(images.GetCount(), 2);
    // A factor of 1.5 turns the 8 pixel wide images into 12 pixel wide ones and makes the set 32
    // bits per pixel.
    ASSERT_TRUE(images.SmoothResize(1.5));
    EXPECT_EQ(images.GetImageSize(), CSize(12, 12));
    EXPECT_EQ(images.GetCount(), 2);
    EXPECT_EQ(images.GetBitsPerPixel(), 32);
    EXPECT_DOUBLE_EQ(images.GetScale(), 1.5);
    // Image 0 of HALVES24 is red on its left half and blue on its right, so x = 1 and x = 10 of
    // the 12 wide image keep those colours.
    EXPECT_EQ(images.GetPixel(0, 1, 6), kOpaqueRed);
    EXPECT_EQ(images.GetPixel(0, 10, 6), kOpaqueBlue);
    // The edges of image 1 stay green: the blue of image 0 beside it does not bleed in.
    for (int y : {0, 6, 11})
        EXPECT_EQ(images.GetPixel(1, 0, y), kOpaqueGreen) << y;
    // The COLORREF mask keeps blue in the low byte and red above bit 16 of the 0xAARRGGBB pixel.
    // At x = 6, both must be non-zero.
    const COLORREF seam = images.GetPixel(0, 6, 6) & 0xFFFFFF;
    EXPECT_NE(seam & 0xFF, 0u) << "the seam between red and blue is smoothed";
    EXPECT_NE(seam >> 16, 0u);

    // Scales multiply: 1.5 * 2 = 3, and 12 * 2 = 24.
    ASSERT_TRUE(images.SmoothResize(2.0));
    EXPECT_DOUBLE_EQ(images.GetScale(), 3.0);
    EXPECT_EQ(images.GetImageSize(), CSize(24, 24));
    // Zero and negative factors are refused, and the scale stays 3.
    for (double bad : {0.0, -1.0}) {
        EXPECT_FALSE(images.SmoothResize(bad));
        EXPECT_DOUBLE_EQ(images.GetScale(), 3.0);
    }
    // Clear empties the set and resets the scale to 1.0; an empty set cannot be resized.
    images.Clear();
    EXPECT_FALSE(images.IsValid());
    EXPECT_EQ(images.GetCount(), 0);
    EXPECT_DOUBLE_EQ(images.GetScale(), 1.0);
    EXPECT_FALSE(images.SmoothResize(2.0));
}

TEST(ToolBarImages, ImageWellFollowsTheSet) {
    CMFCToolBarImages images;
    // An empty set has no image well.
    EXPECT_EQ(images.GetImageWell(), nullptr);
    LoadStrip(images, "STRIP24");
    HBITMAP well = images.GetImageWell();
    ASSERT_NE(well, nullptr);
    // The well holds the three 4 x 4 images side by side, 12 pixels wide. x = 9 falls into the
    // blue image 2.
    EXPECT_EQ(krd::test::BitmapInfo(well).bmWidth, 12);
    EXPECT_EQ(krd::test::BitmapInfo(well).bmBitsPixel, 24);
    EXPECT_EQ(krd::test::BitmapPixel(well, 9, 1), RGB(0, 0, 255));
    ASSERT_TRUE(images.SmoothResize(2.0));
    // The well is fetched again after the resize. Doubled, it is 24 pixels wide and 8 high.
    well = images.GetImageWell();
    EXPECT_EQ(krd::test::BitmapInfo(well).bmWidth, 24);
    EXPECT_EQ(krd::test::BitmapInfo(well).bmHeight, 8);
}

TEST(ToolBarImages, AddsBitmapsImagesOfOtherSetsAndIcons) {
    CMFCToolBarImages source;
    LoadStrip(source, "STRIP24");

    CMFCToolBarImages images;
    images.SetImageSize(CSize(4, 4));
    HBITMAP strip = LoadBitmapA(nullptr, "STRIP24");
    ASSERT_NE(strip, nullptr);
    // AddImage returns the index of the first image it adds: 0, then 3 for the second copy of the
    // three image strip.
    EXPECT_EQ(images.AddImage(strip), 0);
    EXPECT_EQ(images.AddImage(strip), 3);
    EXPECT_EQ(images.GetCount(), 6);
    HBITMAP tall = LoadBitmapA(nullptr, "HALVES24");
    // An 8 pixel high bitmap and a null bitmap are both refused, and the count stays 6.
    EXPECT_EQ(images.AddImage(tall), -1) << "8 pixels tall in a set of 4";
    EXPECT_EQ(images.AddImage(nullptr), -1);
    EXPECT_EQ(images.GetCount(), 6);
    DeleteObject(strip);
    DeleteObject(tall);

    // HALVES24 cut into 8 x 8 images gives indices 0 and 1, so the image copied from source lands
    // at 2.
    CMFCToolBarImages large;
    large.SetImageSize(CSize(8, 8));
    ASSERT_TRUE(large.Load("HALVES24"));
    EXPECT_EQ(large.AddImage(source, 2), 2);
    EXPECT_EQ(large.GetPixel(2, 7, 7), kOpaqueBlue) << "scaled up to 8 x 8";
    // source has images 0 to 2 only, so 3 and -1 are refused.
    EXPECT_EQ(large.AddImage(source, 3), -1);
    EXPECT_EQ(large.AddImage(source, -1), -1);

    HICON icon = LoadIconA(nullptr, "SIZES");
    ASSERT_NE(icon, nullptr);
    // The icon becomes index 3, and the set is 32 bits per pixel afterwards.
    EXPECT_EQ(large.AddIcon(icon, TRUE), 3);
    EXPECT_EQ(large.GetBitsPerPixel(), 32);
    EXPECT_EQ(large.GetPixel(3, 4, 4), kOpaqueGreen);
    // A null icon is refused, leaving 4 images.
    EXPECT_EQ(large.AddIcon(nullptr), -1);
    EXPECT_EQ(large.GetCount(), 4);
}

// Every image of a set drawn at its size and stretched four times, normal, disabled and
// highlighted: the picture a person checks.
TEST(ToolBarImages, PictureOfNormalDisabledAndHighlightedImages) {
    CMFCToolBarImages images;
    LoadStrip(images, "STRIP24");
    images.SetTransparentColor(kMagenta);
    // Each of the three images gets a 20 pixel column on a grey canvas. Row y = 2 takes the 4 x 4
    // draws at x offsets 2, 8 and 14; rows 22 to 38 and 40 to 56 take the 16 x 16 stretches.
    ImageCanvas canvas(3 * 20, 3 * 20, RGB(212, 208, 200));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(images.Draw(canvas.cdc(), i * 20 + 2, 2, i));
        EXPECT_TRUE(images.Draw(canvas.cdc(), i * 20 + 8, 2, i, TRUE));
        EXPECT_TRUE(images.Draw(canvas.cdc(), i * 20 + 14, 2, i, FALSE, TRUE));
        EXPECT_TRUE(images.DrawEx(canvas.cdc(), CRect(i * 20 + 2, 22, i * 20 + 18, 38), i));
        EXPECT_TRUE(images.DrawEx(canvas.cdc(), CRect(i * 20 + 2, 40, i * 20 + 18, 56), i, TRUE));
    }
    // The PNG goes to the test folder and also to KRD_KEEP_PICTURES when that names a folder.
    canvas.Save("toolbar-images.png");
    // (22, 22) is the top left of image 1's stretch, its transparent magenta corner. (30, 30) lies
    // 8 pixels in and maps to the source's green (2, 2).
    EXPECT_EQ(canvas.At(22, 22), RGB(212, 208, 200)) << "the stretched magenta corner";
    EXPECT_EQ(canvas.At(30, 30), RGB(0, 255, 0));
}

} // namespace
