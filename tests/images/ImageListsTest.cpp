// ImageListsTest.cpp: image lists: images added from bitmaps with masks, mask colours and icons,
// the list's bitmaps, and each drawing style.
#include <krd/platform/afx.h>
#include <krd/platform/base/LastError.h>
#include <krd/platform/ui.h>

#include "ImageCanvas.h"

#include <gtest/gtest.h>

namespace {

using krd::test::BitmapInfo;
using krd::test::BitmapPixel;
using krd::test::ImageCanvas;
using krd::test::Near;

// COLORREF keeps red in the low byte, so kRed prints as ff and kBlue as ff0000 in the std::hex
// messages below.
constexpr COLORREF kMagenta = RGB(255, 0, 255), kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

/// A list of the three 4 x 4 images of STRIP24 (green with a magenta corner in the middle),
/// the magenta transparent.
HIMAGELIST StripList(UINT flags) {
    // Both the initial and the grow count are 0, yet the list still takes all of the strip's
    // images; the first test counts 3.
    HIMAGELIST list = ImageList_Create(4, 4, flags, 0, 0);
    HBITMAP strip = LoadBitmapA(nullptr, "STRIP24");
    // Magenta pixels become transparent. The expected 0 is the index that AddMasked gives the
    // first image added to the still empty list.
    EXPECT_EQ(ImageList_AddMasked(list, strip, kMagenta), 0);
    // The list holds the pixels itself, so the strip bitmap can go at once; every later draw reads
    // from the list alone.
    DeleteObject(strip);
    return list;
}

TEST(ImageLists, CreateAddCountAndRemove) {
    // A zero width yields no list at all.
    EXPECT_EQ(ImageList_Create(0, 4, ILC_COLOR32, 0, 0), nullptr);
    HIMAGELIST list = StripList(ILC_MASK | ILC_COLOR24);
    // The 12 pixel wide strip cut into 4 pixel images gives 3; the 12 is checked in
    // MasksAlphaAndTheListsBitmaps.
    EXPECT_EQ(ImageList_GetImageCount(list), 3);
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(cx, 4);
    EXPECT_EQ(cy, 4);

    HBITMAP halves = LoadBitmapA(nullptr, "HALVES24"); // 16 x 8: four 4 x 4 images, cut at 4
    // Add returns the index of the first new image: 3, after the strip's 0 to 2. The four halves
    // then make 7.
    EXPECT_EQ(ImageList_Add(list, halves, nullptr), 3);
    EXPECT_EQ(ImageList_GetImageCount(list), 7);
    // Removing image 0 moves the rest down, leaving indices 0 to 5, so index 6 is one past the end
    // and fails.
    ASSERT_TRUE(ImageList_Remove(list, 0));
    EXPECT_EQ(ImageList_GetImageCount(list), 6);
    EXPECT_FALSE(ImageList_Remove(list, 6));
    // The failed Remove must report ERROR_INVALID_PARAMETER through the last error.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    // Replace image 0 (the former green one) with the first image of the halves: red.
    ASSERT_TRUE(ImageList_Replace(list, 0, halves, nullptr));
    // A white canvas shows whether the red replacement really landed at index 0.
    ImageCanvas canvas(4, 4, kWhite);
    ASSERT_TRUE(ImageList_Draw(list, 0, canvas.dc(), 0, 0, ILD_TRANSPARENT));
    EXPECT_EQ(canvas.At(0, 0), kRed);
    // Index 9 lies past the 6 images, so nothing is replaced.
    EXPECT_FALSE(ImageList_Replace(list, 9, halves, nullptr));

    // The duplicate is a list of its own: clearing the original leaves its 6 images untouched.
    HIMAGELIST copy = ImageList_Duplicate(list);
    ASSERT_TRUE(ImageList_RemoveAll(list));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    EXPECT_EQ(ImageList_GetImageCount(copy), 6) << "the copy keeps its images";
    // A new image size drops every image of the list, so the count falls to 0.
    ASSERT_TRUE(ImageList_SetIconSize(copy, 8, 8));
    EXPECT_EQ(ImageList_GetImageCount(copy), 0);

    // An 8 x 2 bitmap is as wide as one 8 x 8 image but only 2 pixels high, so Add refuses it with
    // -1.
    HBITMAP tiny = CreateBitmap(8, 2, 1, 32, nullptr);
    EXPECT_EQ(ImageList_Add(copy, tiny, nullptr), -1) << "lower than the images";
    DeleteObject(tiny);
    DeleteObject(halves);
    EXPECT_TRUE(ImageList_Destroy(list));
    EXPECT_TRUE(ImageList_Destroy(copy));
    // Once destroyed, the handle is stale: a second Destroy fails, the count reads 0 and Add
    // returns -1.
    EXPECT_FALSE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    EXPECT_EQ(ImageList_Add(list, nullptr, nullptr), -1);
}

TEST(ImageLists, EachDrawingStyle) {
    HIMAGELIST list = StripList(ILC_MASK | ILC_COLOR32);
    // Each case gives the list's background, then the colours expected at image 1's magenta corner
    // (0, 0) and at its green inside (2, 2), drawn over blue.
    struct {
        const char* what;
        UINT style;
        COLORREF background; // the list's
        COLORREF corner, inside;
    } cases[] = {
        {"transparent", ILD_TRANSPARENT, RGB(1, 2, 3), kBlue, kGreen},
        {"normal without background", ILD_NORMAL, CLR_NONE, kBlue, kGreen},
        {"normal over the background", ILD_NORMAL, RGB(1, 2, 3), RGB(1, 2, 3), kGreen},
        {"mask", ILD_MASK, CLR_NONE, kWhite, RGB(0, 0, 0)},
        {"image", ILD_IMAGE, CLR_NONE, kMagenta, kGreen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Transparent drawing ignores the background. Normal drawing with CLR_NONE behaves like
        // it, while a real background fills the corner. Mask draws white where transparent and
        // black where opaque. Image draws the bare pixels, magenta included.
        ImageList_SetBkColor(list, c.background);
        // A fresh blue canvas per case keeps one style's pixels out of the next.
        ImageCanvas canvas(4, 4, kBlue);
        ASSERT_TRUE(ImageList_Draw(list, 1, canvas.dc(), 0, 0, c.style));
        EXPECT_EQ(canvas.At(0, 0), c.corner);
        EXPECT_EQ(canvas.At(2, 2), c.inside);
    }
    // SetBkColor returns the previous colour, which is the last case's CLR_NONE.
    EXPECT_EQ(ImageList_SetBkColor(list, kWhite), CLR_NONE);
    EXPECT_EQ(ImageList_GetBkColor(list), kWhite);

    // Three 4 pixel columns, one for each DrawEx call at x = 0, 4 and 8.
    ImageCanvas canvas(12, 4, kWhite);
    // Blending half of the red image 0 towards the blue foreground gives about (127, 0, 127),
    // within Near's tolerance of 3.
    ASSERT_TRUE(ImageList_DrawEx(list, 0, canvas.dc(), 0, 0, 0, 0, CLR_NONE, kBlue,
                                 ILD_TRANSPARENT | ILD_BLEND50));
    EXPECT_TRUE(Near(canvas.At(1, 1), RGB(127, 0, 127))) << std::hex << canvas.At(1, 1);
    // ILD_BLEND25 mixes in only a quarter of the blue: 255 * 3 / 4 = 191 red and 255 / 4 = 63
    // blue.
    ASSERT_TRUE(ImageList_DrawEx(list, 0, canvas.dc(), 4, 0, 0, 0, CLR_NONE, kBlue,
                                 ILD_TRANSPARENT | ILD_BLEND25));
    EXPECT_TRUE(Near(canvas.At(5, 1), RGB(191, 0, 63))) << std::hex << canvas.At(5, 1);
    // Cut to 2 x 2, not scaled.
    ASSERT_TRUE(
        ImageList_DrawEx(list, 2, canvas.dc(), 8, 0, 2, 2, CLR_NONE, CLR_DEFAULT, ILD_TRANSPARENT));
    // A 2 x 2 size cuts image 2 rather than scaling it. Its blue covers only x = 8 and 9, so x =
    // 10 keeps the white.
    EXPECT_EQ(canvas.At(9, 1), kBlue);
    EXPECT_EQ(canvas.At(10, 1), kWhite);
    // Index 3 lies past the three images, and a null DC fails as well.
    EXPECT_FALSE(ImageList_Draw(list, 3, canvas.dc(), 0, 0, ILD_NORMAL));
    EXPECT_FALSE(ImageList_Draw(list, 0, nullptr, 0, 0, ILD_NORMAL));
    ImageList_Destroy(list);
}

TEST(ImageLists, DrawIndirectWithOriginAndAlpha) {
    // CImageList wraps the same list functions; Create takes the resource name, image width 4,
    // grow count 0 and magenta as the mask colour.
    CImageList list;
    ASSERT_TRUE(list.Create("STRIP24", 4, 0, kMagenta));
    EXPECT_EQ(list.GetImageCount(), 3);
    ImageCanvas canvas(8, 4, kWhite);
    // From (2, 2) of the red image, half transparent over white.
    ASSERT_TRUE(list.DrawIndirect(canvas.cdc(), 0, CPoint(0, 0), CSize(0, 0), CPoint(2, 2),
                                  ILD_TRANSPARENT, SRCCOPY, CLR_DEFAULT, CLR_DEFAULT, ILS_ALPHA,
                                  128));
    EXPECT_TRUE(Near(canvas.At(0, 0), RGB(255, 127, 127))) << std::hex << canvas.At(0, 0);
    EXPECT_EQ(canvas.At(2, 0), kWhite) << "only the 2 x 2 from the origin";
    // Zeroed parameters draw image 2 at its full 4 x 4 from x = 4, so (7, 3) is its lower right
    // pixel.
    IMAGELISTDRAWPARAMS params{};
    params.cbSize = sizeof params;
    params.i = 2;
    params.hdcDst = canvas.dc();
    params.x = 4;
    params.rgbBk = CLR_NONE;
    params.fStyle = ILD_NORMAL;
    ASSERT_TRUE(list.DrawIndirect(&params));
    EXPECT_EQ(canvas.At(7, 3), kBlue);
    // An origin of 4 equals the image width and leaves no pixel to draw.
    params.xBitmap = 4;
    EXPECT_FALSE(list.DrawIndirect(&params)) << "origin outside the image";
    EXPECT_FALSE(ImageList_DrawIndirect(nullptr));
}

TEST(ImageLists, MasksAlphaAndTheListsBitmaps) {
    // depth is the expected bits per pixel of the list's bitmap. cornerTransparent says whether
    // image 1's magenta corner ends up transparent, through the mask or, without one, through
    // 32-bit alpha.
    struct {
        UINT flags;
        int depth;
        bool hasMask;
        bool cornerTransparent; // of image 1 (magenta corner, made transparent)
    } cases[] = {
        {ILC_COLOR32, 32, false, true},
        {ILC_MASK | ILC_COLOR32, 32, true, true},
        {ILC_MASK | ILC_COLOR24, 24, true, true},
        {ILC_COLOR24, 24, false, false}, // no mask, no alpha: the colour stays
        {ILC_MASK | ILC_COLOR8, 8, true, true},
        {ILC_MASK | ILC_COLOR4, 4, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        HIMAGELIST list = StripList(c.flags);
        IMAGEINFO info{};
        // The info describes image 1 inside the list's shared bitmap.
        ASSERT_TRUE(ImageList_GetImageInfo(list, 1, &info));
        // All three images sit side by side in one 12 pixel wide bitmap, and rcImage places image
        // 1 at x = 4 to 8.
        EXPECT_EQ(BitmapInfo(info.hbmImage).bmBitsPixel, c.depth);
        EXPECT_EQ(BitmapInfo(info.hbmImage).bmWidth, 12);
        EXPECT_EQ(info.hbmMask != nullptr, c.hasMask);
        EXPECT_EQ(info.rcImage.left, 4);
        EXPECT_EQ(info.rcImage.right, 8);
        // x = 9 falls into image 2 (x = 8 to 11), which is blue.
        EXPECT_EQ(BitmapPixel(info.hbmImage, 9, 1), kBlue);
        if (c.hasMask) {
            // (4, 0) is image 1's corner, white in the mask where transparent. (5, 1) is expected
            // to be 0, that is opaque.
            EXPECT_EQ(BitmapPixel(info.hbmMask, 4, 0), c.cornerTransparent ? kWhite : 0u);
            EXPECT_EQ(BitmapPixel(info.hbmMask, 5, 1), 0u);
        }
        ImageCanvas canvas(4, 4, kBlue);
        // Drawing over blue confirms the mask: the corner shows the canvas blue or keeps its
        // magenta.
        ImageList_Draw(list, 1, canvas.dc(), 0, 0, ILD_TRANSPARENT);
        EXPECT_EQ(canvas.At(0, 0), c.cornerTransparent ? kBlue : kMagenta);
        ImageList_Destroy(list);
    }
    IMAGEINFO info{};
    EXPECT_FALSE(ImageList_GetImageInfo(nullptr, 0, &info));
}

TEST(ImageLists, IconsInAndOut) {
    CImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 0));
    // The same icon resource is loaded at two sizes; the list takes both at 16 x 16.
    HICON small = static_cast<HICON>(LoadImageA(nullptr, "SIZES", IMAGE_ICON, 16, 16, 0));
    HICON large = static_cast<HICON>(LoadImageA(nullptr, "SIZES", IMAGE_ICON, 32, 32, 0));
    EXPECT_EQ(list.Add(small), 0);
    EXPECT_EQ(list.Add(large), 1) << "scaled to 16 x 16";
    // Replace returns the index on success. Index 5 lies past the two images and gives -1.
    EXPECT_EQ(list.Replace(0, large), 0);
    EXPECT_EQ(list.Replace(5, large), -1);
    EXPECT_EQ(list.Replace(1, small), 1);
    // ExtractIcon makes a new icon owned by the caller, hence the DestroyIcon(out) below.
    HICON out = list.ExtractIcon(1);
    ASSERT_NE(out, nullptr);
    ImageCanvas canvas(16, 16, kBlue);
    ASSERT_TRUE(DrawIconEx(canvas.dc(), 0, 0, out, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(canvas.At(1, 1), kBlue) << "the icon's transparent quarter came along";
    EXPECT_EQ(canvas.At(12, 12), kRed);
    // Index 2 is one past the two images.
    EXPECT_EQ(list.ExtractIcon(2), nullptr);
    DestroyIcon(out);
    DestroyIcon(small);
    DestroyIcon(large);

    CImageList copy;
    // Create from another list copies its images.
    ASSERT_TRUE(copy.Create(&list));
    EXPECT_EQ(copy.GetImageCount(), 2);
    // Detach hands the handle out without destroying it, which leaves the wrapper empty.
    HIMAGELIST handle = list.Detach();
    EXPECT_EQ(list.GetSafeHandle(), nullptr);
    EXPECT_EQ(ImageList_GetImageCount(handle), 2) << "detached, not destroyed";
    // After reattaching, DeleteImageList destroys the list. A second call has no handle left and
    // fails.
    ASSERT_TRUE(list.Attach(handle));
    EXPECT_TRUE(list.DeleteImageList());
    EXPECT_FALSE(list.DeleteImageList());
}

} // namespace
