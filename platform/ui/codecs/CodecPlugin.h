// CodecPlugin.h: the interface of the image codec plugin (libkrd-codecs.so): decoding and
// encoding of the formats whose libraries are heavy (JPEG, GIF, TIFF). BMP is the library's own
// code and PNG comes with the drawing libraries, so those two need no plugin.
#pragma once

#include "codecs/ImageCodecs.h"

namespace krd::codecs {

/// The name under which the library asks the plugin for this interface.
inline constexpr char kCodecInterface[] = "codecs";

/// The plugin's table of functions, with the contracts of DecodeImage and EncodeImage for the
/// formats it has (any other format gives false and an error text).
struct CodecPluginTable {
    bool (*decode)(ImageFormat format, const std::uint8_t* data, std::size_t size,
                   PixelImage& image, std::string& error);
    bool (*encode)(ImageFormat format, const PixelImage& image, Bytes& out, std::string& error);
};

} // namespace krd::codecs
