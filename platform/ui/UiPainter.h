// UiPainter.h: the plain drawing primitives of the station's frames and controls.
#pragma once

#include <krd/platform/ui/WinUser.h>

#include <cairo.h>
#include <string>

namespace krd::ui {

enum class TextAlign { Left, Center, Right };

void FillBox(cairo_t* cr, const RECT& rect, COLORREF color);
/// A one-pixel outline just inside the rectangle.
void OutlineBox(cairo_t* cr, const RECT& rect, COLORREF color);
/// One line of Windows-1252 text, vertically centred in the rectangle, in the dialog font.
void DrawLabel(cairo_t* cr, const RECT& rect, const std::string& text, TextAlign align,
               COLORREF color);
/// The colour of a system colour index (COLOR_WINDOW, COLOR_BTNFACE, ...).
COLORREF SystemColor(int index);

constexpr int kColorWindow = 5;
constexpr int kColorWindowText = 8;
constexpr int kColorActiveCaption = 2;
constexpr int kColorCaptionText = 9;
constexpr int kColorBtnFace = 15;
constexpr int kColorBtnShadow = 16;
constexpr int kColorHighlight = 13;
constexpr int kColorProgressBar = 1000; // the station's own: the bar of a progress control

} // namespace krd::ui
