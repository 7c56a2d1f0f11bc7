// LookCanvas.cpp: the drawing primitives of the look renderer: fills, gradients, rounded outlines,
// bevels and text on a device context.
#include "LookCanvas.h"

#include "DeviceContextObject.h"

#include <krd/platform/ui/DeviceContext.h>
#include <krd/platform/ui/Fonts.h>
#include <krd/platform/ui/GdiObjects.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>

namespace krd::ui {
namespace {

// The solid source every single-colour drawing path uses.
void SetColor(cairo_t* cr, COLORREF color) {
    gdi::SetSourceColor(cr, color);
}

void SetGradient(cairo_t* cr, const RECT& rect, const Gradient& gradient, bool horizontal) {
    // Equal ends skip building a pattern and use a solid source.
    if (gradient.from == gradient.to) {
        SetColor(cr, gradient.from);
        return;
    }
    // The gradient runs across the rectangle's own edges: left to right when horizontal, top to
    // bottom otherwise.
    cairo_pattern_t* pattern = horizontal
                                   ? cairo_pattern_create_linear(rect.left, 0, rect.right, 0)
                                   : cairo_pattern_create_linear(0, rect.top, 0, rect.bottom);
    for (const auto& [offset, color] : {std::pair{0.0, gradient.from}, {1.0, gradient.to}})
        cairo_pattern_add_color_stop_rgb(pattern, offset, GetRValue(color) / 255.0,
                                         GetGValue(color) / 255.0, GetBValue(color) / 255.0);
    cairo_set_source(cr, pattern);
    // The context took its own reference in cairo_set_source, so releasing the pattern here does
    // not cut off the fill.
    cairo_pattern_destroy(pattern);
}

bool IsEmpty(const RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

/// A rectangle path with rounded corners (only the upper ones when topOnly), inset by `inset`.
void RoundedPath(cairo_t* cr, const RECT& rect, double radius, bool topOnly, double inset) {
    const double left = rect.left + inset, top = rect.top + inset;
    const double right = rect.right - inset, bottom = rect.bottom - inset;
    // The radius is capped at half the width and half the height. For example, a 10-by-4 rectangle
    // asked for radius 5 gets 2, so opposite arcs at most meet.
    radius = std::min({radius, (right - left) / 2, (bottom - top) / 2});
    if (radius <= 0) {
        cairo_rectangle(cr, left, top, right - left, bottom - top);
        return;
    }
    cairo_new_sub_path(cr);
    // Arcs run clockwise from the top-right corner. With topOnly, straight lines give the bottom
    // square corners.
    cairo_arc(cr, right - radius, top + radius, radius, -M_PI / 2, 0);
    if (topOnly) {
        cairo_line_to(cr, right, bottom);
        cairo_line_to(cr, left, bottom);
    } else {
        cairo_arc(cr, right - radius, bottom - radius, radius, 0, M_PI / 2);
        cairo_arc(cr, left + radius, bottom - radius, radius, M_PI / 2, M_PI);
    }
    cairo_arc(cr, left + radius, top + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

/// The bold form of a font, made once per font and kept for the process (fonts are few).
HFONT BoldFont(HFONT font) {
    static std::mutex lock;
    static std::map<HFONT, HFONT> bold;
    std::lock_guard guard(lock);
    // Looking up creates a null entry for a new font. If GetObjectA or CreateFontIndirectA fails,
    // the entry stays null, this call returns the plain font, and the next call tries again. Bold
    // fonts made here are never deleted.
    HFONT& entry = bold[font];
    if (entry == nullptr) {
        LOGFONTA logFont{};
        if (GetObjectA(font, sizeof logFont, &logFont) == 0)
            return font;
        logFont.lfWeight = FW_BOLD;
        entry = CreateFontIndirectA(&logFont);
    }
    return entry != nullptr ? entry : font;
}

HFONT ChosenFont(HFONT font, bool bold) {
    // A null font means the stock DEFAULT_GUI_FONT.
    HFONT chosen = font != nullptr ? font : DialogFont();
    return bold ? BoldFont(chosen) : chosen;
}

} // namespace

LookCanvas::LookCanvas(HDC dc) {
    // When the DC is not known to gdi, m_cr stays null and the drawing methods do nothing.
    if (auto object = gdi::FindDC(dc))
        m_cr = gdi::BeginDrawing(*object);
}

LookCanvas::~LookCanvas() {
    // The canvas owns the context made by BeginDrawing and destroys it with itself.
    if (m_cr != nullptr)
        cairo_destroy(m_cr);
}

void LookCanvas::Fill(const RECT& rect, COLORREF color) {
    FillGradient(rect, Gradient{color, color});
}

void LookCanvas::FillGradient(const RECT& rect, const Gradient& gradient, bool horizontal,
                              int radius) {
    if (m_cr == nullptr || IsEmpty(rect))
        return;
    cairo_save(m_cr);
    // Square shapes are drawn without antialiasing, so their edges land on whole pixels. Grey
    // antialiasing is used only when there are curves to smooth.
    cairo_set_antialias(m_cr, radius > 0 ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    SetGradient(m_cr, rect, gradient, horizontal);
    RoundedPath(m_cr, rect, radius, false, 0);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

void LookCanvas::FillGradientTopRounded(const RECT& rect, const Gradient& gradient, bool horizontal,
                                        int radius) {
    if (m_cr == nullptr || IsEmpty(rect))
        return;
    cairo_save(m_cr);
    cairo_set_antialias(m_cr, radius > 0 ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    SetGradient(m_cr, rect, gradient, horizontal);
    RoundedPath(m_cr, rect, radius, true, 0);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

void LookCanvas::Outline(const RECT& rect, COLORREF color, int radius) {
    StrokeRounded(rect, color, radius, false);
}

void LookCanvas::OutlineTopRounded(const RECT& rect, COLORREF color, int radius) {
    StrokeRounded(rect, color, radius, true);
}

void LookCanvas::StrokeRounded(const RECT& rect, COLORREF color, int radius, bool topOnly) {
    if (m_cr == nullptr || IsEmpty(rect))
        return;
    cairo_save(m_cr);
    cairo_set_antialias(m_cr, radius > 0 ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    SetColor(m_cr, color);
    cairo_set_line_width(m_cr, 1.0);
    // The 0.5 inset puts a 1-pixel line on pixel centres, so the stroke fills exactly the
    // rectangle's outermost pixel ring.
    RoundedPath(m_cr, rect, radius, topOnly, 0.5);
    cairo_stroke(m_cr);
    cairo_restore(m_cr);
}

void LookCanvas::ClearTopCorners(const RECT& rect, int radius) {
    if (m_cr == nullptr || IsEmpty(rect) || radius <= 0)
        return;
    cairo_save(m_cr);
    // The even-odd rule makes only the area inside the rectangle but outside the rounded path
    // count. Those are the two top corner slivers, which the CLEAR operator makes transparent.
    cairo_rectangle(m_cr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    RoundedPath(m_cr, rect, radius, true, 0);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_operator(m_cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

void LookCanvas::Bevel(const RECT& rect, COLORREF topLeft, COLORREF bottomRight) {
    if (IsEmpty(rect))
        return;
    // The top and left lines stop one pixel short while the bottom and right span the full edge,
    // so bottomRight owns the two shared corners. For example, on 0,0,10,10 the top covers x 0 to
    // 8 and the bottom x 0 to 9.
    HorizontalLine(rect.left, rect.right - 1, rect.top, topLeft);
    VerticalLine(rect.left, rect.top, rect.bottom - 1, topLeft);
    HorizontalLine(rect.left, rect.right, rect.bottom - 1, bottomRight);
    VerticalLine(rect.right - 1, rect.top, rect.bottom, bottomRight);
}

void LookCanvas::HorizontalLine(int left, int right, int y, COLORREF color) {
    Fill(RECT{left, y, right, y + 1}, color);
}

void LookCanvas::VerticalLine(int x, int top, int bottom, COLORREF color) {
    Fill(RECT{x, top, x + 1, bottom}, color);
}

void LookCanvas::DottedOutline(const RECT& rect, COLORREF color) {
    if (m_cr == nullptr || IsEmpty(rect))
        return;
    cairo_save(m_cr);
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
    SetColor(m_cr, color);
    cairo_set_line_width(m_cr, 1.0);
    const double dash[] = {1.0, 1.0};
    // Dashes one pixel on, one pixel off.
    cairo_set_dash(m_cr, dash, 2, 0);
    RoundedPath(m_cr, rect, 0, false, 0.5);
    cairo_stroke(m_cr);
    cairo_restore(m_cr);
}

void LookCanvas::CheckMark(const RECT& square, COLORREF color, double width) {
    if (m_cr == nullptr || IsEmpty(square))
        return;
    const double w = square.right - square.left, h = square.bottom - square.top;
    cairo_save(m_cr);
    SetColor(m_cr, color);
    cairo_set_line_width(m_cr, width);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_MITER);
    // The tick's points are fractions of the square. For example, a 10-by-10 square at the origin
    // gives (1.5,5), (4,7.5) and (8.5,2).
    cairo_move_to(m_cr, square.left + 0.15 * w, square.top + 0.5 * h);
    cairo_line_to(m_cr, square.left + 0.4 * w, square.top + 0.75 * h);
    cairo_line_to(m_cr, square.left + 0.85 * w, square.top + 0.2 * h);
    cairo_stroke(m_cr);
    cairo_restore(m_cr);
}

void LookCanvas::Disc(double centerX, double centerY, double radius, const Gradient& gradient) {
    if (m_cr == nullptr || radius <= 0)
        return;
    cairo_save(m_cr);
    const RECT box{static_cast<LONG>(centerX - radius), static_cast<LONG>(centerY - radius),
                   static_cast<LONG>(centerX + radius), static_cast<LONG>(centerY + radius)};
    // The gradient runs top to bottom over the disc's bounding box, rounded to whole pixels.
    SetGradient(m_cr, box, gradient, false);
    cairo_arc(m_cr, centerX, centerY, radius, 0, 2 * M_PI);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

void LookCanvas::Ring(double centerX, double centerY, double radius, COLORREF color) {
    if (m_cr == nullptr || radius <= 0)
        return;
    cairo_save(m_cr);
    SetColor(m_cr, color);
    cairo_set_line_width(m_cr, 1.0);
    // Shrinking by half a pixel keeps the 1-pixel stroke inside the circle of the given radius.
    cairo_arc(m_cr, centerX, centerY, radius - 0.5, 0, 2 * M_PI);
    cairo_stroke(m_cr);
    cairo_restore(m_cr);
}

void LookCanvas::DownArrow(const RECT& rect, COLORREF color, int size) {
    Triangle(rect, color, size, false);
}

void LookCanvas::RightArrow(const RECT& rect, COLORREF color, int size) {
    Triangle(rect, color, size, true);
}

void LookCanvas::Triangle(const RECT& rect, COLORREF color, int size, bool pointsRight) {
    if (m_cr == nullptr || IsEmpty(rect) || size <= 0)
        return;
    const double cx = (rect.left + rect.right) / 2.0;
    const double cy = (rect.top + rect.bottom) / 2.0;
    cairo_save(m_cr);
    SetColor(m_cr, color);
    if (pointsRight) {
        // A right arrow is size wide and twice size tall; a down arrow is twice size wide and size
        // tall. For example, size 4 centred at (10,10) points down through (6,8), (14,8) and
        // (10,12).
        cairo_move_to(m_cr, cx - size / 2.0, cy - size);
        cairo_line_to(m_cr, cx - size / 2.0, cy + size);
        cairo_line_to(m_cr, cx + size / 2.0, cy);
    } else {
        cairo_move_to(m_cr, cx - size, cy - size / 2.0);
        cairo_line_to(m_cr, cx + size, cy - size / 2.0);
        cairo_line_to(m_cr, cx, cy + size / 2.0);
    }
    cairo_close_path(m_cr);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

HFONT DialogFont() {
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

int DrawLookText(HDC dc, RECT& rect, std::string_view text, UINT format, COLORREF color, HFONT font,
                 bool bold) {
    // Font, background mode and text colour are each restored afterwards, so the caller's DC
    // settings are unchanged. rect is passed by reference because DrawTextA updates it when
    // DT_CALCRECT is in format.
    const HGDIOBJ oldFont = SelectObject(dc, ChosenFont(font, bold));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, color);
    const int height = DrawTextA(dc, text.data(), static_cast<int>(text.size()), &rect, format);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
    return height;
}

SIZE MeasureLookText(HDC dc, std::string_view text, HFONT font, bool bold) {
    const HGDIOBJ oldFont = SelectObject(dc, ChosenFont(font, bold));
    // A failed measurement returns a zero size.
    SIZE size{};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc, oldFont);
    return size;
}

COLORREF MixColors(COLORREF from, COLORREF to, double share) {
    const auto mix = [share](BYTE a, BYTE b) {
        // Each channel moves share of the way from from toward to. For example, 0 to 255 at 0.5 is
        // 127.5, which rounds to 128; share 0 gives from and 1 gives to.
        return static_cast<BYTE>(std::lround(a + (b - a) * share));
    };
    return RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
               mix(GetBValue(from), GetBValue(to)));
}

} // namespace krd::ui
