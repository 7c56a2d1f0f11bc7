// GdiPlusImageData.h: what an image of the image layer holds, and access to its file bytes.
#pragma once

#include "PixelImage.h"
#include "codecs/ImageCodecs.h"

#include <krd/platform/ui/GdiPlusImage.h>

#include <string>

namespace krd {

struct GdiPlusImageData {
    PixelImage pixels;
    Gdiplus::PixelFormat format = Gdiplus::PixelFormatUndefined;
    std::string errorText; // Windows-1252
};

/// The pixel format that describes a decoded image.
Gdiplus::PixelFormat FormatOf(const PixelImage& image);

/// The codec format of an encoder class id; false for an unknown one.
bool EncoderFormat(const CLSID& encoder, codecs::ImageFormat& format);

/// Reads or replaces a whole file named in UTF-16 (Windows-form or Linux path).
Gdiplus::Status ReadImageFile(const WCHAR* fileName, codecs::Bytes& bytes, std::string& error);
Gdiplus::Status WriteImageFile(const WCHAR* fileName, const codecs::Bytes& bytes,
                               std::string& error);

} // namespace krd
