// ImageCodecs.h: decoding and encoding of the image file formats (BMP, JPEG, GIF, TIFF, PNG).
#pragma once

#include "PixelImage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace krd::codecs {

enum class ImageFormat { Bmp, Jpeg, Gif, Tiff, Png };

using Bytes = std::vector<std::uint8_t>;

/// The format the leading bytes announce; false when none of ours.
bool SniffFormat(const std::uint8_t* data, std::size_t size, ImageFormat& format);

/// Whether the codec of the format can be had: BMP and PNG always; JPEG, GIF and TIFF when the
/// codec plugin loads (opened on the first such image), else false with the German reason.
bool CodecAvailable(ImageFormat format, std::string& error);

/// Decodes an image of any of the formats. Damaged or hostile data gives false and a German
/// error text (Windows-1252); nothing is read outside the data.
bool DecodeImage(const std::uint8_t* data, std::size_t size, PixelImage& image, std::string& error);

/// Encodes the image; formats without transparency drop the alpha channel.
bool EncodeImage(ImageFormat format, const PixelImage& image, Bytes& out, std::string& error);

// The codecs: BMP and PNG in the library, JPEG, GIF and TIFF in the codec plugin.
bool DecodeBmp(const std::uint8_t* data, std::size_t size, PixelImage& image, std::string& error);
bool DecodePng(const std::uint8_t* data, std::size_t size, PixelImage& image, std::string& error);
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, PixelImage& image, std::string& error);
bool DecodeGif(const std::uint8_t* data, std::size_t size, PixelImage& image, std::string& error);
bool DecodeTiff(const std::uint8_t* data, std::size_t size, PixelImage& image, std::string& error);

bool EncodeBmp(const PixelImage& image, Bytes& out, std::string& error);
bool EncodePng(const PixelImage& image, Bytes& out, std::string& error);
bool EncodeJpeg(const PixelImage& image, Bytes& out, std::string& error);
bool EncodeGif(const PixelImage& image, Bytes& out, std::string& error);
bool EncodeTiff(const PixelImage& image, Bytes& out, std::string& error);

} // namespace krd::codecs
