// GdiPlusConversions.h: conversions between the framework's rectangles, points, sizes and
// colours and those of the image layer, and the aspect-correct fitting of an image.
#pragma once

#include <krd/platform/base/AfxCoordinates.h>
#include <krd/platform/base/KrdApi.h>
#include <krd/platform/ui/GdiPlusTypes.h>

/// Opaque colour (alpha 255) with the same red, green and blue.
KRD_API Gdiplus::Color COLORREFToGdiColor(const COLORREF& color);
/// Red, green and blue; the alpha is dropped.
KRD_API COLORREF GdiColorToCOLORREF(const Gdiplus::Color& color);
KRD_API Gdiplus::Rect MFCRectToGdiRect(const CRect& rect);
KRD_API Gdiplus::Rect MFCRectToGdiRect(const RECT& rect);
KRD_API Gdiplus::RectF MFCRectToGdiRectF(const CRect& rect);
KRD_API Gdiplus::RectF MFCRectToGdiRectF(const RECT& rect);
KRD_API Gdiplus::PointF MFCPointToGdiPointF(const POINT& point);
KRD_API Gdiplus::SizeF MFCSizeToGdiSizeF(const SIZE& size);
KRD_API CRect GdiRectToMFCRect(const Gdiplus::Rect& rect);

/// The largest rectangle with the image's width-to-height ratio that fits into the target, at
/// the target's top-left corner; the target itself when the image has no width or height.
KRD_API Gdiplus::RectF GetKorrektRect(float width, float height, Gdiplus::RectF target);
