// GdiPlusImage.cpp: images and bitmaps of the image layer over the codecs and Cairo.
#include <krd/platform/ui/GdiPlusImage.h>

#include "GdiObjectTable.h"
#include "GdiPlusImageData.h"
#include "PixelSurface.h"

#include <new>

namespace krd {

// Alpha takes precedence over everything else. Indexed images are sorted by bit depth, with 8-bit
// for any other depth. Other images give 16 → RGB555 and 32 → RGB, and any other depth, such as 24
// or 48, reports 24bppRGB.
Gdiplus::PixelFormat FormatOf(const PixelImage& image) {
    using namespace Gdiplus;
    if (image.hasAlpha)
        return PixelFormat32bppARGB;
    if (image.indexed) {
        if (image.bitsPerPixel == 1)
            return PixelFormat1bppIndexed;
        if (image.bitsPerPixel == 4)
            return PixelFormat4bppIndexed;
        return PixelFormat8bppIndexed;
    }
    if (image.bitsPerPixel == 16)
        return PixelFormat16bppRGB555;
    if (image.bitsPerPixel == 32)
        return PixelFormat32bppRGB;
    return PixelFormat24bppRGB;
}

namespace {

// Reads what the stream holds from its position to its end.
bool ReadStream(IStream* stream, codecs::Bytes& bytes) {
    if (!stream)
        return false;
    // The stream is read in 64 KiB blocks, and each block is appended to bytes until the end.
    BYTE block[65536];
    for (;;) {
        ULONG read = 0;
        const HRESULT result = stream->Read(block, sizeof block, &read);
        if (FAILED(result))
            return false;
        bytes.insert(bytes.end(), block, block + read);
        // A zero-byte read or S_FALSE ends the loop, after that read's bytes are appended. A
        // failed HRESULT returns false and leaves whatever was already appended.
        if (read == 0 || result == S_FALSE)
            return true;
    }
}

// Sniffs the format from the content, checks that its codec can be loaded, then decodes. The codec
// calls fill errorText.
Gdiplus::Status Decode(const codecs::Bytes& bytes, GdiPlusImageData& data) {
    codecs::ImageFormat format;
    if (!codecs::SniffFormat(bytes.data(), bytes.size(), format)) {
        data.errorText = "Unbekanntes Bildformat.";
        return Gdiplus::UnknownImageFormat;
    }
    // A format whose codec cannot be loaded has no decoder here, as on a system without it.
    if (!codecs::CodecAvailable(format, data.errorText))
        return Gdiplus::UnknownImageFormat;
    if (!codecs::DecodeImage(bytes.data(), bytes.size(), data.pixels, data.errorText)) {
        // The pixels are reset after a failed decode, so HasPixels reports the image as empty.
        data.pixels = PixelImage{};
        return Gdiplus::InvalidParameter;
    }
    // The format is set only after a successful decode.
    data.format = FormatOf(data.pixels);
    return Gdiplus::Ok;
}

bool HasPixels(const GdiPlusImageData& data) {
    // A positive width is the test this file uses for an image that holds pixels.
    return data.pixels.width > 0;
}

} // namespace

} // namespace krd

namespace Gdiplus {

Image::Image() : m_data(std::make_unique<krd::GdiPlusImageData>()) {}

Image::~Image() = default;

Status Image::SetStatus(Status status) const {
    // Only failures are recorded, so a later successful call does not hide an earlier error before
    // GetLastStatus reads it.
    if (status != Ok)
        m_lastStatus = status;
    return status;
}

Image* Image::FromStream(IStream* stream, BOOL useEmbeddedColorManagement) {
    // Every image made from a stream or a file is a Bitmap.
    return Bitmap::FromStream(stream, useEmbeddedColorManagement);
}

Image* Image::FromFile(const WCHAR* fileName, BOOL useEmbeddedColorManagement) {
    // A read or decode failure does not give null; it is kept in the bitmap's last status and
    // error text.
    auto* bitmap = new (std::nothrow) Bitmap(fileName, useEmbeddedColorManagement);
    return bitmap;
}

UINT Image::GetWidth() {
    return static_cast<UINT>(m_data->pixels.width);
}
UINT Image::GetHeight() {
    return static_cast<UINT>(m_data->pixels.height);
}
PixelFormat Image::GetPixelFormat() {
    return m_data->format;
}
Status Image::GetLastStatus() const {
    const Status status = m_lastStatus;
    // Reading the status resets it to Ok, so an immediate second call returns Ok.
    m_lastStatus = Ok;
    return status;
}
const char* Image::GetLastErrorText() const {
    return m_data->errorText.c_str();
}

Image* Image::Clone() {
    // The copy is a Bitmap whose data (pixels, format and error text) is assigned from this one. A
    // bad_alloc during the copy deletes it and returns null.
    auto* copy = new (std::nothrow) Bitmap();
    if (!copy)
        return nullptr;
    try {
        *copy->m_data = *m_data;
    } catch (const std::bad_alloc&) {
        delete copy;
        return nullptr;
    }
    return copy;
}

Status Image::Save(const WCHAR* fileName, const CLSID* encoder, const EncoderParameters*) {
    krd::codecs::ImageFormat format;
    // The encoder must be one of the class ids from the encoder table, and the encoder parameters
    // are ignored. Saving an image without pixels is WrongState.
    if (!fileName || !encoder || !krd::EncoderFormat(*encoder, format))
        return SetStatus(InvalidParameter);
    if (!krd::HasPixels(*m_data))
        return SetStatus(WrongState);
    krd::codecs::Bytes bytes;
    if (!krd::codecs::EncodeImage(format, m_data->pixels, bytes, m_data->errorText))
        return SetStatus(GenericError);
    // The write result also goes through SetStatus, so a failed write is recorded.
    return SetStatus(krd::WriteImageFile(fileName, bytes, m_data->errorText));
}

Status Image::Save(IStream* stream, const CLSID* encoder, const EncoderParameters*) {
    krd::codecs::ImageFormat format;
    if (!stream || !encoder || !krd::EncoderFormat(*encoder, format))
        return SetStatus(InvalidParameter);
    if (!krd::HasPixels(*m_data))
        return SetStatus(WrongState);
    krd::codecs::Bytes bytes;
    if (!krd::codecs::EncodeImage(format, m_data->pixels, bytes, m_data->errorText))
        return SetStatus(GenericError);
    // Write takes a ULONG byte count, so an encoding above 0xFFFFFFFF bytes cannot be passed in
    // one call.
    if (bytes.size() > 0xFFFFFFFFu)
        return SetStatus(ValueOverflow);
    ULONG written = 0;
    // A short write counts as a failure, the same as a failed HRESULT.
    if (FAILED(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written)) ||
        written != bytes.size())
        return SetStatus(Win32Error);
    return Ok;
}

Bitmap::Bitmap() = default;

Bitmap::Bitmap(INT width, INT height, PixelFormat format) {
    // A new 32-bit bitmap starts with all bytes 0: nothing drawn yet, so that its bitmap handle
    // shows the background colour there. Other formats start black.
    const bool alpha = IsAlphaPixelFormat(format);
    // Any 32-bit format is filled with 0, and every other format with opaque black 0xFF000000.
    const bool empty = GetPixelFormatSize(format) == 32;
    if (!krd::AllocatePixels(m_data->pixels, width, height, m_data->errorText,
                             empty ? 0u : 0xFF000000u)) {
        // A failed allocation is blamed on the size when either side is zero or negative, and
        // otherwise on memory.
        SetStatus(width <= 0 || height <= 0 ? InvalidParameter : OutOfMemory);
        return;
    }
    // hasAlpha and bitsPerPixel come from the requested format, and FormatOf then derives the
    // reported format from them. For example, PixelFormat32bppARGB reports ARGB, and a 24-bit
    // format reports 24bppRGB.
    m_data->pixels.hasAlpha = alpha;
    m_data->pixels.bitsPerPixel = static_cast<int>(GetPixelFormatSize(format));
    m_data->format = krd::FormatOf(m_data->pixels);
}

Bitmap::Bitmap(IStream* stream, BOOL) {
    krd::codecs::Bytes bytes;
    try {
        // A null stream or a failed read is reported as InvalidParameter before any decoding.
        if (!krd::ReadStream(stream, bytes)) {
            SetStatus(InvalidParameter);
            return;
        }
        SetStatus(krd::Decode(bytes, *m_data));
    } catch (const std::bad_alloc&) {
        SetStatus(OutOfMemory);
    }
}

Bitmap::Bitmap(const WCHAR* fileName, BOOL) {
    krd::codecs::Bytes bytes;
    try {
        const Status read = krd::ReadImageFile(fileName, bytes, m_data->errorText);
        // A failed file read is recorded as is, and only a successful read goes on to decoding.
        SetStatus(read == Ok ? krd::Decode(bytes, *m_data) : read);
    } catch (const std::bad_alloc&) {
        SetStatus(OutOfMemory);
    }
}

Bitmap* Bitmap::FromStream(IStream* stream, BOOL useEmbeddedColorManagement) {
    return new (std::nothrow) Bitmap(stream, useEmbeddedColorManagement);
}

Bitmap* Bitmap::FromHBITMAP(HBITMAP handle, HPALETTE) {
    auto* bitmap = new (std::nothrow) Bitmap();
    if (!bitmap)
        return nullptr;
    // An unknown handle still gives a Bitmap, carrying InvalidParameter; only a failed allocation
    // returns null.
    std::shared_ptr<krd::gdi::BitmapObject> source = krd::gdi::FindBitmap(handle);
    if (!source) {
        bitmap->SetStatus(InvalidParameter);
        return bitmap;
    }
    if (!krd::PixelsFromSurface(source->surface, bitmap->m_data->pixels,
                                bitmap->m_data->errorText)) {
        bitmap->SetStatus(OutOfMemory);
        return bitmap;
    }
    // The pixels taken from the GDI surface are treated as opaque 32-bit RGB whatever their fourth
    // bytes hold.
    bitmap->m_data->pixels.hasAlpha = false;
    bitmap->m_data->pixels.bitsPerPixel = 32;
    bitmap->m_data->format = PixelFormat32bppRGB;
    return bitmap;
}

Status Bitmap::GetHBITMAP(const Color& background, HBITMAP* result) {
    if (!result)
        return SetStatus(InvalidParameter);
    *result = nullptr;
    if (!krd::HasPixels(*m_data))
        return SetStatus(WrongState);
    std::shared_ptr<krd::gdi::BitmapObject> target =
        krd::gdi::MakeBitmap(m_data->pixels.width, m_data->pixels.height, 32);
    cairo_surface_t* source = krd::SurfaceFromPixels(m_data->pixels, true);
    // When only one of the two exists, the target's shared_ptr releases it on return, and the
    // source is destroyed here; destroying null does nothing.
    if (!target || !source) {
        cairo_surface_destroy(source);
        return SetStatus(OutOfMemory);
    }
    cairo_t* cr = cairo_create(target->surface);
    // The background is painted first and the image over it, so transparent pixels show the
    // background colour; the background's alpha is not used.
    cairo_set_source_rgb(cr, background.GetR() / 255.0, background.GetG() / 255.0,
                         background.GetB() / 255.0);
    cairo_paint(cr);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(source);
    // The surface is flushed before it is registered, so the painted pixels are in place for the
    // handle.
    cairo_surface_flush(target->surface);
    *result = static_cast<HBITMAP>(krd::gdi::Insert(std::move(target)));
    return Ok;
}

Status Bitmap::GetPixel(INT x, INT y, Color* color) {
    const krd::PixelImage& pixels = m_data->pixels;
    if (!color || x < 0 || y < 0 || x >= pixels.width || y >= pixels.height)
        return SetStatus(InvalidParameter);
    // The pixel is read through its row; each entry is one ARGB value.
    const ARGB value = pixels.Row(y)[x];
    // Pixels of an image without alpha always report alpha 0xFF, whatever byte is stored.
    color->SetValue(pixels.hasAlpha ? value : (value | 0xFF000000u));
    return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color) {
    krd::PixelImage& pixels = m_data->pixels;
    // On an image without pixels the width is 0, so any coordinate fails this test.
    if (x < 0 || y < 0 || x >= pixels.width || y >= pixels.height)
        return SetStatus(InvalidParameter);
    // The alpha byte is forced to 0xFF on an image without alpha, the same rule as Clear.
    pixels.Row(y)[x] = pixels.hasAlpha ? color.GetValue() : (color.GetValue() | 0xFF000000u);
    return Ok;
}

} // namespace Gdiplus
