// Controls.cpp: the station's simplest controls: static text and progress bars.
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/Paint.h>
#include <krd/platform/ui/Window.h>

#include "ControlSupport.h"
#include "WindowClass.h"

#include <algorithm>

namespace krd::ui {
namespace {

// Window extra bytes: the font first (as in every station control), then the control's values.
constexpr int kRangeMinOffset = kControlFontOffset + sizeof(LONG_PTR);
// Each control value is a 4-byte LONG in its own slot after the pointer-sized font slot: minimum,
// maximum, position, then step.
constexpr int kRangeMaxOffset = kRangeMinOffset + 4;
constexpr int kPosOffset = kRangeMinOffset + 8;
constexpr int kStepOffset = kRangeMinOffset + 12;

/// DrawText's format for the static text styles; false for the styles that show no text.
bool StaticFormat(LONG style, UINT& format) {
    // Only SS_NOPREFIX and SS_ENDELLIPSIS are carried over before the type sets alignment and
    // wrapping.
    format = (style & SS_NOPREFIX) != 0 ? DT_NOPREFIX : 0;
    if ((style & SS_ENDELLIPSIS) != 0)
        format |= DT_END_ELLIPSIS;
    switch (style & SS_TYPEMASK) {
    case SS_LEFT:
        format |= DT_LEFT | DT_WORDBREAK;
        break;
    case SS_CENTER:
        format |= DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        format |= DT_RIGHT | DT_WORDBREAK;
        break;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
        format |= DT_LEFT | DT_SINGLELINE;
        break;
    // Every other static type, such as images and frames, shows no text and is painted as plain
    // client background by PaintStatic.
    default:
        return false;
    }
    // A text centred vertically is one line, as the style says.
    if ((style & SS_CENTERIMAGE) != 0)
        format = (format & ~DT_WORDBREAK) | DT_VCENTER | DT_SINGLELINE;
    return true;
}

void PaintStatic(HWND hwnd, HDC dc, const RECT& client) {
    const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    const LookRenderer renderer = CurrentRenderer();
    UINT format = 0;
    if (!StaticFormat(style, format)) {
        renderer.DrawClientBackground(dc, client);
        return;
    }
    // Only the disabled bit of the state reaches the renderer, so focus does not change how the
    // text is drawn.
    renderer.DrawStaticText(dc, client, ControlText(hwnd), format,
                            WindowState(hwnd) & kPartDisabled, ControlFont(hwnd));
}

void PaintProgress(HWND hwnd, HDC dc, const RECT& client) {
    const LONG low = GetWindowLongA(hwnd, kRangeMinOffset);
    const LONG high = GetWindowLongA(hwnd, kRangeMaxOffset);
    const LONG pos = GetWindowLongA(hwnd, kPosOffset);
    // The filled share is the position's distance from the minimum over the range's width, so low
    // 0, high 200 and pos 50 give 0.25; an empty or inverted range shows 0.
    const double share = high > low ? static_cast<double>(pos - low) / (high - low) : 0.0;
    CurrentRenderer().DrawProgressBar(dc, client, share);
}

/// Sets the position within the range; returns the previous position.
LRESULT MoveProgress(HWND hwnd, LONG pos) {
    const LONG low = GetWindowLongA(hwnd, kRangeMinOffset);
    const LONG high = GetWindowLongA(hwnd, kRangeMaxOffset);
    // std::clamp requires its lower bound to be at most its upper one, so the maximum is raised to
    // the minimum first; with an inverted range every position becomes the minimum. With low 0 and
    // high 100, 150 is stored as 100, and the returned value is the one stored before.
    const LONG old = SetWindowLongA(hwnd, kPosOffset, std::clamp(pos, low, std::max(low, high)));
    InvalidateRect(hwnd, nullptr, TRUE);
    return old;
}

} // namespace

HFONT ControlFont(HWND hwnd) {
    // The font lives in the pointer-sized slot at kControlFontOffset; it is null until WM_SETFONT
    // stores one.
    return reinterpret_cast<HFONT>(GetWindowLongPtrA(hwnd, kControlFontOffset));
}

LRESULT SetControlFont(HWND hwnd, WPARAM font, LPARAM redraw) {
    SetWindowLongPtrA(hwnd, kControlFontOffset, static_cast<LONG_PTR>(font));
    // Only the low word of lParam is the redraw flag; the font is stored whether or not the
    // control is repainted.
    if (LOWORD(redraw) != 0)
        InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT CALLBACK StaticControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        return PaintControl(hwnd,
                            [hwnd](HDC dc, const RECT& client) { PaintStatic(hwnd, dc, client); });
    case WM_SETFONT:
        return SetControlFont(hwnd, wParam, lParam);
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(ControlFont(hwnd));
    case WM_ENABLE:
        // The enabled state changes how static text is drawn, so the whole control is repainted.
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_LBUTTONUP:
        // Clicks reach the parent only from controls created with SS_NOTIFY.
        if ((GetWindowLongA(hwnd, GWL_STYLE) & SS_NOTIFY) != 0)
            NotifyParent(hwnd, STN_CLICKED);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK ProgressControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // A new bar gets a maximum of 100 and a step of 10; the minimum and position are left as
        // the extra bytes were when the window was created.
        SetWindowLongA(hwnd, kRangeMaxOffset, 100);
        SetWindowLongA(hwnd, kStepOffset, 10);
        return 0;
    case WM_PAINT:
        return PaintControl(
            hwnd, [hwnd](HDC dc, const RECT& client) { PaintProgress(hwnd, dc, client); });
    case WM_SETFONT:
        return SetControlFont(hwnd, wParam, lParam);
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(ControlFont(hwnd));
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
        // PBM_SETRANGE packs two 16-bit bounds into lParam, while PBM_SETRANGE32 passes full LONG
        // bounds in wParam and lParam.
        const LONG low = message == PBM_SETRANGE ? LOWORD(lParam) : static_cast<LONG>(wParam);
        const LONG high = message == PBM_SETRANGE ? HIWORD(lParam) : static_cast<LONG>(lParam);
        const LONG oldLow = SetWindowLongA(hwnd, kRangeMinOffset, low);
        const LONG oldHigh = SetWindowLongA(hwnd, kRangeMaxOffset, high);
        // The stored position is moved back inside the new range, which also repaints the bar.
        MoveProgress(hwnd, GetWindowLongA(hwnd, kPosOffset));
        // The previous bounds come back packed as two 16-bit words, minimum low and maximum high.
        return MAKELRESULT(oldLow, oldHigh);
    }
    case PBM_GETRANGE:
        // A nonzero wParam asks for the minimum, zero for the maximum.
        return GetWindowLongA(hwnd, wParam ? kRangeMinOffset : kRangeMaxOffset);
    case PBM_SETPOS:
        return MoveProgress(hwnd, static_cast<LONG>(wParam));
    case PBM_DELTAPOS:
        return MoveProgress(hwnd, GetWindowLongA(hwnd, kPosOffset) + static_cast<LONG>(wParam));
    case PBM_SETSTEP:
        return SetWindowLongA(hwnd, kStepOffset, static_cast<LONG>(wParam));
    case PBM_STEPIT: {
        // Stepping past the end starts again at the beginning, as the system's bar does.
        const LONG low = GetWindowLongA(hwnd, kRangeMinOffset);
        const LONG high = GetWindowLongA(hwnd, kRangeMaxOffset);
        LONG next = GetWindowLongA(hwnd, kPosOffset) + GetWindowLongA(hwnd, kStepOffset);
        // The overshoot carries over to the start: with range 0 to 100, position 95 and step 10,
        // next is 105 and becomes 0 + 5 = 5.
        if (next > high)
            next = low + (next - high);
        return MoveProgress(hwnd, next);
    }
    case PBM_GETPOS:
        return GetWindowLongA(hwnd, kPosOffset);
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace krd::ui
