// ImageCodecs.cpp: recognising the image formats by their signatures and choosing the codec:
// the library's own for BMP and PNG, the codec plugin's for the others.
#include "codecs/ImageCodecs.h"

#include "codecs/CodecPlugin.h"

#include <krd/platform/system/detail/Plugins.h>

#include <cstring>
#include <new>

namespace krd::codecs {
namespace {

// True for JPEG, GIF and TIFF, whose codecs come from the plugin; BMP and PNG are decoded and
// encoded inside the library.
bool InPlugin(ImageFormat format) {
    return format != ImageFormat::Bmp && format != ImageFormat::Png;
}

/// The codec plugin, opened with the first image that needs it; null with the reason in error
/// when it cannot be had.
const CodecPluginTable* CodecPlugin(std::string& error) {
    // A function-local static, so the module is constructed on the first call only, and only a
    // plugin format leads to that call.
    static PluginModule plugin("libkrd-codecs.so", kCodecInterface, "Bildformate");
    const auto* table = plugin.Get<CodecPluginTable>();
    // error is written only on failure, so a caller's text stays untouched when the table is
    // there.
    if (table == nullptr)
        error = plugin.Failure().GetString();
    return table;
}

} // namespace

bool CodecAvailable(ImageFormat format, std::string& error) {
    // The || short-circuits, so asking about BMP or PNG never opens the plugin.
    return !InPlugin(format) || CodecPlugin(error) != nullptr;
}

bool SniffFormat(const std::uint8_t* data, std::size_t size, ImageFormat& format) {
    // The size test comes first so memcmp never reads past the buffer; a buffer of 3 bytes can
    // still be BMP or JPEG, never PNG.
    auto starts = [&](const char* signature, std::size_t length) {
        return size >= length && std::memcmp(data, signature, length) == 0;
    };
    // The signatures are tried in this order. The TIFF literals hold an embedded zero byte, which
    // is still compared because the length is passed rather than taken from the string.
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
    // A null pointer is reported the same way as an unrecognised signature.
    if (!data || !SniffFormat(data, size, format)) {
        error = "Unbekanntes Bildformat.";
        return false;
    }
    // An allocation failure in any codec, one in the plugin included, becomes the German
    // out-of-memory text instead of leaving the call as an exception.
    try {
        if (format == ImageFormat::Bmp)
            return DecodeBmp(data, size, image, error);
        if (format == ImageFormat::Png)
            return DecodePng(data, size, image, error);
        const CodecPluginTable* plugin = CodecPlugin(error);
        return plugin != nullptr && plugin->decode(format, data, size, image, error);
    } catch (const std::bad_alloc&) {
        error = "Nicht genug Speicher zum Lesen des Bildes.";
    }
    return false;
}

bool EncodeImage(ImageFormat format, const PixelImage& image, Bytes& out, std::string& error) {
    // Cleared first because the PNG and GIF writers append to out rather than replacing it.
    out.clear();
    if (image.width <= 0 || image.height <= 0) {
        error = "Leeres Bild.";
        return false;
    }
    try {
        if (format == ImageFormat::Bmp)
            return EncodeBmp(image, out, error);
        if (format == ImageFormat::Png)
            return EncodePng(image, out, error);
        const CodecPluginTable* plugin = CodecPlugin(error);
        return plugin != nullptr && plugin->encode(format, image, out, error);
    } catch (const std::bad_alloc&) {
        error = "Nicht genug Speicher zum Schreiben des Bildes.";
    }
    return false;
}

} // namespace krd::codecs
