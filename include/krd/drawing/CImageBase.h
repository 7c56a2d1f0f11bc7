// CImageBase.h: one image loaded from a file, memory or a bitmap, saved in five formats or
// turned into a bitmap handle.
#pragma once

#include <krd/platform/base/AfxCoordinates.h>
#include <krd/platform/base/CObject.h>
#include <krd/platform/base/CString.h>
#include <krd/platform/base/Guid.h>
#include <krd/platform/system/ComStream.h>
#include <krd/platform/ui/GdiPlusImage.h>

class KRD_API CImageBase : public CObject {
    DECLARE_DYNAMIC(CImageBase)
public:
    CImageBase();
    ~CImageBase() override;

    /// Reads the whole file (opened with reading and writing allowed to others) and decodes it;
    /// the file is closed again at once. The held image stays when anything fails.
    bool LoadFromFile(const CString& path);
    /// Decodes the bytes. When they are no image the held one stays, the result is false and
    /// error tells why.
    bool LoadFromBuffer(char* data, int size);
    bool LoadFromBuffer(char* data, int size, CString& error);
    /// Takes the pixels of a bitmap handle (the handle stays the caller's).
    bool LoadFromBitmap(HBITMAP bitmap);

    /// Saves with the encoder (GetImageFormat...); a failed save leaves no file at the path.
    bool SaveAs(const CString& path, GUID encoder);
    bool SaveTo(IStream* stream, GUID encoder);
    /// The encoded image in a new global memory block of exactly its length (the caller frees
    /// it), or null.
    HGLOBAL SaveToBuffer(GUID encoder);

    bool HasImage() const;
    /// Width and height; 0 x 0 when empty.
    CSize GetSize() const;
    /// The held image, still owned by this object.
    Gdiplus::Image* GetAsGdiplusImage();
    /// Takes ownership of the image and drops the one held before.
    void SetFromOther(Gdiplus::Image* image);

    /// A new bitmap handle of the image drawn over the background colour (white when none is
    /// given); the caller deletes it. Null with a German error text on failure.
    HBITMAP GetAsBitmap();
    HBITMAP GetAsBitmap(COLORREF background);
    HBITMAP GetAsBitmap(CString& error);
    HBITMAP GetAsBitmap(COLORREF background, CString& error);

    /// Remembers the colour that callers treat as transparent when they draw the bitmap; the
    /// image and its conversions do not use it.
    void SetTransparentColor(COLORREF color);
    COLORREF GetTransparentColor() const;

    /// Class ids of the encoders for "image/bmp", "image/jpeg", "image/png", "image/gif" and
    /// "image/tiff", looked up once per process; GUID_NULL when there is no such encoder.
    static GUID GetImageFormatBMP();
    static GUID GetImageFormatJPEG();
    static GUID GetImageFormatPNG();
    static GUID GetImageFormatGIF();
    static GUID GetImageFormatTIFF();

private:
    bool LoadFromStream(IStream* stream, CString& error);

    Gdiplus::Image* m_pImage = nullptr;
    COLORREF m_transparentColor = 0xFFFFFFFFu;
};
