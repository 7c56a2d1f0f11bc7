// Paint.cpp: update areas, WM_PAINT and the paint device context of a window.
#include <krd/platform/base/LastError.h>
#include <krd/platform/ui/DeviceContext.h>
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/Paint.h>
#include <krd/platform/ui/Window.h>

#include "PaintDc.h"
#include "StationState.h"

#include <algorithm>
#include <cstring>

using namespace krd::ui;

namespace {

// The client area in its own coordinates: origin at 0,0, right and bottom its width and height.
RECT ClientBounds(const Window& window) KRD_REQUIRES(gStationLock) {
    const RECT client = ClientAreaLocked(window);
    return RECT{0, 0, client.right - client.left, client.bottom - client.top};
}

// Bounding box of both, which can cover more than the two: {0,0,10,10} and {20,20,30,30} give
// {0,0,30,30}.
RECT Union(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Disjoint rectangles give a zero-size result at the meeting corner instead of a negative size, so
// IsEmpty reports them empty.
RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

bool IsEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

} // namespace

namespace krd::ui {

// A null rectangle means the whole client area and the frame as well; the first invalidation
// counts the window in its queue's windowsToPaint, raises QS_PAINT and wakes the queue, while
// later ones only widen the one update rectangle; the erase request stays set until validation;
// children are invalidated whole, even when the clipped area here is empty.
void InvalidateLocked(Window& window, const RECT* rect, bool erase, bool children) {
    const RECT bounds = ClientBounds(window);
    const RECT area = rect != nullptr ? Intersect(*rect, bounds) : bounds;
    if (!IsEmpty(area) || rect == nullptr) {
        window.update = window.updatePending ? Union(window.update, area) : area;
        if (!window.updatePending) {
            window.updatePending = true;
            ++window.queue->windowsToPaint;
            window.queue->arrivedBits |= QS_PAINT;
            window.queue->Wake();
        }
        window.eraseNeeded = window.eraseNeeded || erase;
        if (rect == nullptr)
            window.frameNeeded = true;
    }
    if (children)
        for (HWND child : window.children)
            if (Window* childWindow = FindLocked(child))
                InvalidateLocked(*childWindow, nullptr, erase, true);
}

// The queue's count drops only when this window was pending, so windowsToPaint keeps matching the
// windows that have an update.
void ValidateLocked(Window& window) {
    if (window.updatePending)
        --window.queue->windowsToPaint;
    window.updatePending = false;
    window.eraseNeeded = false;
    window.frameNeeded = false;
    window.update = RECT{};
}

} // namespace krd::ui

BOOL InvalidateRect(HWND hWnd, const RECT* rect, BOOL erase) {
    krd::MutexLock lock(gStationLock);
    Window* window = FindLockedOrError(hWnd);
    if (window == nullptr)
        return FALSE;
    // Children share the update only when the parent does not clip them.
    InvalidateLocked(*window, rect, erase != FALSE, (window->style & WS_CLIPCHILDREN) == 0);
    return TRUE;
}

BOOL ValidateRect(HWND hWnd, const RECT* rect) {
    krd::MutexLock lock(gStationLock);
    Window* window = FindLockedOrError(hWnd);
    if (window == nullptr)
        return FALSE;
    // The update area is one rectangle: validating a part that covers it empties it.
    if (rect == nullptr ||
        (rect->left <= window->update.left && rect->top <= window->update.top &&
         rect->right >= window->update.right && rect->bottom >= window->update.bottom))
        ValidateLocked(*window);
    return TRUE;
}

BOOL GetUpdateRect(HWND hWnd, LPRECT rect, BOOL erase) {
    bool pending = false;
    {
        krd::MutexLock lock(gStationLock);
        const Window* window = FindLockedOrError(hWnd);
        if (window == nullptr)
            return FALSE;
        // A pending but empty area, as after invalidating a zero-size client, does not count as
        // needing paint.
        pending = window->updatePending && !IsEmpty(window->update);
        if (rect != nullptr)
            *rect = pending ? window->update : RECT{};
    }
    // The lock is let go of before the erase message, as its handler runs window code that may
    // take it again.
    if (pending && erase) {
        HDC dc = OpenPaintDc(hWnd, false);
        SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        ReleaseDC(hWnd, dc);
    }
    return pending ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hWnd) {
    bool pending = false;
    {
        krd::MutexLock lock(gStationLock);
        const Window* window = FindLockedOrError(hWnd);
        if (window == nullptr)
            return FALSE;
        // Hidden windows keep their update; WM_PAINT is sent at once rather than waiting for the
        // queue.
        pending = window->updatePending && IsVisibleLocked(*window);
    }
    if (pending)
        SendMessageA(hWnd, WM_PAINT, 0, 0);
    return TRUE;
}

namespace {

// Children are copied under the lock and painted with it let go of, since each UpdateWindow sends
// WM_PAINT.
void UpdateTree(HWND hwnd) KRD_EXCLUDES(gStationLock) {
    UpdateWindow(hwnd);
    std::vector<HWND> children;
    {
        krd::MutexLock lock(gStationLock);
        if (const Window* window = FindLocked(hwnd))
            children = window->children;
    }
    // Lower siblings first, so that the upper ones end on top.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        UpdateTree(*it);
}

} // namespace

BOOL RedrawWindow(HWND hWnd, const RECT* updateRect, HRGN, UINT flags) {
    {
        krd::MutexLock lock(gStationLock);
        Window* window = FindLockedOrError(hWnd);
        if (window == nullptr)
            return FALSE;
        // RDW_ALLCHILDREN forces children in, RDW_NOCHILDREN keeps them out, and otherwise
        // WS_CLIPCHILDREN decides as in InvalidateRect.
        const bool children =
            (flags & RDW_ALLCHILDREN) != 0 ||
            ((flags & RDW_NOCHILDREN) == 0 && (window->style & WS_CLIPCHILDREN) == 0);
        if ((flags & RDW_INVALIDATE) != 0)
            InvalidateLocked(*window, updateRect, (flags & RDW_ERASE) != 0, children);
        if ((flags & RDW_FRAME) != 0)
            window->frameNeeded = true;
        // Validation comes after invalidation, so a call with both flags leaves the window with no
        // update.
        if ((flags & RDW_VALIDATE) != 0)
            ValidateLocked(*window);
    }
    // Only RDW_ALLCHILDREN paints the whole tree now; otherwise just this window is painted.
    if ((flags & RDW_UPDATENOW) != 0) {
        if ((flags & RDW_ALLCHILDREN) != 0)
            UpdateTree(hWnd);
        else
            UpdateWindow(hWnd);
    }
    return TRUE;
}

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT paint) {
    if (paint == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Zeroed first, so a failed call leaves every field empty.
    std::memset(paint, 0, sizeof *paint);
    bool erase = false;
    bool frame = false;
    {
        krd::MutexLock lock(gStationLock);
        Window* window = FindLockedOrError(hWnd);
        if (window == nullptr)
            return nullptr;
        // The flags and area are read and the window validated under one lock, so invalidations
        // made while painting start a new update instead of being lost.
        erase = window->eraseNeeded;
        frame = window->frameNeeded;
        paint->rcPaint = window->updatePending ? window->update : RECT{};
        ValidateLocked(*window);
    }
    if (frame)
        SendMessageA(hWnd, WM_NCPAINT, 1, 0);
    HDC dc = OpenPaintDc(hWnd, false);
    // fErase ends true when the erase handler returned 0, meaning the background is still to be
    // erased by the painter.
    if (erase)
        paint->fErase = SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
    paint->hdc = dc;
    return dc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* paint) {
    if (paint == nullptr)
        return FALSE;
    // Only the device context from BeginPaint is given back; the update was already cleared there.
    ReleaseDC(hWnd, paint->hdc);
    return TRUE;
}
