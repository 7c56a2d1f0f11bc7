// LookCanvas.h: the drawing primitives of the look renderer: fills, gradients, rounded outlines,
// bevels and text on a device context.
#pragma once

#include <krd/platform/ui/GdiTypes.h>
#include <krd/platform/ui/LookScheme.h>
#include <krd/platform/ui/WinUser.h>

#include <cairo.h>

#include <string_view>

namespace krd::ui {

/// A Cairo context on the pixels of a device context (its origin and clipping applied) for the
/// span of one drawing operation. Does nothing when the device context has nothing to draw on.
class LookCanvas {
public:
    explicit LookCanvas(HDC dc);
    ~LookCanvas();
    LookCanvas(const LookCanvas&) = delete;
    LookCanvas& operator=(const LookCanvas&) = delete;

    void Fill(const RECT& rect, COLORREF color);
    /// A gradient fill (top to bottom, or left to right), its corners rounded by the radius.
    void FillGradient(const RECT& rect, const Gradient& gradient, bool horizontal = false,
                      int radius = 0);
    /// The same with only the upper corners rounded.
    void FillGradientTopRounded(const RECT& rect, const Gradient& gradient, bool horizontal,
                                int radius);
    /// A line of one pixel just inside the rectangle, its corners rounded by the radius.
    void Outline(const RECT& rect, COLORREF color, int radius = 0);
    /// The outline of the rectangle with only the upper corners rounded.
    void OutlineTopRounded(const RECT& rect, COLORREF color, int radius);
    /// Makes the rectangle's corners outside the rounding transparent.
    void ClearTopCorners(const RECT& rect, int radius);
    /// A one-pixel edge: the first colour on the top and left, the second on bottom and right.
    void Bevel(const RECT& rect, COLORREF topLeft, COLORREF bottomRight);
    void HorizontalLine(int left, int right, int y, COLORREF color);
    void VerticalLine(int x, int top, int bottom, COLORREF color);
    /// A dotted one-pixel outline.
    void DottedOutline(const RECT& rect, COLORREF color);
    /// A check mark that fills the square.
    void CheckMark(const RECT& square, COLORREF color, double width);
    void Disc(double centerX, double centerY, double radius, const Gradient& gradient);
    void Ring(double centerX, double centerY, double radius, COLORREF color);
    /// A small triangle pointing down, centred in the rectangle.
    void DownArrow(const RECT& rect, COLORREF color, int size);
    /// A small triangle pointing right (the mark of an item that opens a sub-menu).
    void RightArrow(const RECT& rect, COLORREF color, int size);

private:
    /// A one-pixel line around the rectangle, its corners (or only the top ones) rounded.
    void StrokeRounded(const RECT& rect, COLORREF color, int radius, bool topOnly);
    void Triangle(const RECT& rect, COLORREF color, int size, bool pointsRight);

    cairo_t* m_cr = nullptr;
};

/// Text in the font (null: the dialog font; bold: its bold form) and colour, formatted with
/// DrawText's flags; with DT_CALCRECT only measures. Returns the height of the text.
int DrawLookText(HDC dc, RECT& rect, std::string_view text, UINT format, COLORREF color, HFONT font,
                 bool bold = false);
/// The width and height of the text in the font.
SIZE MeasureLookText(HDC dc, std::string_view text, HFONT font, bool bold = false);
/// The font a control draws with when it was given none.
HFONT DialogFont();

/// Colour between two colours: share 0 is the first, 1 the second.
COLORREF MixColors(COLORREF from, COLORREF to, double share);

} // namespace krd::ui
