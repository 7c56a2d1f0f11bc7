// UiPainter.cpp: the plain drawing primitives of the station's frames and controls, drawn
// through device contexts.
#include "UiPainter.h"

#include <krd/platform/ui/DeviceContext.h>
#include <krd/platform/ui/Fonts.h>
#include <krd/platform/ui/GdiObjects.h>

namespace krd::ui {

void FillBox(HDC dc, const RECT& rect, COLORREF color) {
    // A new brush is made and deleted on each call, so the caller holds no GDI object afterwards.
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void OutlineBox(HDC dc, const RECT& rect, COLORREF color) {
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    // Four one-pixel strips lie inside the rectangle, with the corners painted twice. For {10, 10,
    // 20, 15} the rows are y 10 and 14 and the columns x 10 and 19.
    FillBox(dc, RECT{rect.left, rect.top, rect.right, rect.top + 1}, color);
    FillBox(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, color);
    FillBox(dc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, color);
    FillBox(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, color);
}

void DrawLabel(HDC dc, const RECT& rect, const std::string& text, TextAlign align, COLORREF color) {
    // The font, background mode and text colour are saved here and restored below in reverse
    // order, so the caller's context is left as it was.
    const HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, color);
    // DrawTextA takes a writable rectangle, so it gets a copy instead of the caller's const one.
    RECT box = rect;
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS |
                        (align == TextAlign::Center  ? DT_CENTER
                         : align == TextAlign::Right ? DT_RIGHT
                                                     : DT_LEFT);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

COLORREF SystemColor(int index) {
    // These colours are fixed values, not read from a look. The station's own progress bar index
    // has its own colour, and any unknown index falls back to the button face colour.
    switch (index) {
    case kColorWindow:
        return RGB(255, 255, 255);
    case kColorWindowText:
        return RGB(0, 0, 0);
    case kColorActiveCaption:
        return RGB(0x2B, 0x57, 0x9A);
    case kColorCaptionText:
        return RGB(255, 255, 255);
    case kColorBtnShadow:
        return RGB(0xA0, 0xA0, 0xA0);
    case kColorHighlight:
        return RGB(0x00, 0x78, 0xD7);
    case kColorProgressBar:
        return RGB(0x06, 0xB0, 0x25);
    case kColorBtnFace:
    default:
        return RGB(0xF0, 0xF0, 0xF0);
    }
}

} // namespace krd::ui
