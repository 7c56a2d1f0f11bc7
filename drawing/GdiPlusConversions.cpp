// GdiPlusConversions.cpp: value conversions to and from the image layer's types.
#include <krd/drawing/GdiPlusConversions.h>

#include <cmath>

Gdiplus::Color COLORREFToGdiColor(const COLORREF& color) {
    // Alpha is always 255, so the colour is opaque, and the high byte of the COLORREF is dropped.
    return Gdiplus::Color(255, GetRValue(color), GetGValue(color), GetBValue(color));
}

COLORREF GdiColorToCOLORREF(const Gdiplus::Color& color) {
    // Alpha is dropped.
    return RGB(color.GetR(), color.GetG(), color.GetB());
}

Gdiplus::Rect MFCRectToGdiRect(const CRect& rect) {
    // The result holds width and height: CRect(10, 20, 110, 70) becomes Rect(10, 20, 100, 50).
    return Gdiplus::Rect(rect.left, rect.top, rect.Width(), rect.Height());
}

Gdiplus::Rect MFCRectToGdiRect(const RECT& rect) {
    return MFCRectToGdiRect(CRect(rect));
}

Gdiplus::RectF MFCRectToGdiRectF(const CRect& rect) {
    return Gdiplus::RectF(
        static_cast<Gdiplus::REAL>(rect.left), static_cast<Gdiplus::REAL>(rect.top),
        static_cast<Gdiplus::REAL>(rect.Width()), static_cast<Gdiplus::REAL>(rect.Height()));
}

Gdiplus::RectF MFCRectToGdiRectF(const RECT& rect) {
    return MFCRectToGdiRectF(CRect(rect));
}

Gdiplus::PointF MFCPointToGdiPointF(const POINT& point) {
    return Gdiplus::PointF(static_cast<Gdiplus::REAL>(point.x),
                           static_cast<Gdiplus::REAL>(point.y));
}

Gdiplus::SizeF MFCSizeToGdiSizeF(const SIZE& size) {
    return Gdiplus::SizeF(static_cast<Gdiplus::REAL>(size.cx), static_cast<Gdiplus::REAL>(size.cy));
}

CRect GdiRectToMFCRect(const Gdiplus::Rect& rect) {
    // GetRight and GetBottom return X + Width and Y + Height, which reverses MFCRectToGdiRect.
    return CRect(rect.GetLeft(), rect.GetTop(), rect.GetRight(), rect.GetBottom());
}

// Fits a width:height aspect into target at its top-left corner, first at target's height and then
// shrunk to target's width when wider. For example, 4:3 into 100 x 100 is first 133.3 wide, so the
// factor is 0.75 and the result is 100 x 75.
Gdiplus::RectF GetKorrektRect(float width, float height, Gdiplus::RectF target) {
    constexpr float epsilon = 0.00001f;
    // A near-zero width or height gives no usable ratio, so target is returned unchanged.
    if (std::fabs(width) <= epsilon || std::fabs(height) <= epsilon)
        return target;
    const float ratio = width / height;
    Gdiplus::RectF result(target.X, target.Y, target.Height * ratio, target.Height);
    if (std::fabs(target.Height) > epsilon && std::fabs(target.Height * ratio) > epsilon &&
        target.Height * ratio > target.Width) {
        const float factor = target.Width / (target.Height * ratio);
        result.Width *= factor;
        result.Height *= factor;
    }
    return result;
}
