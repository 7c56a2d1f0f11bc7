// UiPainter.h: the plain drawing primitives of the station's frames and controls, drawn
// through device contexts.
#pragma once

#include <krd/platform/ui/WinUser.h>

#include <string>

namespace krd::ui {

enum class TextAlign { Left, Center, Right };

void FillBox(HDC dc, const RECT& rect, COLORREF color);
/// A one-pixel outline just inside the rectangle.
void OutlineBox(HDC dc, const RECT& rect, COLORREF color);
/// One line of text, vertically centred in the rectangle, in the dialog font; "&" marks the
/// underlined character as in control texts.
void DrawLabel(HDC dc, const RECT& rect, const std::string& text, TextAlign align, COLORREF color);
/// The colour of a system colour index (COLOR_WINDOW, COLOR_BTNFACE, ...).
COLORREF SystemColor(int index);

constexpr int kColorActiveCaption = 2;
constexpr int kColorWindow = 5;
constexpr int kColorWindowText = 8;
constexpr int kColorCaptionText = 9;
constexpr int kColorHighlight = 13;
constexpr int kColorBtnFace = 15;
constexpr int kColorBtnShadow = 16;
constexpr int kColorProgressBar = 1000; // the station's own: the bar of a progress control

} // namespace krd::ui
