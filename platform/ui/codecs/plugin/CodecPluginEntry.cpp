// CodecPluginEntry.cpp: the entry of the image codec plugin: JPEG, GIF and TIFF for the library.
#include <krd/platform/system/detail/Plugins.h>

#include "codecs/CodecPlugin.h"

namespace krd::codecs {
namespace {

constexpr char kNotInPlugin[] = "Dieses Bildformat ist nicht im Modul f\xFCr Bildformate.";

// Sends a plugin format to its decoder; BMP or PNG arriving here gets kNotInPlugin instead of a
// codec call.
bool Decode(ImageFormat format, const std::uint8_t* data, std::size_t size, PixelImage& image,
            std::string& error) {
    switch (format) {
    case ImageFormat::Jpeg:
        return DecodeJpeg(data, size, image, error);
    case ImageFormat::Gif:
        return DecodeGif(data, size, image, error);
    case ImageFormat::Tiff:
        return DecodeTiff(data, size, image, error);
    default:
        error = kNotInPlugin;
        return false;
    }
}

// The encoding counterpart of Decode, with the same refusal of BMP and PNG.
bool Encode(ImageFormat format, const PixelImage& image, Bytes& out, std::string& error) {
    switch (format) {
    case ImageFormat::Jpeg:
        return EncodeJpeg(image, out, error);
    case ImageFormat::Gif:
        return EncodeGif(image, out, error);
    case ImageFormat::Tiff:
        return EncodeTiff(image, out, error);
    default:
        error = kNotInPlugin;
        return false;
    }
}

// A constant with static storage, so the address the entry point returns stays valid for as long
// as the module is loaded.
constexpr CodecPluginTable kTable{&Decode, &Encode};

} // namespace
} // namespace krd::codecs

KRD_PLUGIN_ENTRY const void* krd_plugin_entry(const krd::PluginHost* host,
                                              const char* interfaceName, std::uint32_t version) {
    // Returns null, handing out no table, when AcceptHost refuses the host, interface name or
    // version.
    if (!krd::plugin::AcceptHost(host, interfaceName, version, krd::codecs::kCodecInterface))
        return nullptr;
    return &krd::codecs::kTable;
}
