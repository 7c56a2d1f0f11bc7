// CDC.cpp: the device context class.
#include <krd/platform/ui/CDC.h>

#include "TemporaryWrappers.h"

#include <krd/platform/ui/DeviceContext.h>
#include <krd/platform/ui/Fonts.h>
#include <krd/platform/ui/GdiObjects.h>

#include <cstring>

IMPLEMENT_DYNAMIC(CDC, CObject)

CDC::~CDC() {
    // The destructor goes through DeleteDC, which destroys only a DC this object created. An
    // attached DC is merely let go.
    DeleteDC();
}

// Attach refuses a null handle, and refuses when a DC is already held. An attached DC is marked as
// not owned, so neither DeleteDC nor the destructor will delete it.
BOOL CDC::Attach(HDC dc) {
    if (!dc || m_hDC)
        return FALSE;
    m_hDC = dc;
    m_ownsDC = false;
    return TRUE;
}

// Detach clears the ownership along with the handle. Whoever takes a created DC from here becomes
// responsible for deleting it.
HDC CDC::Detach() {
    HDC dc = m_hDC;
    m_hDC = nullptr;
    m_ownsDC = false;
    return dc;
}

CDC* CDC::FromHandle(HDC dc) {
    return krd::TemporaryWrapper<CDC>(dc);
}

// This fails when a DC is already held. A null source gives a memory DC compatible with the
// screen. Ownership is set only when creation succeeded.
BOOL CDC::CreateCompatibleDC(CDC* dc) {
    if (m_hDC)
        return FALSE;
    m_hDC = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
    m_ownsDC = m_hDC != nullptr;
    return m_hDC != nullptr;
}

BOOL CDC::DeleteDC() {
    if (!m_hDC)
        return FALSE;
    // Ownership is read before Detach, because Detach resets m_ownsDC. For a DC that is not owned,
    // the result is TRUE without any deletion.
    const bool owns = m_ownsDC;
    HDC dc = Detach();
    return owns ? ::DeleteDC(dc) : TRUE;
}

int CDC::SaveDC() {
    return ::SaveDC(m_hDC);
}
BOOL CDC::RestoreDC(int savedLevel) {
    return ::RestoreDC(m_hDC, savedLevel);
}
int CDC::GetDeviceCaps(int index) const {
    return ::GetDeviceCaps(m_hDC, index);
}

// Each typed overload returns null for a null object without touching the DC. Otherwise it wraps
// the object that was selected before.
CGdiObject* CDC::SelectObject(CGdiObject* object) {
    if (!object)
        return nullptr;
    return CGdiObject::FromHandle(::SelectObject(m_hDC, object->m_hObject));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    if (!bitmap)
        return nullptr;
    return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap->m_hObject)));
}

CFont* CDC::SelectObject(CFont* font) {
    if (!font)
        return nullptr;
    return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font->m_hObject)));
}

CBrush* CDC::SelectObject(CBrush* brush) {
    if (!brush)
        return nullptr;
    return krd::TemporaryWrapper<CBrush>(::SelectObject(m_hDC, brush->m_hObject));
}

CPen* CDC::SelectObject(CPen* pen) {
    if (!pen)
        return nullptr;
    return krd::TemporaryWrapper<CPen>(::SelectObject(m_hDC, pen->m_hObject));
}

// The raw-handle form passes the handle straight through, with no null check.
HGDIOBJ CDC::SelectObject(HGDIOBJ object) {
    return ::SelectObject(m_hDC, object);
}

CGdiObject* CDC::SelectStockObject(int index) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground) {
    if (!palette)
        return nullptr;
    return CPalette::FromHandle(
        ::SelectPalette(m_hDC, static_cast<HPALETTE>(palette->m_hObject), forceBackground));
}

UINT CDC::RealizePalette() {
    return ::RealizePalette(m_hDC);
}
COLORREF CDC::SetTextColor(COLORREF color) {
    return ::SetTextColor(m_hDC, color);
}
COLORREF CDC::SetBkColor(COLORREF color) {
    return ::SetBkColor(m_hDC, color);
}
int CDC::SetBkMode(int mode) {
    return ::SetBkMode(m_hDC, mode);
}

void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
    if (!rect)
        return;
    // A brush is created and deleted on every call, so the caller keeps no GDI object. A null
    // rectangle draws nothing.
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(m_hDC, rect, brush);
    ::DeleteObject(brush);
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color) {
    // The width and height become exclusive right and bottom edges: x = 10 with width = 5 gives
    // left 10 and right 15.
    const RECT rect{x, y, x + width, y + height};
    FillSolidRect(&rect, color);
}

void CDC::FillRect(const RECT* rect, CBrush* brush) {
    // A null brush draws nothing.
    if (brush)
        ::FillRect(m_hDC, rect, static_cast<HBRUSH>(brush->m_hObject));
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    return ::Rectangle(m_hDC, left, top, right, bottom);
}

CPoint CDC::MoveTo(int x, int y) {
    // The previous current position is returned. It stays (0, 0) if MoveToEx fails.
    POINT previous{0, 0};
    ::MoveToEx(m_hDC, x, y, &previous);
    return CPoint(previous);
}

BOOL CDC::LineTo(int x, int y) {
    return ::LineTo(m_hDC, x, y);
}
COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
    return ::SetPixel(m_hDC, x, y, color);
}
COLORREF CDC::GetPixel(int x, int y) const {
    return ::GetPixel(m_hDC, x, y);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                 DWORD rop) {
    // A null source passes a null HDC, as raster operations that use no source expect.
    return ::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, xSource, ySource,
                    rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                     int widthSource, int heightSource, DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, xSource,
                        ySource, widthSource, heightSource, rop);
}

CSize CDC::GetTextExtent(LPCSTR text, int count) const {
    // The size starts at zero, so a failed measurement yields 0 by 0.
    SIZE size{0, 0};
    ::GetTextExtentPoint32A(m_hDC, text, count, &size);
    return CSize(size);
}

CSize CDC::GetTextExtent(const CString& text) const {
    return GetTextExtent(text.GetString(), text.GetLength());
}

BOOL CDC::GetTextMetrics(LPTEXTMETRICA metrics) const {
    return ::GetTextMetricsA(m_hDC, metrics);
}

BOOL CDC::TextOut(int x, int y, LPCSTR text, int count) {
    return ::TextOutA(m_hDC, x, y, text, count);
}

BOOL CDC::TextOut(int x, int y, const CString& text) {
    return TextOut(x, y, text.GetString(), text.GetLength());
}

int CDC::DrawText(LPCSTR text, int count, LPRECT rect, UINT format) {
    return ::DrawTextA(m_hDC, text, count, rect, format);
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
    return DrawText(text.GetString(), text.GetLength(), rect, format);
}
