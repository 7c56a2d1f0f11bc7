// ImageCodecs.cpp: recognising the image formats by their signatures and choosing the codec.
#include "codecs/ImageCodecs.h"

#include <cstring>
#include <new>

namespace krd::codecs {

bool SniffFormat(const std::uint8_t* data, std::size_t size, ImageFormat& format) {
    auto starts = [&](const char* signature, std::size_t length) {
        return size >= length && std::memcmp(data, signature, length) == 0;
    };
    if (starts("\x89PNG\r\n\x1A\n", 8))
        format = ImageFormat::Png;
    else if (starts("\xFF\xD8\xFF", 3))
        format = ImageFormat::Jpeg;
    else if (starts("GIF87a", 6) || starts("GIF89a", 6))
        format = ImageFormat::Gif;
    else if (starts("II*\0", 4) || starts("MM\0*", 4))
        format = ImageFormat::Tiff;
    else if (starts("BM", 2))
        format = ImageFormat::Bmp;
    else
        return false;
    return true;
}

bool DecodeImage(const std::uint8_t* data, std::size_t size, PixelImage& image,
                 std::string& error) {
    ImageFormat format;
    if (!data || !SniffFormat(data, size, format)) {
        error = "Unbekanntes Bildformat.";
        return false;
    }
    try {
        switch (format) {
        case ImageFormat::Bmp:
            return DecodeBmp(data, size, image, error);
        case ImageFormat::Png:
            return DecodePng(data, size, image, error);
        case ImageFormat::Jpeg:
            return DecodeJpeg(data, size, image, error);
        case ImageFormat::Gif:
            return DecodeGif(data, size, image, error);
        case ImageFormat::Tiff:
            return DecodeTiff(data, size, image, error);
        }
    } catch (const std::bad_alloc&) {
        error = "Nicht genug Speicher zum Lesen des Bildes.";
    }
    return false;
}

bool EncodeImage(ImageFormat format, const PixelImage& image, Bytes& out, std::string& error) {
    out.clear();
    if (image.width <= 0 || image.height <= 0) {
        error = "Leeres Bild.";
        return false;
    }
    try {
        switch (format) {
        case ImageFormat::Bmp:
            return EncodeBmp(image, out, error);
        case ImageFormat::Png:
            return EncodePng(image, out, error);
        case ImageFormat::Jpeg:
            return EncodeJpeg(image, out, error);
        case ImageFormat::Gif:
            return EncodeGif(image, out, error);
        case ImageFormat::Tiff:
            return EncodeTiff(image, out, error);
        }
    } catch (const std::bad_alloc&) {
        error = "Nicht genug Speicher zum Schreiben des Bildes.";
    }
    return false;
}

} // namespace krd::codecs
