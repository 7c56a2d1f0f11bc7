// HighDpiImagesTest.cpp: image sets and image lists from bitmap resources scaled to the screen's
// resolution (each resolution in a process of its own, since it is read once), with pixel checks
// of the scaled images; the depth rules; icons as image sets.
#include <krd/drawing.h>
#include <krd/platform/afx.h>
#include <krd/platform/ui.h>

#include "ImageCanvas.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using krd::test::BitmapInfo;
using krd::test::ImageCanvas;
using krd::test::Near;

// Background and transparent colours shared by the image tests.
constexpr COLORREF kWhite = RGB(255, 255, 255), kMagenta = RGB(255, 0, 255);

/// Counts what differs from the expectation and says so on stderr (the child process of a death
/// test has no gtest report of its own).
struct Mismatches {
    // The child process passes this count on as its exit code, so 0 means every check held.
    int count = 0;
    // Prints what failed and counts it, continuing so that one run reports every mismatch.
    void Check(bool holds, const std::string& what) {
        if (!holds) {
            std::fprintf(stderr, "mismatch: %s\n", what.c_str());
            ++count;
        }
    }
};

// Expectations for one screen resolution, given as the string placed in KRD_DPI.
struct DpiCase {
    const char* dpi;
    int imageSize;  // of the 8 x 8 images of HALVES24
    bool eightBits; // whether the 8-bit HALVES8 makes an image list
};

// The sizes match 8 * dpi / 96 rounded down: 120 gives 10, 144 gives 12, 192 gives 16, and 100
// gives 8.33, so 8. 8-bit lists succeed only where the size stays 8.
const DpiCase kCases[] = {
    {"96", 8, true}, {"100", 8, true}, {"120", 10, false}, {"144", 12, false}, {"192", 16, false},
};

// The two images of HALVES24 (red | blue, then green) as a list at the screen's resolution.
void CheckHalves(const DpiCase& c, const CImageListHighDpiAware& list, Mismatches& m) {
    // The image size for this resolution; every pixel position below is derived from it.
    const int s = c.imageSize;
    m.Check(list.GetImageCount() == 2, "two images");
    m.Check(list.GetImageSize() == CSize(s, s), "image size " + std::to_string(s));
    IMAGEINFO info{};
    // Reads the bitmap and mask behind image 0 to check the list's depth.
    ImageList_GetImageInfo(list, 0, &info);
    m.Check(BitmapInfo(info.hbmImage).bmBitsPixel == 32, "a 32-bit list");
    m.Check(info.hbmMask == nullptr, "no mask in a 32-bit list");
    // A canvas two images wide on white, so that transparent pixels would show up as white.
    ImageCanvas canvas(2 * s, s, kWhite);
    ImageList_Draw(list, 0, canvas.dc(), 0, 0, ILD_TRANSPARENT);
    ImageList_Draw(list, 1, canvas.dc(), s, 0, ILD_TRANSPARENT);
    // Saves the drawing for inspection, one file per resolution.
    canvas.Save(std::string("highdpi-") + c.dpi + ".png");
    // Samples the top, middle and bottom rows, so the scaling must keep pure colours up to the
    // outermost columns with no blending at the edges.
    for (int y : {0, s / 2, s - 1}) {
        m.Check(canvas.At(0, y) == RGB(255, 0, 0), "red left edge at y " + std::to_string(y));
        m.Check(canvas.At(s - 1, y) == RGB(0, 0, 255), "blue right edge");
        m.Check(canvas.At(s, y) == RGB(0, 255, 0), "green image 1 keeps its left edge");
        m.Check(canvas.At(2 * s - 1, y) == RGB(0, 255, 0), "and its right edge");
    }
    // A quarter in from each side the halves are still pure.
    m.Check(canvas.At(s / 4 - 1, s / 2) == RGB(255, 0, 0), "red inside");
    m.Check(canvas.At(s - s / 4, s / 2) == RGB(0, 0, 255), "blue inside");
}

// Runs in a child process whose resolution is fixed by KRD_DPI and returns the number of failed
// checks.
int CheckAtDpi(const DpiCase& c) {
    Mismatches m;
    CImageListHighDpiAware byName, byId;
    // Create returns 1 on success.
    m.Check(byName.Create("HALVES24", 8, 0, CLR_NONE) == 1, "HALVES24 made");
    CheckHalves(c, byName, m);
    // The same bitmap loaded by id 300 must give the same image size as loading it by name.
    m.Check(byId.Create(300, 8, 0, CLR_NONE) == 1, "bitmap 300 made");
    m.Check(byId.GetImageSize() == byName.GetImageSize(), "the id names the same bitmap");

    // 8 bits: loaded, but scaled nowhere; off 96 DPI that is a failure and no list.
    CMFCImageListHighDpiAware eight;
    int bits = 0;
    // This overload also reports the depth of the loaded bitmap through bits.
    const int created = eight.Create("HALVES8", 8, CLR_NONE, bits);
    m.Check(created == (c.eightBits ? 1 : 0), "8-bit Create gives " + std::to_string(created));
    m.Check(bits == 8 && eight.GetImageSize() == CSize(8, 8), "8-bit set stays 8 x 8, 8 bits");
    CImageListHighDpiAware eightList;
    m.Check(eightList.Create("HALVES8", 8, 0, CLR_NONE) == (c.eightBits ? 1 : 0), "8-bit list");
    // A failed Create leaves the list without a handle.
    m.Check((eightList.GetSafeHandle() != nullptr) == c.eightBits, "8-bit list handle");

    // The transparent colour stays transparent through the scaling.
    CImageListHighDpiAware strip;
    m.Check(strip.Create("STRIP24", 4, 0, kMagenta) == 1, "STRIP24 made");
    ImageCanvas canvas(16, 16, kWhite);
    // Draws image 1 of the strip at the canvas origin at its own size.
    strip.DrawIndirect(canvas.cdc(), 1, CPoint(0, 0), CSize(0, 0), CPoint(0, 0), ILD_TRANSPARENT);
    m.Check(canvas.At(0, 0) == kWhite, "magenta corner transparent");
    // At 144 DPI the strip's images are 6 pixels, so the last pixel is at 5.
    const int last = c.imageSize / 2 - 1; // the strip's images are half as large
    m.Check(canvas.At(last, last) == RGB(0, 255, 0), "green corner of the image");
    return m.count;
}

// The resolution is read once per process, so each resolution runs in its own child. The
// threadsafe style starts the child from a fresh process, so setenv comes before any read.
// std::_Exit passes the mismatch count out as the exit code, and the empty pattern accepts any
// stderr.
TEST(HighDpiImagesDeathTest, ImageListsAtScreenResolutions) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const DpiCase& c : kCases) {
        EXPECT_EXIT(
            {
                setenv("KRD_DPI", c.dpi, 1);
                std::_Exit(CheckAtDpi(c));
            },
            testing::ExitedWithCode(0), "")
            << "KRD_DPI=" << c.dpi;
    }
}

TEST(HighDpiImages, TwentyFourBitsBecomeThirtyTwoAndTheFlagsFollowTheDepth) {
    CMFCImageListHighDpiAware images;
    int bits = 0;
    ASSERT_EQ(images.Create("HALVES24", 8, CLR_NONE, bits), 1);
    // A 24-bit bitmap is loaded as 32 bits.
    EXPECT_EQ(bits, 32);
    EXPECT_EQ(images.GetBitsPerPixel(), 32);
    EXPECT_EQ(images.GetCount(), 2);

    struct {
        const char* name;
        int depth;
        bool mask;
    } cases[] = {{"HALVES24", 32, false}, {"HALVES8", 8, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMFCImageListHighDpiAware set;
        ASSERT_EQ(set.Create(c.name, 8, kMagenta), 1);
        CImageList list;
        // GetAsImageList fills the given list and returns 1 on success.
        ASSERT_EQ(set.GetAsImageList(list), 1);
        IMAGEINFO info{};
        ASSERT_TRUE(list.GetImageInfo(1, &info));
        EXPECT_EQ(BitmapInfo(info.hbmImage).bmBitsPixel, c.depth);
        EXPECT_EQ(info.hbmMask != nullptr, c.mask);
    }
    CMFCImageListHighDpiAware none;
    // A missing bitmap makes Create return 0.
    EXPECT_EQ(none.Create("NO_SUCH_BITMAP", 8, CLR_NONE), 0);
    // Resizing a set that holds nothing returns 0.
    EXPECT_EQ(CMFCImageListHighDpiAware::SmoothResizeDpiAware(none), 0);
    CImageList list;
    // The static form leaves the list without a handle when the bitmap is missing.
    EXPECT_EQ(CImageListHighDpiAware::GetAsImageList(list, "NO_SUCH_BITMAP", 8, 0, CLR_NONE), 0);
    EXPECT_EQ(list.GetSafeHandle(), nullptr);
}

TEST(HighDpiImages, AddAppendsTheWholeBitmapAsOneImage) {
    CMFCImageListHighDpiAware images;
    ASSERT_EQ(images.Create("HALVES24", 8, CLR_NONE), 1);
    // STRIP24 is 12 x 4: one image, scaled to 8 x 8.
    EXPECT_EQ(images.Add("STRIP24", kMagenta), 1);
    EXPECT_EQ(images.GetCount(), 3);
    // Pixels come back as 32-bit values with alpha in the top byte, so 0xFFFF0000 is opaque red in
    // image 2, the appended one.
    EXPECT_EQ(images.GetPixel(2, 0, 7), 0xFFFF0000u) << "the strip's red left third";
    EXPECT_EQ(images.GetPixel(2, 7, 7), 0xFF0000FFu) << "its blue right third";
    // A failed Add leaves the count unchanged at 3.
    EXPECT_EQ(images.Add("NO_SUCH_BITMAP", kMagenta), 0);
    EXPECT_EQ(images.GetCount(), 3);
}

TEST(HighDpiImagesDeathTest, IconsBecomeScaledImageSets) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // At 144 DPI the 16-pixel icon becomes 16 * 144 / 96 = 24 pixels.
    EXPECT_EXIT(
        {
            setenv("KRD_DPI", "144", 1);
            Mismatches m;
            HICON icon = static_cast<HICON>(LoadImageA(nullptr, "SIZES", IMAGE_ICON, 16, 16, 0));
            m.Check(GetIconSize(icon) == CSize(16, 16), "icon size 16");
            CMFCImageListHighDpiAware images;
            images.InitFrom(icon);
            m.Check(images.GetImageSize() == CSize(24, 24), "scaled to 24");
            m.Check(images.GetCount() == 1, "one image");
            m.Check(images.GetPixel(0, 1, 1) >> 24 == 0, "the transparent quarter kept");
            m.Check(images.GetPixel(0, 20, 20) == 0xFFFF0000u, "red");
            std::_Exit(m.count);
        },
        testing::ExitedWithCode(0), "");
}

TEST(HighDpiImages, EmptyListAndForwarders) {
    // The shared Empty list has no images, no size and no handle.
    EXPECT_EQ(CImageListHighDpiAware::Empty.GetImageCount(), 0);
    EXPECT_EQ(CImageListHighDpiAware::Empty.GetImageSize(), CSize(0, 0));
    EXPECT_EQ(CImageListHighDpiAware::Empty.GetSafeHandle(), nullptr);
    EXPECT_EQ(GetIconSize(nullptr), CSize(0, 0));

    CImageListHighDpiAware list;
    // STRIP24 at an image width of 4 gives three 4-pixel images, so index 2 below is the last one.
    ASSERT_EQ(list.Create("STRIP24", 4, 0, kMagenta), 1);
    EXPECT_EQ(static_cast<HIMAGELIST>(list), list.GetImageList().m_hImageList);
    // SetBkColor returns the previous colour, CLR_NONE for a new list.
    EXPECT_EQ(list.SetBkColor(RGB(1, 2, 3)), CLR_NONE);
    EXPECT_EQ(list.GetBkColor(), RGB(1, 2, 3));
    HICON icon = list.ExtractIcon(2);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(GetIconSize(icon), CSize(4, 4));
    DestroyIcon(icon);
    IMAGELISTDRAWPARAMS params{};
    // cbSize must hold the structure's size before the call.
    params.cbSize = sizeof params;
    params.himl = list;
    params.i = 0;
    ImageCanvas canvas(4, 4, kWhite);
    params.hdcDst = canvas.dc();
    params.fStyle = ILD_TRANSPARENT;
    ASSERT_TRUE(list.DrawIndirect(&params));
    EXPECT_EQ(canvas.At(2, 2), RGB(255, 0, 0));
    EXPECT_TRUE(list.DeleteImageList());
    // After DeleteImageList the object reports no images, and extracting an icon gives null.
    EXPECT_EQ(list.GetImageCount(), 0);
    EXPECT_EQ(list.ExtractIcon(0), nullptr);
}

} // namespace
