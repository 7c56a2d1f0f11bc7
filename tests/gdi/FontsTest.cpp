// FontsTest.cpp: logical fonts: heights, metrics, text extents, and text drawn where it belongs.
#include "support/MemoryCanvas.h"

#include <gtest/gtest.h>

#include <cstring>

using krd::test::MemoryCanvas;

namespace {

// Keeps a font selected into a context for one scope. The constructor builds the font from height,
// weight and face and selects it. The destructor selects the previous object back before deleting,
// since a selected font cannot be deleted. The face must fit in lfFaceName.
class SelectedFont {
public:
    SelectedFont(HDC dc, LONG height, LONG weight = FW_NORMAL, const char* face = "MS Shell Dlg")
        : m_dc(dc) {
        LOGFONTA font{};
        font.lfHeight = height;
        font.lfWeight = weight;
        std::strcpy(font.lfFaceName, face);
        m_font = CreateFontIndirectA(&font);
        m_old = SelectObject(dc, m_font);
    }
    ~SelectedFont() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_font);
    }

private:
    HDC m_dc;
    HFONT m_font;
    HGDIOBJ m_old;
};

SIZE Extent(HDC dc, const char* text) {
    // Starts at -1 so a failed call leaves a visible value.
    SIZE size{-1, -1};
    EXPECT_TRUE(GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size));
    return size;
}

TEST(Fonts, NegativeHeightIsCharacterHeightPositiveIsCellHeight) {
    MemoryCanvas canvas(10, 10);
    // A positive request is checked against the cell height (tmHeight) and a negative one against
    // the character height (tmHeight minus internal leading), each within 1 pixel. Each inner
    // block ends one font before the next is selected.
    for (LONG height : {11, 16, 24, 40}) {
        SCOPED_TRACE(height);
        TEXTMETRICA cell{}, character{};
        {
            SelectedFont font(canvas.dc(), height);
            ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &cell));
        }
        {
            SelectedFont font(canvas.dc(), -height);
            ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &character));
        }
        EXPECT_NEAR(cell.tmHeight, height, 1);
        EXPECT_NEAR(character.tmHeight - character.tmInternalLeading, height, 1);
        // A given character height needs a taller cell than the same number asked as cell height.
        EXPECT_GT(character.tmHeight, cell.tmHeight);
        EXPECT_EQ(character.tmAscent + character.tmDescent, character.tmHeight);
        EXPECT_GT(character.tmAveCharWidth, 0);
        EXPECT_GE(character.tmMaxCharWidth, character.tmAveCharWidth);
    }
}

TEST(Fonts, ExtentsFollowTextFontAndWeight) {
    MemoryCanvas canvas(10, 10);
    SIZE normal, bold, wide, narrow, empty, umlauts;
    TEXTMETRICA metrics{};
    {
        SelectedFont font(canvas.dc(), -13);
        // The literal is split so the \xE4 escape does not absorb the following c, which is a hex
        // digit.
        normal = Extent(canvas.dc(), "Dachfl\xE4"
                                     "che");
        wide = Extent(canvas.dc(), "WWWW");
        narrow = Extent(canvas.dc(), "iiii");
        empty = Extent(canvas.dc(), "");
        umlauts = Extent(canvas.dc(), "\xC4\xD6\xDC");
        GetTextMetricsA(canvas.dc(), &metrics);
    }
    {
        SelectedFont font(canvas.dc(), -13, FW_BOLD);
        bold = Extent(canvas.dc(), "Dachfl\xE4"
                                   "che");
    }
    // An extent's height equals tmHeight, even for empty text.
    EXPECT_EQ(normal.cy, metrics.tmHeight);
    EXPECT_GT(normal.cx, 40);
    EXPECT_GT(bold.cx, normal.cx);
    // In a proportional font, four W are more than twice as wide as four i.
    EXPECT_GT(wide.cx, 2 * narrow.cx);
    EXPECT_EQ(empty.cx, 0);
    EXPECT_EQ(empty.cy, metrics.tmHeight);
    EXPECT_GT(umlauts.cx, 15) << "Windows-1252 letters are real glyphs";
}

// The bounding box of the pixels that differ from the background.
RECT InkBox(HDC dc, int width, int height, COLORREF background) {
    // Starts inverted, with left at the width and right at -1, so a canvas with no ink returns
    // left greater than right; right and bottom are exclusive.
    RECT box{width, height, -1, -1};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (GetPixel(dc, x, y) != background) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

TEST(Fonts, TextOutDrawsInsideItsExtent) {
    MemoryCanvas canvas(120, 40);
    SelectedFont font(canvas.dc(), -16);
    SetTextColor(canvas.dc(), RGB(0, 0, 0));
    SetBkMode(canvas.dc(), TRANSPARENT);
    const SIZE extent = Extent(canvas.dc(), "Sparren");
    ASSERT_TRUE(TextOutA(canvas.dc(), 10, 5, "Sparren", 7));
    const RECT ink = InkBox(canvas.dc(), 120, 40, RGB(255, 255, 255));
    EXPECT_GE(ink.left, 10);
    EXPECT_GE(ink.top, 5);
    // The ink stays within the origin plus the extent, with one pixel of slack on the right, and
    // covers more than half the extent's width.
    EXPECT_LE(ink.right, 10 + extent.cx + 1);
    EXPECT_LE(ink.bottom, 5 + extent.cy);
    EXPECT_GT(ink.right - ink.left, extent.cx / 2);
}

TEST(Fonts, DrawTextFormats) {
    MemoryCanvas canvas(200, 100);
    HDC dc = canvas.dc();
    SelectedFont font(dc, -13);
    const SIZE word = Extent(dc, "Datei");

    RECT calc{0, 0, 60, 0};
    // With DT_CALCRECT nothing is drawn: the rectangle's right edge becomes the text width and the
    // return value is the height.
    const int oneLine = DrawTextA(dc, "Datei", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(calc.right, word.cx);
    EXPECT_EQ(oneLine, word.cy);

    RECT prefixed{0, 0, 60, 0};
    // "&" marks the next letter and takes no width; with DT_NOPREFIX it is measured as an ordinary
    // character.
    DrawTextA(dc, "&Datei", -1, &prefixed, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(prefixed.right, word.cx) << "the mark is not drawn";
    RECT literal{0, 0, 60, 0};
    DrawTextA(dc, "&Datei", -1, &literal, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_GT(literal.right, word.cx);

    RECT wrapped{0, 0, 60, 0};
    // Wrapped at 60 pixels, the four words need at least three lines, and no line is wider than
    // 60.
    const int lines =
        DrawTextA(dc, "Datei Bearbeiten Ansicht Fenster", -1, &wrapped, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GE(lines, 3 * word.cy);
    EXPECT_LE(wrapped.right, 60);

    SetBkMode(dc, TRANSPARENT);
    RECT box{0, 0, 200, 100};
    // Text centred in 200 by 100 puts the ink's centre within a few pixels of (100, 50).
    DrawTextA(dc, "Datei", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const RECT ink = InkBox(dc, 200, 100, RGB(255, 255, 255));
    EXPECT_NEAR((ink.left + ink.right) / 2, 100, 3);
    EXPECT_NEAR((ink.top + ink.bottom) / 2, 50, 4);
}

} // namespace
