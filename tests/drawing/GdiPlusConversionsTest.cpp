// GdiPlusConversionsTest.cpp: fitting an image into a rectangle and the value conversions.
#include <krd/drawing.h>

#include <gtest/gtest.h>

namespace {

TEST(GetKorrektRect, FitsAtTheTopLeftKeepingTheRatio) {
    struct {
        float width, height;
        Gdiplus::RectF target, expected;
    } cases[] = {
        {200, 100, {5, 7, 100, 100}, {5, 7, 100, 50}},
        {200, 100, {5, 7, 400, 100}, {5, 7, 200, 100}},
        {100, 200, {0, 0, 100, 100}, {0, 0, 50, 100}},
        {200, 0, {1, 2, 30, 40}, {1, 2, 30, 40}}, // no height: the target
        {0, 100, {1, 2, 30, 40}, {1, 2, 30, 40}}, // no width: the target
        {200, 100, {0, 0, 100, 0}, {0, 0, 0, 0}}, // a target without height
    };
    // Each case expects the source scaled by the smaller of target width / width and target height
    // / height, placed at the target's top-left: 200 x 100 into 100 x 100 gives factor 0.5, so 100
    // x 50 at (5, 7). A zero source side expects the target itself, a zero target height an empty
    // rectangle.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " into " << c.target.Width
                                        << "x" << c.target.Height);
        const Gdiplus::RectF r = GetKorrektRect(c.width, c.height, c.target);
        EXPECT_FLOAT_EQ(r.X, c.expected.X);
        EXPECT_FLOAT_EQ(r.Y, c.expected.Y);
        EXPECT_FLOAT_EQ(r.Width, c.expected.Width);
        EXPECT_FLOAT_EQ(r.Height, c.expected.Height);
    }
}

TEST(GdiPlusConversions, ColoursRectanglesPointsSizes) {
    const Gdiplus::Color color = COLORREFToGdiColor(RGB(10, 20, 30));
    EXPECT_EQ(color.GetA(), 255);
    EXPECT_EQ(color.GetR(), 10);
    EXPECT_EQ(color.GetB(), 30);
    // Alpha 7 is dropped on the way back, since a COLORREF carries no alpha.
    EXPECT_EQ(GdiColorToCOLORREF(Gdiplus::Color(7, 10, 20, 30)), RGB(10, 20, 30));

    const CRect rect(10, 20, 110, 70);
    const Gdiplus::Rect gdi = MFCRectToGdiRect(rect);
    // CRect keeps right and bottom, Gdiplus::Rect width and height: 110 - 10 = 100 and 70 - 20 =
    // 50.
    EXPECT_TRUE(gdi.Equals(Gdiplus::Rect(10, 20, 100, 50)));
    EXPECT_TRUE(MFCRectToGdiRect(static_cast<const RECT&>(rect)).Equals(gdi));
    EXPECT_TRUE(MFCRectToGdiRectF(rect).Equals(Gdiplus::RectF(10, 20, 100, 50)));
    EXPECT_EQ(GdiRectToMFCRect(gdi), rect);
    const Gdiplus::PointF point = MFCPointToGdiPointF(POINT{-3, 4});
    EXPECT_FLOAT_EQ(point.X, -3);
    EXPECT_FLOAT_EQ(point.Y, 4);
    const Gdiplus::SizeF size = MFCSizeToGdiSizeF(SIZE{5, 6});
    EXPECT_FLOAT_EQ(size.Width, 5);
    EXPECT_FLOAT_EQ(size.Height, 6);
}

TEST(GdiPlusStart, StartsOnceWithTheHook) {
    // This holds only while nothing earlier in the same process has called InitGDIPlus; calling it
    // twice must still leave the result Ok.
    EXPECT_EQ(GetGdiplus_Startup_Result(), Gdiplus::GenericError) << "not started yet";
    CGDIPlusInitHelper::InitGDIPlus();
    CGDIPlusInitHelper::InitGDIPlus();
    EXPECT_EQ(GetGdiplus_Startup_Result(), Gdiplus::Ok);
}

} // namespace
