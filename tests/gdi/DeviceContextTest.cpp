// DeviceContextTest.cpp: memory and screen device contexts, bitmaps, selection rules, fills,
// block transfers, saved states and palettes.
#include "support/MemoryCanvas.h"

#include <gtest/gtest.h>

using krd::test::MemoryCanvas;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The brush exists only for this fill and is never selected into the context, so deleting it right
// after is not blocked.
void Fill(HDC dc, RECT rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// The screen reports 96 DPI on both axes, 32 bits per pixel and no palette, and a memory context
// made from it shares the DPI.
TEST(DeviceContext, ScreenCapabilities) {
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    const int raster = GetDeviceCaps(screen, RASTERCAPS);
    EXPECT_EQ(raster & RC_PALETTE, 0) << "a true-colour screen";
    EXPECT_NE(raster & RC_STRETCHDIB, 0);
    HDC memory = CreateCompatibleDC(screen);
    EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSY), 96);
    DeleteDC(memory);
    // ReleaseDC returns 1; afterwards the handle is invalid and GetDeviceCaps answers 0.
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 0) << "a released context is gone";
}

TEST(DeviceContext, FillAndReadPixels) {
    MemoryCanvas canvas(20, 10);
    // RECT is half-open: {5, 2, 10, 4} paints x 5 to 9 and y 2 to 3.
    Fill(canvas.dc(), RECT{5, 2, 10, 4}, kRed);
    EXPECT_EQ(GetPixel(canvas.dc(), 5, 2), kRed);
    EXPECT_EQ(GetPixel(canvas.dc(), 9, 3), kRed);
    EXPECT_EQ(GetPixel(canvas.dc(), 10, 3), kWhite) << "right edge excluded";
    EXPECT_EQ(GetPixel(canvas.dc(), 9, 4), kWhite) << "bottom edge excluded";
    // Coordinates outside the 20 by 10 bitmap read as CLR_INVALID.
    EXPECT_EQ(GetPixel(canvas.dc(), 20, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.dc(), -1, 0), CLR_INVALID);

    EXPECT_EQ(SetPixel(canvas.dc(), 0, 0, kBlue), kBlue);
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), kBlue);

    BITMAP info{};
    ASSERT_EQ(GetObjectA(canvas.bitmap(), sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 20);
    EXPECT_EQ(info.bmHeight, 10);
    EXPECT_EQ(info.bmBitsPixel, 32);
    // 20 pixels of 4 bytes give 80 bytes per row.
    EXPECT_EQ(info.bmWidthBytes, 80);
}

TEST(DeviceContext, ViewportOriginAndClipping) {
    MemoryCanvas canvas(20, 20);
    // With the origin at (5, 5), the logical clip (0, 0)-(4, 4) covers device pixels 5 to 8. The
    // logical fill from -5 to 10 spans device 0 to 14, but only the clipped part is painted.
    SetViewportOrgEx(canvas.dc(), 5, 5, nullptr);
    EXPECT_EQ(IntersectClipRect(canvas.dc(), 0, 0, 4, 4), SIMPLEREGION);
    Fill(canvas.dc(), RECT{-5, -5, 10, 10}, kRed);
    SetViewportOrgEx(canvas.dc(), 0, 0, nullptr);
    EXPECT_EQ(GetPixel(canvas.dc(), 5, 5), kRed);
    EXPECT_EQ(GetPixel(canvas.dc(), 8, 8), kRed);
    // After the origin is reset, the clip stays at device 5 to 8, and reads outside it such as (9,
    // 9) and (4, 4) return CLR_INVALID.
    EXPECT_EQ(GetPixel(canvas.dc(), 9, 9), CLR_INVALID) << "outside the clipping rectangle";
    EXPECT_EQ(GetPixel(canvas.dc(), 4, 4), CLR_INVALID);
}

TEST(DeviceContext, MonochromeBitmapOfAFreshMemoryContext) {
    // A memory context made without a reference starts with a monochrome bitmap, so a bitmap
    // compatible with it has 1 bit per pixel.
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateCompatibleBitmap(memory, 8, 8);
    BITMAP info{};
    GetObjectA(mono, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    HGDIOBJ old = SelectObject(memory, mono);
    // In a 1-bit bitmap a light colour lands as white and a dark one as black.
    Fill(memory, RECT{0, 0, 8, 8}, RGB(200, 200, 200));
    EXPECT_EQ(GetPixel(memory, 1, 1), kWhite);
    Fill(memory, RECT{0, 0, 8, 8}, RGB(90, 10, 10));
    EXPECT_EQ(GetPixel(memory, 1, 1), RGB(0, 0, 0));
    // The original bitmap goes back first because a selected bitmap cannot be deleted.
    SelectObject(memory, old);
    EXPECT_TRUE(DeleteObject(mono));
    DeleteDC(memory);
}

TEST(DeviceContext, ObjectLifetimeRules) {
    HDC screen = GetDC(nullptr);
    HDC first = CreateCompatibleDC(screen);
    HDC second = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
    ReleaseDC(nullptr, screen);

    // Widths of 0 and 40000 are both refused.
    EXPECT_EQ(CreateCompatibleBitmap(first, 0, 4), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(first, 40000, 4), nullptr);

    HGDIOBJ initial = SelectObject(first, bitmap);
    ASSERT_NE(initial, nullptr);
    // A bitmap can be selected into only one context at a time and cannot be deleted while
    // selected.
    EXPECT_EQ(SelectObject(second, bitmap), nullptr) << "one context at a time";
    EXPECT_FALSE(DeleteObject(bitmap)) << "still selected";
    // Selecting the initial bitmap back returns the test bitmap and frees it for the second
    // context.
    EXPECT_EQ(SelectObject(first, initial), bitmap);
    EXPECT_NE(SelectObject(second, bitmap), nullptr);
    // Deleting a context releases its selected bitmap, which can then be deleted. A second delete,
    // any use of the stale handle, and deleting the context again all fail.
    EXPECT_TRUE(DeleteDC(second)) << "deleting the context frees its bitmap";
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap)) << "a stale handle is refused";
    EXPECT_EQ(SelectObject(first, bitmap), nullptr);
    EXPECT_FALSE(DeleteDC(second));
    // Deleting a stock object reports success, but stock objects remain usable afterwards.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH))) << "stock objects stay";
    EXPECT_NE(GetObjectA(GetStockObject(DEFAULT_GUI_FONT), 0, nullptr), 0);
    DeleteDC(first);
}

TEST(DeviceContext, BlockTransfers) {
    // The source is a white 4 by 4 with red at (0..1, 0..1) and blue at (2..3, 2..3); the
    // destination is green.
    MemoryCanvas source(4, 4, kWhite);
    Fill(source.dc(), RECT{0, 0, 2, 2}, kRed);
    Fill(source.dc(), RECT{2, 2, 4, 4}, kBlue);
    MemoryCanvas dest(10, 10, RGB(0, 255, 0));

    // Copied to (1, 1), red covers 1 to 2 and blue covers 3 to 4, while the border pixels stay
    // green.
    ASSERT_TRUE(BitBlt(dest.dc(), 1, 1, 4, 4, source.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(dest.dc(), 1, 1), kRed);
    EXPECT_EQ(GetPixel(dest.dc(), 4, 4), kBlue);
    EXPECT_EQ(GetPixel(dest.dc(), 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dest.dc(), 5, 5), RGB(0, 255, 0));

    // Stretching 4 to 8 doubles each pixel: destination (3, 3) reads source (1, 1), (4, 0) reads
    // (2, 0), and (4, 4) reads (2, 2).
    ASSERT_TRUE(StretchBlt(dest.dc(), 0, 0, 8, 8, source.dc(), 0, 0, 4, 4, SRCCOPY));
    EXPECT_EQ(GetPixel(dest.dc(), 3, 3), kRed);
    EXPECT_EQ(GetPixel(dest.dc(), 4, 0), kWhite);
    EXPECT_EQ(GetPixel(dest.dc(), 4, 4), kBlue);
    EXPECT_EQ(GetPixel(dest.dc(), 7, 7), kBlue);
    EXPECT_EQ(GetPixel(dest.dc(), 8, 8), RGB(0, 255, 0));

    // A negative width mirrors: the red corner lands on the right.
    ASSERT_TRUE(StretchBlt(dest.dc(), 4, 0, -4, 4, source.dc(), 0, 0, 4, 4, SRCCOPY));
    // The mirrored copy spans x 0 to 3, so destination x 3 takes source x 0, and (0, 3) takes
    // source (3, 3).
    EXPECT_EQ(GetPixel(dest.dc(), 3, 0), kRed);
    EXPECT_EQ(GetPixel(dest.dc(), 0, 3), kBlue);

    // Within one bitmap the copy reads the pixels as they were before.
    ASSERT_TRUE(BitBlt(source.dc(), 1, 1, 3, 3, source.dc(), 0, 0, SRCCOPY));
    // Moving 3 by 3 pixels from (0, 0) to (1, 1), (2, 2) takes red from (1, 1) and (3, 3) takes
    // the original blue of (2, 2).
    EXPECT_EQ(GetPixel(source.dc(), 2, 2), kRed);
    EXPECT_EQ(GetPixel(source.dc(), 3, 3), kBlue) << "copied from (2, 2) before it turned red";

    // BLACKNESS reads no source, so a null source works; SRCCOPY reads one and fails with null.
    ASSERT_TRUE(BitBlt(dest.dc(), 0, 0, 2, 2, nullptr, 0, 0, BLACKNESS));
    EXPECT_EQ(GetPixel(dest.dc(), 1, 1), RGB(0, 0, 0));
    EXPECT_FALSE(BitBlt(dest.dc(), 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
}

TEST(DeviceContext, SaveAndRestoreState) {
    MemoryCanvas canvas(4, 4);
    HDC dc = canvas.dc();
    SetTextColor(dc, kRed);
    SetBkMode(dc, TRANSPARENT);
    HFONT font = CreateFontA(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "MS Shell Dlg");
    // SaveDC returns the new depth of the save stack, starting at 1.
    const int level = SaveDC(dc);
    EXPECT_EQ(level, 1);
    SetTextColor(dc, kBlue);
    SetBkMode(dc, OPAQUE);
    HGDIOBJ oldFont = SelectObject(dc, font);
    EXPECT_EQ(SaveDC(dc), 2);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    // -1 restores the most recent save, level 2, which had the bold font selected.
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
    // Restoring level 1 brings back that save's colour, mode and font and pops it; the canvas
    // bitmap stays selected throughout.
    EXPECT_TRUE(RestoreDC(dc, level));
    EXPECT_EQ(GetTextColor(dc), kRed);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), oldFont);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), canvas.bitmap());
    EXPECT_FALSE(RestoreDC(dc, 1)) << "that level is gone";
    // After the restore the font is no longer selected, so it can be deleted.
    EXPECT_TRUE(DeleteObject(font));
}

TEST(DeviceContext, RectangleAndLines) {
    MemoryCanvas canvas(10, 10);
    HPEN pen = CreatePen(PS_SOLID, 1, kBlue);
    HBRUSH brush = CreateSolidBrush(kRed);
    HGDIOBJ oldPen = SelectObject(canvas.dc(), pen);
    HGDIOBJ oldBrush = SelectObject(canvas.dc(), brush);
    // The pen outlines pixels 1 to 5, excluding the right and bottom coordinates, and the brush
    // fills the inside.
    ASSERT_TRUE(Rectangle(canvas.dc(), 1, 1, 6, 6));
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), kBlue);
    EXPECT_EQ(GetPixel(canvas.dc(), 5, 3), kBlue);
    EXPECT_EQ(GetPixel(canvas.dc(), 3, 3), kRed);
    EXPECT_EQ(GetPixel(canvas.dc(), 6, 3), kWhite);

    MoveToEx(canvas.dc(), 0, 8, nullptr);
    // LineTo draws from the current position up to, but not including, (9, 8).
    LineTo(canvas.dc(), 9, 8);
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 8), kBlue);
    EXPECT_EQ(GetPixel(canvas.dc(), 8, 8), kBlue);
    EXPECT_EQ(GetPixel(canvas.dc(), 9, 8), kWhite) << "the end point is not drawn";
    // The old pen and brush go back before deleting, since selected objects cannot be deleted.
    SelectObject(canvas.dc(), oldPen);
    SelectObject(canvas.dc(), oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST(DeviceContext, Palettes) {
    // LOGPALETTE holds one entry inline, and the two extra entries follow it in the struct.
    // Together they make the 3 entries that palNumEntries declares, with version 0x300.
    struct {
        LOGPALETTE header;
        PALETTEENTRY more[2];
    } logical{{0x300, 3, {{10, 20, 30, 0}}}, {{40, 50, 60, 0}, {70, 80, 90, 0}}};
    HPALETTE palette = CreatePalette(&logical.header);
    ASSERT_NE(palette, nullptr);
    // A null buffer asks only for the entry count.
    EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 3u);
    PALETTEENTRY entries[3] = {};
    // Asking for 5 entries from index 1 returns only the 2 that exist.
    EXPECT_EQ(GetPaletteEntries(palette, 1, 5, entries), 2u);
    EXPECT_EQ(entries[0].peRed, 40);
    EXPECT_EQ(entries[1].peBlue, 90);

    // Only version 0x300 is accepted.
    LOGPALETTE wrongVersion{0x200, 1, {{0, 0, 0, 0}}};
    EXPECT_EQ(CreatePalette(&wrongVersion), nullptr);

    MemoryCanvas canvas(2, 2);
    HPALETTE old = SelectPalette(canvas.dc(), palette, FALSE);
    EXPECT_EQ(old, GetStockObject(DEFAULT_PALETTE));
    // On the true-colour canvas, realizing maps no entries.
    EXPECT_EQ(RealizePalette(canvas.dc()), 0u);
    EXPECT_EQ(SelectPalette(canvas.dc(), old, FALSE), palette);
    EXPECT_TRUE(DeleteObject(palette));
}

} // namespace
