// CGdiObject.cpp: the drawing-object wrappers.
#include <krd/platform/ui/CGdiObject.h>

#include "TemporaryWrappers.h"

#include <krd/platform/system/MulDiv.h>
#include <krd/platform/ui/CDC.h>
#include <krd/platform/ui/DeviceContext.h>
#include <krd/platform/ui/Fonts.h>
#include <krd/platform/ui/GdiObjects.h>

#include <cstring>

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)

CGdiObject::~CGdiObject() {
    // The destructor deletes any held handle, including one that was attached. Unlike CDC, there
    // is no ownership flag here.
    DeleteObject();
}

// Attach refuses a null handle, and refuses when one is already held. Each Create method therefore
// returns FALSE when its creation call fails.
BOOL CGdiObject::Attach(HGDIOBJ object) {
    if (!object || m_hObject)
        return FALSE;
    m_hObject = object;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ object = m_hObject;
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject)
        return FALSE;
    // The handle is detached first, so m_hObject is null afterwards even if ::DeleteObject fails.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int size, LPVOID buffer) const {
    // With no handle the result is 0 and the buffer is left untouched.
    return m_hObject ? ::GetObjectA(m_hObject, size, buffer) : 0;
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) {
    return krd::TemporaryWrapper<CGdiObject>(object);
}

CBitmap* CBitmap::FromHandle(HBITMAP bitmap) {
    return krd::TemporaryWrapper<CBitmap>(bitmap);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return Attach(::CreateCompatibleBitmap(dc ? dc->GetSafeHdc() : nullptr, width, height));
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                           const void* bits) {
    return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

int CBitmap::GetBitmap(BITMAP* bitmap) const {
    return GetObject(sizeof(BITMAP), bitmap);
}

CFont* CFont::FromHandle(HFONT font) {
    return krd::TemporaryWrapper<CFont>(font);
}

BOOL CFont::CreateFontIndirect(const LOGFONTA* logFont) {
    return Attach(::CreateFontIndirectA(logFont));
}

// The height in tenths of a point becomes pixels of the device (the screen when none is given).
BOOL CFont::CreatePointFont(int pointSizeTenths, LPCSTR faceName, CDC* dc) {
    HDC device = dc ? dc->GetSafeHdc() : ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(device, LOGPIXELSY);
    // A screen DC is borrowed only for reading LOGPIXELSY and is released at once.
    if (!dc)
        ::ReleaseDC(nullptr, device);
    LOGFONTA font{};
    // Tenths of a point times pixels per inch, divided by 720 (72 points per inch times 10). For
    // example, 120 at 96 dpi gives 120 × 96 / 720 = 16, stored as -16. A negative height asks for
    // the character height rather than the cell height.
    font.lfHeight = -MulDiv(pointSizeTenths, dpi, 720);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    if (faceName)
        std::strncpy(font.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&font);
}

int CFont::GetLogFont(LOGFONTA* logFont) const {
    return GetObject(sizeof(LOGFONTA), logFont);
}

CBrush::CBrush(COLORREF color) {
    // The brush is created at once. If creation fails, the object simply holds no handle.
    CreateSolidBrush(color);
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    return Attach(::CreateSolidBrush(color));
}

CPen::CPen(int style, int width, COLORREF color) {
    // The pen is created at once. If creation fails, the object simply holds no handle.
    CreatePen(style, width, color);
}

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    return Attach(::CreatePen(style, width, color));
}

CPalette* CPalette::FromHandle(HPALETTE palette) {
    return krd::TemporaryWrapper<CPalette>(palette);
}

BOOL CPalette::CreatePalette(const LOGPALETTE* palette) {
    return Attach(::CreatePalette(palette));
}

int CPalette::GetEntryCount() const {
    WORD count = 0;
    // For a palette, GetObject writes its entry count as a WORD. The result is 0 when the call
    // fails or no palette is held.
    return GetObject(sizeof count, &count) ? count : 0;
}

UINT CPalette::GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const {
    return ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), start, count, entries);
}
