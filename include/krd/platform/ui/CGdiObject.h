// CGdiObject.h: the framework's wrappers of drawing objects: CGdiObject, CBitmap, CFont, CBrush,
// CPen and CPalette.
#pragma once

#include <krd/platform/base/CObject.h>
#include <krd/platform/ui/GdiTypes.h>

/// Owns one drawing object handle and deletes it with the wrapper.
class KRD_API CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)
public:
    CGdiObject() = default;
    ~CGdiObject() override;

    HGDIOBJ m_hObject = nullptr;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    BOOL Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    /// Deletes the object and leaves the wrapper empty.
    BOOL DeleteObject();
    int GetObject(int size, LPVOID buffer) const;

    /// A wrapper of the handle that does not own it; it lives until the thread ends.
    static CGdiObject* FromHandle(HGDIOBJ object);
};

class KRD_API CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    static CBitmap* FromHandle(HBITMAP bitmap);
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); } // NOLINT
    BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    int GetBitmap(BITMAP* bitmap) const;
    /// The bitmap resource from the module of the framework's resource chain that has it.
    BOOL LoadBitmap(LPCSTR resourceName);
    BOOL LoadBitmap(UINT resourceId);
};

class KRD_API CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
public:
    static CFont* FromHandle(HFONT font);
    operator HFONT() const { return static_cast<HFONT>(m_hObject); } // NOLINT
    BOOL CreateFontIndirect(const LOGFONTA* logFont);
    BOOL CreatePointFont(int pointSizeTenths, LPCSTR faceName, class CDC* dc = nullptr);
    int GetLogFont(LOGFONTA* logFont) const;
};

class KRD_API CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() = default;
    explicit CBrush(COLORREF color);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); } // NOLINT
    BOOL CreateSolidBrush(COLORREF color);
};

class KRD_API CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color);
    operator HPEN() const { return static_cast<HPEN>(m_hObject); } // NOLINT
    BOOL CreatePen(int style, int width, COLORREF color);
};

class KRD_API CPalette : public CGdiObject {
    DECLARE_DYNAMIC(CPalette)
public:
    static CPalette* FromHandle(HPALETTE palette);
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); } // NOLINT
    BOOL CreatePalette(const LOGPALETTE* palette);
    int GetEntryCount() const;
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const;
};
