// DefWindowProc.cpp: what a window does with the messages its procedure leaves to the system.
#include <krd/platform/ui/DeviceContext.h>
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/Paint.h>
#include <krd/platform/ui/Window.h>

#include "PaintDc.h"
#include "StationState.h"
#include "UiPainter.h"

#include <algorithm>
#include <cstring>

using namespace krd::ui;

namespace {

void SetText(HWND hwnd, LPCSTR text) KRD_EXCLUDES(gStationLock) {
    krd::MutexLock lock(gStationLock);
    if (Window* window = FindLocked(hwnd)) {
        window->text = text != nullptr ? text : "";
        InvalidateLocked(*window, nullptr, true, false);
    }
}

std::string TextOf(HWND hwnd) KRD_EXCLUDES(gStationLock) {
    krd::MutexLock lock(gStationLock);
    const Window* window = FindLocked(hwnd);
    return window != nullptr ? window->text : std::string();
}

LRESULT CopyText(HWND hwnd, WPARAM size, LPARAM buffer) {
    if (size == 0 || buffer == 0)
        return 0;
    const std::string text = TextOf(hwnd);
    const size_t count = std::min(text.size(), static_cast<size_t>(size) - 1);
    char* out = reinterpret_cast<char*>(buffer);
    std::memcpy(out, text.data(), count);
    out[count] = '\0';
    return static_cast<LRESULT>(count);
}

/// The frame and caption of the window, drawn around its client area.
void PaintFrame(HWND hwnd) KRD_EXCLUDES(gStationLock) {
    DWORD style = 0, exStyle = 0;
    RECT rect{};
    std::string text;
    {
        krd::MutexLock lock(gStationLock);
        const Window* window = FindLocked(hwnd);
        if (window == nullptr)
            return;
        style = window->style;
        exStyle = window->exStyle;
        rect = RECT{0, 0, window->rect.right - window->rect.left,
                    window->rect.bottom - window->rect.top};
        text = window->text;
    }
    const FrameInsets insets = InsetsOf(style, exStyle);
    if (insets.left == 0 && insets.top == 0)
        return;
    HDC dc = OpenPaintDc(hwnd, true);
    FillBox(dc, rect, SystemColor(kColorBtnFace));
    OutlineBox(dc, rect, SystemColor(kColorBtnShadow));
    if ((style & WS_CAPTION) == WS_CAPTION) {
        const int border = insets.left;
        const RECT caption{border, border, rect.right - border, border + kCaptionHeight};
        FillBox(dc, caption, SystemColor(kColorActiveCaption));
        DrawLabel(dc, RECT{caption.left + 6, caption.top, caption.right - 6, caption.bottom}, text,
                  TextAlign::Left, SystemColor(kColorCaptionText));
    }
    ReleaseDC(hwnd, dc);
}

/// Fills the client area with the class background; false when the class has none.
bool EraseBackground(HWND hwnd, HDC dc) KRD_EXCLUDES(gStationLock) {
    HBRUSH background = nullptr;
    RECT client{};
    {
        krd::MutexLock lock(gStationLock);
        const Window* window = FindLocked(hwnd);
        if (window == nullptr)
            return false;
        background = window->windowClass->background;
        const RECT area = ClientAreaLocked(*window);
        client = RECT{0, 0, area.right - area.left, area.bottom - area.top};
    }
    const auto value = reinterpret_cast<std::uintptr_t>(background);
    if (dc == nullptr || value == 0)
        return false;
    // Classes name a system colour as its index + 1; anything else is a brush.
    if (value <= 31)
        FillBox(dc, client, SystemColor(static_cast<int>(value) - 1));
    else
        FillRect(dc, &client, background);
    return true;
}

} // namespace

LRESULT DefWindowProcA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (create != nullptr && create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName))
            SetText(hWnd, create->lpszName);
        return TRUE;
    }
    case WM_SETTEXT:
        SetText(hWnd, reinterpret_cast<LPCSTR>(lParam));
        return TRUE;
    case WM_GETTEXT:
        return CopyText(hWnd, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(TextOf(hWnd).size());
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(hWnd, &paint);
        EndPaint(hWnd, &paint);
        return 0;
    }
    case WM_NCPAINT:
        PaintFrame(hWnd);
        return 0;
    case WM_ERASEBKGND:
        return EraseBackground(hWnd, reinterpret_cast<HDC>(wParam)) ? 1 : 0;
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (pos == nullptr)
            return 0;
        if ((pos->flags & SWP_NOMOVE) == 0)
            SendMessageA(hWnd, WM_MOVE, 0, MAKELPARAM(pos->x, pos->y));
        if ((pos->flags & SWP_NOSIZE) == 0 || (pos->flags & SWP_FRAMECHANGED) != 0) {
            RECT client{};
            GetClientRect(hWnd, &client);
            const LONG style = GetWindowLongA(hWnd, GWL_STYLE);
            const WPARAM kind = (style & WS_MAXIMIZE) != 0   ? SIZE_MAXIMIZED
                                : (style & WS_MINIMIZE) != 0 ? SIZE_MINIMIZED
                                                             : SIZE_RESTORED;
            SendMessageA(hWnd, WM_SIZE, kind, MAKELPARAM(client.right, client.bottom));
        }
        return 0;
    }
    case WM_QUERYENDSESSION:
    case WM_NCACTIVATE:
        return TRUE;
    default:
        return 0;
    }
}
