// AfxCoordinates.h: CPoint, CSize and CRect, the framework's classes over POINT, SIZE and RECT.
#pragma once

#include <krd/platform/base/WinTypes.h>

#include <algorithm>

// Deriving from SIZE lets a CSize go wherever a SIZE is taken, and the implicit constructor from
// SIZE lets + and - accept either type.
class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int x, int y) : SIZE{x, y} {}
    CSize(SIZE size) : SIZE(size) {} // NOLINT: implicit like the framework
    // One comparison for both orders, so that C++20's reversed candidates are never ambiguous.
    friend bool operator==(const SIZE& a, const SIZE& b) { return a.cx == b.cx && a.cy == b.cy; }
    CSize operator+(SIZE o) const { return CSize(cx + o.cx, cy + o.cy); }
    CSize operator-(SIZE o) const { return CSize(cx - o.cx, cy - o.cy); }
};

class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x, int y) : POINT{x, y} {}
    CPoint(POINT point) : POINT(point) {} // NOLINT: implicit like the framework
    void Offset(int dx, int dy) {
        x += dx;
        y += dy;
    }
    void Offset(SIZE size) { Offset(size.cx, size.cy); }
    friend bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
    CPoint operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
    // The difference of two points is a distance, not a point: (5,7) minus (2,3) gives the size
    // (3,4).
    CSize operator-(POINT o) const { return CSize(x - o.x, y - o.y); }
    CPoint& operator+=(SIZE s) {
        Offset(s);
        return *this;
    }
};

class CRect : public RECT {
public:
    constexpr CRect() : RECT{0, 0, 0, 0} {}
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& rect) : RECT(rect) {} // NOLINT: implicit like the framework
    // The pointer is dereferenced at once, so it must not be null.
    CRect(const RECT* rect) : RECT(*rect) {}          // NOLINT
    // The size is added to the corner, so right and bottom lie just past the area: corner (10,20)
    // and size (30,40) give (10,20,40,60).
    CRect(POINT topLeft, SIZE size)
        : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
    CRect(POINT topLeft, POINT bottomRight)
        : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Integer division truncates toward zero: (0,0,5,5) has the centre (2,2).
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    operator LPRECT() { return this; }        // NOLINT
    operator LPCRECT() const { return this; } // NOLINT

    // A zero or negative width or height counts as empty, so a rect with swapped edges is empty
    // until NormalizeRect.
    BOOL IsRectEmpty() const { return left >= right || top >= bottom; }
    BOOL IsRectNull() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    // Left and top are inside, right and bottom are not: in (0,0,10,10) the point (10,5) is
    // outside.
    BOOL PtInRect(POINT p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    void SetRect(int l, int t, int r, int b) { *this = CRect(l, t, r, b); }
    void SetRectEmpty() { *this = CRect(); }
    void OffsetRect(int dx, int dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    // Each side moves outward, so the width grows by twice dx; negative values shrink it, which is
    // how DeflateRect works.
    void InflateRect(int dx, int dy) {
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
    }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void NormalizeRect() {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }
    // The result is built before *this is assigned, so a or b may point to this rect. (0,0,10,10)
    // and (5,5,20,20) give (5,5,10,10); disjoint rects leave all zeros and FALSE.
    BOOL IntersectRect(LPCRECT a, LPCRECT b) {
        *this = CRect(std::max(a->left, b->left), std::max(a->top, b->top),
                      std::min(a->right, b->right), std::min(a->bottom, b->bottom));
        if (IsRectEmpty()) {
            SetRectEmpty();
            return FALSE;
        }
        return TRUE;
    }
    // An empty input is ignored, so the result is the other rect unchanged. It is FALSE only when
    // both are empty.
    BOOL UnionRect(LPCRECT a, LPCRECT b) {
        const CRect ra(a), rb(b);
        if (ra.IsRectEmpty())
            *this = rb;
        else if (rb.IsRectEmpty())
            *this = ra;
        else
            *this = CRect(std::min(a->left, b->left), std::min(a->top, b->top),
                          std::max(a->right, b->right), std::max(a->bottom, b->bottom));
        return !IsRectEmpty();
    }
    // All four edges must match, so two empty rects at different places are unequal.
    friend bool operator==(const RECT& a, const RECT& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};
