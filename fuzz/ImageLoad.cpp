// ImageLoad.cpp: fuzzes decoding images from memory (BMP, PNG, JPEG, GIF, TIFF) and turning them
// into bitmap handles. A decoded image must also go round through every encoder: what an encoder
// writes decodes again to the same size, and to the same pixels as far as the format keeps them
// (PNG exactly, BMP its colours, TIFF within the rounding of its premultiplied alpha, GIF exactly
// up to 255 colours and within the colour cube beyond; JPEG only its size).
#include <krd/drawing.h>
#include <krd/platform/system.h>
#include <krd/platform/ui.h>

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

/// Images beyond this many pixels are decoded and drawn, but not sent round the encoders.
constexpr std::uint64_t kMaxRoundTripPixels = 1u << 16;
/// Images beyond this many pixels are only decoded: a few bytes of run-length data can make a
/// picture of a hundred million pixels, which is no fault, but takes seconds to draw.
constexpr std::uint64_t kMaxDrawnPixels = 1u << 22;

using Pixels = std::vector<Gdiplus::ARGB>;

struct Decoded {
    int width = 0;
    int height = 0;
    bool alpha = false;
    Pixels pixels;
    int gifTolerance = 0; ///< 0 up to 255 opaque colours (GIF's own palette), else the cube's
};

Decoded PixelsOf(CImageBase& image) {
    auto* bitmap = dynamic_cast<Gdiplus::Bitmap*>(image.GetAsGdiplusImage());
    krd::fuzz::Check(bitmap != nullptr, "a decoded image is no bitmap");
    Decoded decoded;
    decoded.width = static_cast<int>(bitmap->GetWidth());
    decoded.height = static_cast<int>(bitmap->GetHeight());
    decoded.alpha = (bitmap->GetPixelFormat() & Gdiplus::PixelFormatAlpha) != 0;
    decoded.pixels.reserve(static_cast<size_t>(decoded.width) * decoded.height);
    for (int y = 0; y < decoded.height; ++y) {
        for (int x = 0; x < decoded.width; ++x) {
            Gdiplus::Color color;
            krd::fuzz::Check(bitmap->GetPixel(x, y, &color) == Gdiplus::Ok,
                             "a pixel inside the image cannot be read");
            decoded.pixels.push_back(color.GetValue());
        }
    }
    return decoded;
}

int Channel(Gdiplus::ARGB value, int shift) {
    return static_cast<int>((value >> shift) & 0xFF);
}

bool ColoursWithin(Gdiplus::ARGB a, Gdiplus::ARGB b, int tolerance) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance)
            return false;
    }
    return true;
}

/// Whether the pixel q read back from the format stands for the original pixel p.
using Keeps = bool (*)(const Decoded& original, Gdiplus::ARGB p, Gdiplus::ARGB q);

bool PngKeeps(const Decoded&, Gdiplus::ARGB p, Gdiplus::ARGB q) {
    return p == q;
}

// BMP keeps the colours; alpha is written but read back as opaque, as 32-bit bitmaps are.
bool BmpKeeps(const Decoded&, Gdiplus::ARGB p, Gdiplus::ARGB q) {
    return (p & 0xFFFFFF) == (q & 0xFFFFFF);
}

// TIFF hands out premultiplied colours, which lose precision as alpha gets small, and all
// colour where alpha is 0.
bool TiffKeeps(const Decoded&, Gdiplus::ARGB p, Gdiplus::ARGB q) {
    const int alpha = Channel(p, 24);
    if (alpha != Channel(q, 24))
        return false;
    return alpha == 0 || ColoursWithin(p, q, 128 / alpha + 1);
}

// GIF has one transparent index (for alpha below 128) and a palette of the image's colours, or
// a 6 x 7 x 6 colour cube when there are more than 255 of them.
bool GifKeeps(const Decoded& original, Gdiplus::ARGB p, Gdiplus::ARGB q) {
    if (original.alpha && Channel(p, 24) < 128)
        return q == 0;
    return Channel(q, 24) == 255 && ColoursWithin(p, q, original.gifTolerance);
}

int GifTolerance(const Decoded& image) {
    std::set<Gdiplus::ARGB> colours;
    for (Gdiplus::ARGB pixel : image.pixels) {
        if (!image.alpha || Channel(pixel, 24) >= 128)
            colours.insert(pixel & 0xFFFFFF);
    }
    return colours.size() <= 255 ? 0 : 26;
}

bool JpegKeeps(const Decoded&, Gdiplus::ARGB, Gdiplus::ARGB) {
    return true;
}

struct Format {
    const char* name;
    GUID (*encoder)();
    Keeps keeps;
};

const Format kFormats[] = {
    {"PNG", &CImageBase::GetImageFormatPNG, PngKeeps},
    {"BMP", &CImageBase::GetImageFormatBMP, BmpKeeps},
    {"TIFF", &CImageBase::GetImageFormatTIFF, TiffKeeps},
    {"GIF", &CImageBase::GetImageFormatGIF, GifKeeps},
    {"JPEG", &CImageBase::GetImageFormatJPEG, JpegKeeps},
};

void CheckRoundTrip(CImageBase& image, const Decoded& original, const Format& format) {
    const std::string name = format.name;
    HGLOBAL encoded = image.SaveToBuffer(format.encoder());
    krd::fuzz::Check(encoded != nullptr, name + ": a decoded image cannot be encoded");
    const auto* start = static_cast<const char*>(GlobalLock(encoded));
    std::vector<char> bytes(start, start + GlobalSize(encoded));
    GlobalUnlock(encoded);
    GlobalFree(encoded);
    CImageBase again;
    CString error;
    krd::fuzz::Check(again.LoadFromBuffer(bytes.data(), static_cast<int>(bytes.size()), error),
                     name + ": what the encoder wrote does not decode: " + error.GetString());
    const Decoded back = PixelsOf(again);
    krd::fuzz::Check(back.width == original.width && back.height == original.height,
                     name + ": the size changed");
    for (size_t i = 0; i < original.pixels.size(); ++i)
        krd::fuzz::Check(format.keeps(original, original.pixels[i], back.pixels[i]),
                         name + ": pixel " + std::to_string(i) + " changed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char> bytes(data, data + size);
    CImageBase image;
    CString error;
    if (!image.LoadFromBuffer(bytes.data(), static_cast<int>(bytes.size()), error))
        return 0;
    const CSize extent = image.GetSize();
    const auto pixels =
        static_cast<std::uint64_t>(extent.cx) * static_cast<std::uint64_t>(extent.cy);
    if (pixels > kMaxDrawnPixels)
        return 0;
    if (HBITMAP bitmap = image.GetAsBitmap(RGB(255, 0, 0), error))
        DeleteObject(bitmap);
    if (pixels > kMaxRoundTripPixels)
        return 0;
    Decoded original = PixelsOf(image);
    original.gifTolerance = GifTolerance(original);
    for (const Format& format : kFormats)
        CheckRoundTrip(image, original, format);
    return 0;
}
