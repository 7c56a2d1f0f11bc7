// GdiPlusImage.h: images of the image layer: loading (BMP, JPEG, GIF, TIFF, PNG), the encoders,
// saving, bitmaps from and to GDI bitmaps, and drawing one image onto another.
#pragma once

#include <krd/platform/base/Guid.h>
#include <krd/platform/base/KrdApi.h>
#include <krd/platform/system/ComStream.h>
#include <krd/platform/ui/GdiPlusTypes.h>

#include <memory>

namespace krd {
struct GdiPlusImageData;
}

namespace Gdiplus {

/// One installed encoder: its class id, name and MIME type ("image/png").
struct ImageCodecInfo {
    CLSID Clsid;
    GUID FormatID;
    const WCHAR* CodecName;
    const WCHAR* DllName;
    const WCHAR* FormatDescription;
    const WCHAR* FilenameExtension;
    const WCHAR* MimeType;
    DWORD Flags;
    DWORD Version;
    DWORD SigCount;
    DWORD SigSize;
    const BYTE* SigPattern;
    const BYTE* SigMask;
};

/// Encoder parameters are accepted and not used: every encoder writes its default form.
struct EncoderParameters;

/// The number of encoders and the bytes GetImageEncoders needs for them.
KRD_API Status GetImageEncodersSize(UINT* count, UINT* size);
/// Fills the buffer (size bytes from GetImageEncodersSize) with the encoders.
KRD_API Status GetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders);

/// An image held in memory. A failed constructor leaves an object whose GetLastStatus tells why.
class KRD_API Image {
public:
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    /// Decodes the whole stream (from its current position to its end).
    static Image* FromStream(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);
    static Image* FromFile(const WCHAR* fileName, BOOL useEmbeddedColorManagement = FALSE);

    UINT GetWidth();
    UINT GetHeight();
    PixelFormat GetPixelFormat();
    Status GetLastStatus() const;
    Image* Clone();

    /// Encodes the image with the encoder of the class id into the file (Windows-form or Linux
    /// path, UTF-16) or at the stream's position.
    Status Save(const WCHAR* fileName, const CLSID* encoder,
                const EncoderParameters* parameters = nullptr);
    Status Save(IStream* stream, const CLSID* encoder,
                const EncoderParameters* parameters = nullptr);

    /// The decoder's description of the last failure (Windows-1252), empty when there is none.
    const char* GetLastErrorText() const;

protected:
    Image();
    Status SetStatus(Status status) const;
    std::unique_ptr<krd::GdiPlusImageData> m_data;
    mutable Status m_lastStatus = Ok;

    friend class Graphics;
    friend class Bitmap;
};

class KRD_API Bitmap : public Image {
public:
    Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
    Bitmap(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);
    Bitmap(const WCHAR* fileName, BOOL useEmbeddedColorManagement = FALSE);

    static Bitmap* FromStream(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);
    /// A 32-bit RGB bitmap with the pixels of the GDI bitmap (the palette is not needed for the
    /// bitmaps this layer makes).
    static Bitmap* FromHBITMAP(HBITMAP bitmap, HPALETTE palette);

    /// A new GDI bitmap with the image drawn over the background colour; the caller deletes it.
    Status GetHBITMAP(const Color& background, HBITMAP* bitmap);
    Status GetPixel(INT x, INT y, Color* color);
    Status SetPixel(INT x, INT y, const Color& color);

private:
    Bitmap();
    friend class Image;
};

/// Drawing onto an image.
class KRD_API Graphics {
public:
    explicit Graphics(Image* image);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    static Graphics* FromImage(Image* image);

    /// Draws the image scaled into the rectangle, blended by its alpha (smooth scaling).
    Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
    Status DrawImage(Image* image, INT x, INT y);
    Status Clear(const Color& color);
    Status GetLastStatus() const { return m_lastStatus; }

private:
    Image* m_target;
    Status m_lastStatus;
};

} // namespace Gdiplus
