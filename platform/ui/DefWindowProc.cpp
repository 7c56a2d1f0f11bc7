// DefWindowProc.cpp: what a window does with the messages its procedure leaves to the system.
#include <krd/platform/ui/DeviceContext.h>
#include <krd/platform/ui/LookRenderer.h>
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/MouseInput.h>
#include <krd/platform/ui/Paint.h>
#include <krd/platform/ui/Window.h>

#include "DisplayBackend.h"
#include "HitTest.h"
#include "LookCanvas.h"
#include "PaintDc.h"
#include "StationState.h"
#include "SystemColors.h"
#include "WindowIcon.h"

#include <algorithm>
#include <cstring>
#include <optional>

using namespace krd::ui;

namespace {

// Stores the text under the station lock, using an empty string when text is null, and invalidates
// the whole window with erasing so it repaints. An unknown handle returns without any effect.
// SyncTopLevel runs only after the lock's scope has closed, because this function is declared to
// be entered without gStationLock held.
void SetText(HWND hwnd, LPCSTR text) KRD_EXCLUDES(gStationLock) {
    {
        krd::MutexLock lock(gStationLock);
        Window* window = FindLocked(hwnd);
        if (window == nullptr)
            return;
        window->text = text != nullptr ? text : "";
        InvalidateLocked(*window, nullptr, true, false);
    }
    SyncTopLevel(hwnd); // a top-level window's text is its title on the display
}

// Returns a copy made under the lock, so callers can use it after the lock is gone. An unknown
// handle gives an empty string, so WM_GETTEXTLENGTH answers 0 for it.
std::string TextOf(HWND hwnd) KRD_EXCLUDES(gStationLock) {
    krd::MutexLock lock(gStationLock);
    const Window* window = FindLocked(hwnd);
    return window != nullptr ? window->text : std::string();
}

// The size counts the terminator. A zero size or a null buffer returns 0 without writing anything.
LRESULT CopyText(HWND hwnd, WPARAM size, LPARAM buffer) {
    if (size == 0 || buffer == 0)
        return 0;
    const std::string text = TextOf(hwnd);
    // At most size - 1 characters fit before the terminator. For example, "Hello" with size 4
    // gives count 3: the buffer holds "Hel" and a '\0', and the reply is 3.
    const size_t count = std::min(text.size(), static_cast<size_t>(size) - 1);
    char* out = reinterpret_cast<char*>(buffer);
    std::memcpy(out, text.data(), count);
    out[count] = '\0';
    return static_cast<LRESULT>(count);
}

/// The frame and caption of the window, drawn around its client area in the current look;
/// `active` says how to draw the caption, else the window's thread tells whether it is active.
void PaintFrame(HWND hwnd, std::optional<bool> active) KRD_EXCLUDES(gStationLock) {
    // Everything needed is copied out under the lock; the drawing happens after the lock is
    // released.
    FramePart frame;
    std::string text;
    DWORD exStyle = 0;
    {
        krd::MutexLock lock(gStationLock);
        const Window* window = FindLocked(hwnd);
        if (window == nullptr)
            return;
        const FrameInsets insets = InsetsOf(window->style, window->exStyle);
        // The frame is in window coordinates, with its origin at the window's top-left corner and
        // the size of the window rectangle.
        frame.window = RECT{0, 0, window->rect.right - window->rect.left,
                            window->rect.bottom - window->rect.top};
        frame.border = insets.left;
        // The caption is the part of the top inset beyond the bottom inset. For example, a top
        // inset of 24 and a bottom inset of 4 give a caption 20 high.
        frame.captionHeight = insets.top - insets.bottom;
        frame.child = (window->style & WS_CHILD) != 0;
        // WM_NCACTIVATE passes the state explicitly. WM_NCPAINT passes nullopt, and then the
        // window counts as active when its queue's active window is this one.
        if (active.value_or(window->queue->active == hwnd))
            frame.state = kPartActive;
        exStyle = window->exStyle;
        text = window->text;
    }
    // A window with neither border nor caption has nothing to draw, so no device context is
    // opened.
    if (frame.border == 0 && frame.captionHeight == 0)
        return;
    const LookRenderer renderer = CurrentRenderer();
    frame.clientEdge = (exStyle & WS_EX_CLIENTEDGE) != 0 ? renderer.FrameWidth(0, exStyle) : 0;
    frame.text = text;
    // Each device context opened here is given back with ReleaseDC once the frame is drawn.
    HDC dc = OpenPaintDc(hwnd, true);
    renderer.DrawFrame(dc, frame);
    ReleaseDC(hwnd, dc);
}

/// Fills the client area with the class background; false when the class has none.
bool EraseBackground(HWND hwnd, HDC dc) KRD_EXCLUDES(gStationLock) {
    // The class brush and the client size are copied under the lock. The client rectangle is moved
    // to (0, 0) because the device context draws in client coordinates.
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
    // Without a device context or a class background, the reply to WM_ERASEBKGND is 0.
    if (dc == nullptr || value == 0)
        return false;
    // Classes name a system colour as its index + 1; anything else is a brush.
    if (value <= 31)
        LookCanvas(dc).Fill(client, SystemColor(static_cast<int>(value) - 1));
    else
        FillRect(dc, &client, background);
    return true;
}

} // namespace

LRESULT DefWindowProcA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    // The creation name becomes the window text unless it is an integer resource id rather than a
    // string.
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
    case WM_SETICON:
        return krd::ui::SetWindowIcon(hWnd, wParam, reinterpret_cast<HICON>(lParam));
    case WM_GETICON:
        return krd::ui::GetWindowIcon(hWnd, wParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(TextOf(hWnd).size());
    // Closing is destroying: nothing asks the window first.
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
        PaintFrame(hWnd, std::nullopt);
        return 0;
    // wParam decides whether the caption is drawn active, instead of the queue's record of the
    // active window.
    case WM_NCACTIVATE:
        PaintFrame(hWnd, wParam != FALSE);
        return TRUE;
    case WM_ERASEBKGND:
        return EraseBackground(hWnd, reinterpret_cast<HDC>(wParam)) ? 1 : 0;
    // Turns a position change into WM_MOVE and WM_SIZE. WM_SIZE is also sent on SWP_FRAMECHANGED,
    // because a frame change alters the client area even without a resize.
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
            // Maximized is tested before minimized; a window with neither style bit counts as
            // restored.
            const WPARAM kind = (style & WS_MAXIMIZE) != 0   ? SIZE_MAXIMIZED
                                : (style & WS_MINIMIZE) != 0 ? SIZE_MINIMIZED
                                                             : SIZE_RESTORED;
            // client.right and client.bottom go out as the client width and height.
            SendMessageA(hWnd, WM_SIZE, kind, MAKELPARAM(client.right, client.bottom));
        }
        return 0;
    }
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_NCHITTEST:
        // lParam packs x in its low word and y in its high word. The cast to short keeps
        // coordinates left of or above the origin negative; for example, a low word of 0xFFF6
        // becomes x = -10.
        return krd::ui::DefaultHitTest(
            hWnd, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
    case WM_SETCURSOR:
        return krd::ui::DefaultSetCursor(hWnd, wParam, lParam);
    case WM_SYSCHAR:
        // Alt and a letter open the menu of that mnemonic: the top-level window decides.
        SendMessageA(GetAncestor(hWnd, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU,
                     static_cast<LPARAM>(wParam));
        return 0;
    // Every other message is answered with 0 and has no other effect.
    default:
        return 0;
    }
}
