// GdiPlusEncoders.cpp: the installed image encoders with their class ids and MIME types.
#include <krd/platform/ui/GdiPlusImage.h>

#include "GdiPlusImageData.h"

#include <cstring>

namespace {

// Class ids and format ids of the encoders, the values programs of the platform know them by.
constexpr GUID EncoderId(BYTE last) {
    return GUID{
        0x557CF400u | last, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
}
constexpr GUID FormatId(DWORD first) {
    return GUID{first, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
}

struct EncoderEntry {
    GUID clsid;
    GUID format;
    const WCHAR* name;
    const WCHAR* description;
    const WCHAR* extensions;
    const WCHAR* mime;
    krd::codecs::ImageFormat codec;
};

const EncoderEntry kEncoders[] = {
    {EncoderId(0), FormatId(0xB96B3CAB), u"Built-in BMP Codec", u"BMP", u"*.BMP;*.DIB;*.RLE",
     u"image/bmp", krd::codecs::ImageFormat::Bmp},
    {EncoderId(1), FormatId(0xB96B3CAE), u"Built-in JPEG Codec", u"JPEG",
     u"*.JPG;*.JPEG;*.JPE;*.JFIF", u"image/jpeg", krd::codecs::ImageFormat::Jpeg},
    {EncoderId(2), FormatId(0xB96B3CB0), u"Built-in GIF Codec", u"GIF", u"*.GIF", u"image/gif",
     krd::codecs::ImageFormat::Gif},
    {EncoderId(5), FormatId(0xB96B3CB1), u"Built-in TIFF Codec", u"TIFF", u"*.TIF;*.TIFF",
     u"image/tiff", krd::codecs::ImageFormat::Tiff},
    {EncoderId(6), FormatId(0xB96B3CAF), u"Built-in PNG Codec", u"PNG", u"*.PNG", u"image/png",
     krd::codecs::ImageFormat::Png},
};

constexpr UINT kEncoderCount = sizeof kEncoders / sizeof kEncoders[0];

} // namespace

namespace krd {

bool EncoderFormat(const CLSID& encoder, codecs::ImageFormat& format) {
    for (const EncoderEntry& entry : kEncoders) {
        if (entry.clsid == encoder) {
            format = entry.codec;
            return true;
        }
    }
    return false;
}

} // namespace krd

namespace Gdiplus {

Status GetImageEncodersSize(UINT* count, UINT* size) {
    if (!count || !size)
        return InvalidParameter;
    *count = kEncoderCount;
    *size = kEncoderCount * sizeof(ImageCodecInfo);
    return Ok;
}

// The texts point at constant storage of the library, so the buffer holds only the records.
Status GetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders) {
    if (!encoders || count != kEncoderCount || size < kEncoderCount * sizeof(ImageCodecInfo))
        return InvalidParameter;
    for (UINT i = 0; i < kEncoderCount; ++i) {
        const EncoderEntry& entry = kEncoders[i];
        ImageCodecInfo info{};
        info.Clsid = entry.clsid;
        info.FormatID = entry.format;
        info.CodecName = entry.name;
        info.DllName = nullptr;
        info.FormatDescription = entry.description;
        info.FilenameExtension = entry.extensions;
        info.MimeType = entry.mime;
        info.Flags = 0x00010007; // encoder, decoder, supports bitmaps, built in
        info.Version = 1;
        encoders[i] = info;
    }
    return Ok;
}

} // namespace Gdiplus
