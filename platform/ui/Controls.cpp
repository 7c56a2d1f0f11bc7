// Controls.cpp: the station's own controls: static text, buttons and progress bars.
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/Paint.h>
#include <krd/platform/ui/Window.h>

#include "PaintDc.h"
#include "UiPainter.h"
#include "WindowClass.h"

#include <algorithm>
#include <string>

namespace krd::ui {
namespace {

constexpr int kCheckOffset = 0;
constexpr int kRangeMinOffset = 0;
constexpr int kRangeMaxOffset = 4;
constexpr int kPosOffset = 8;
constexpr int kStepOffset = 12;

std::string TextOf(HWND hwnd) {
    char buffer[1024];
    const int length = GetWindowTextA(hwnd, buffer, sizeof buffer);
    return std::string(buffer, static_cast<size_t>(std::max(length, 0)));
}

RECT ClientOf(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    return client;
}

/// Runs the painter between BeginPaint and EndPaint.
template <typename Painter> LRESULT Paint(HWND hwnd, Painter painter) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    if (dc != nullptr)
        painter(dc, ClientOf(hwnd));
    EndPaint(hwnd, &paint);
    return 0;
}

void PaintStatic(HWND hwnd, HDC dc, const RECT& client) {
    const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    const LONG align = style & 0x3;
    FillBox(dc, client, SystemColor(kColorBtnFace));
    DrawLabel(dc, client, TextOf(hwnd),
              align == SS_CENTER  ? TextAlign::Center
              : align == SS_RIGHT ? TextAlign::Right
                                  : TextAlign::Left,
              SystemColor(kColorWindowText));
}

void PaintButton(HWND hwnd, HDC dc, const RECT& client) {
    const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    const LONG type = style & BS_TYPEMASK;
    const COLORREF text =
        IsWindowEnabled(hwnd) ? SystemColor(kColorWindowText) : SystemColor(kColorBtnShadow);
    FillBox(dc, client, SystemColor(kColorBtnFace));
    if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX) {
        const int box = 13;
        const int top = (client.bottom - box) / 2;
        const RECT square{0, top, box, top + box};
        FillBox(dc, square, SystemColor(kColorWindow));
        OutlineBox(dc, square, SystemColor(kColorBtnShadow));
        if (GetWindowLongA(hwnd, kCheckOffset) == BST_CHECKED)
            FillBox(dc, RECT{3, top + 3, box - 3, top + box - 3}, SystemColor(kColorWindowText));
        DrawLabel(dc, RECT{box + 4, 0, client.right, client.bottom}, TextOf(hwnd), TextAlign::Left,
                  text);
        return;
    }
    if (type == BS_GROUPBOX) {
        OutlineBox(dc, RECT{0, 7, client.right, client.bottom}, SystemColor(kColorBtnShadow));
        DrawLabel(dc, RECT{8, 0, client.right - 8, 14}, TextOf(hwnd), TextAlign::Left, text);
        return;
    }
    OutlineBox(dc, client, SystemColor(kColorBtnShadow));
    if (type == BS_DEFPUSHBUTTON)
        OutlineBox(dc, RECT{1, 1, client.right - 1, client.bottom - 1},
                   SystemColor(kColorHighlight));
    DrawLabel(dc, client, TextOf(hwnd), TextAlign::Center, text);
}

void PaintProgress(HWND hwnd, HDC dc, const RECT& client) {
    const LONG low = GetWindowLongA(hwnd, kRangeMinOffset);
    const LONG high = GetWindowLongA(hwnd, kRangeMaxOffset);
    const LONG pos = GetWindowLongA(hwnd, kPosOffset);
    FillBox(dc, client, SystemColor(kColorWindow));
    OutlineBox(dc, client, SystemColor(kColorBtnShadow));
    if (high > low) {
        const double share = static_cast<double>(pos - low) / (high - low);
        const LONG width = static_cast<LONG>((client.right - 2) * share);
        FillBox(dc, RECT{1, 1, 1 + width, client.bottom - 1}, SystemColor(kColorProgressBar));
    }
}

/// Sets the position within the range; returns the previous position.
LRESULT MoveProgress(HWND hwnd, LONG pos) {
    const LONG low = GetWindowLongA(hwnd, kRangeMinOffset);
    const LONG high = GetWindowLongA(hwnd, kRangeMaxOffset);
    const LONG old = SetWindowLongA(hwnd, kPosOffset, std::clamp(pos, low, std::max(low, high)));
    InvalidateRect(hwnd, nullptr, TRUE);
    return old;
}

} // namespace

LRESULT CALLBACK StaticControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT)
        return Paint(hwnd, [hwnd](HDC dc, const RECT& client) { PaintStatic(hwnd, dc, client); });
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK ButtonControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        return Paint(hwnd, [hwnd](HDC dc, const RECT& client) { PaintButton(hwnd, dc, client); });
    case BM_GETCHECK:
        return GetWindowLongA(hwnd, kCheckOffset);
    case BM_SETCHECK:
        SetWindowLongA(hwnd, kCheckOffset, static_cast<LONG>(wParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case BM_CLICK: {
        if (!IsWindowEnabled(hwnd))
            return 0;
        if ((GetWindowLongA(hwnd, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX)
            SendMessageA(
                hwnd, BM_SETCHECK,
                GetWindowLongA(hwnd, kCheckOffset) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
        if (HWND parent = GetParent(hwnd))
            SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED),
                         reinterpret_cast<LPARAM>(hwnd));
        return 0;
    }
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK ProgressControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        SetWindowLongA(hwnd, kRangeMaxOffset, 100);
        SetWindowLongA(hwnd, kStepOffset, 10);
        return 0;
    case WM_PAINT:
        return Paint(hwnd, [hwnd](HDC dc, const RECT& client) { PaintProgress(hwnd, dc, client); });
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
        const LONG low = message == PBM_SETRANGE ? LOWORD(lParam) : static_cast<LONG>(wParam);
        const LONG high = message == PBM_SETRANGE ? HIWORD(lParam) : static_cast<LONG>(lParam);
        const LONG oldLow = SetWindowLongA(hwnd, kRangeMinOffset, low);
        const LONG oldHigh = SetWindowLongA(hwnd, kRangeMaxOffset, high);
        MoveProgress(hwnd, GetWindowLongA(hwnd, kPosOffset));
        return MAKELRESULT(oldLow, oldHigh);
    }
    case PBM_GETRANGE:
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
