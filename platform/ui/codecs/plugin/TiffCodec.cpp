// TiffCodec.cpp: TIFF through libtiff over memory: the first directory read as RGBA, written as
// LZW-compressed RGB or RGBA.
#include "codecs/ImageCodecs.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace krd::codecs {

namespace {

/// A memory file for libtiff: reading over the caller's bytes, writing into a growing vector.
struct MemoryFile {
    // Reading uses data; writing uses out, and size then tracks the furthest byte written so far.
    const std::uint8_t* data = nullptr;
    Bytes* out = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
    std::string message;

    // Goes through out when writing, because the vector's storage moves as it grows.
    const std::uint8_t* Bytes_() const { return out ? out->data() : data; }
};

MemoryFile& File(thandle_t handle) {
    return *static_cast<MemoryFile*>(handle);
}

tmsize_t ReadProc(thandle_t handle, void* to, tmsize_t count) {
    MemoryFile& f = File(handle);
    // A read at or past the end gives 0 bytes; a read near the end is clipped to what remains.
    if (count < 0 || f.at >= f.size)
        return 0;
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), f.size - f.at);
    std::memcpy(to, f.Bytes_() + f.at, n);
    f.at += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t WriteProc(thandle_t handle, void* from, tmsize_t count) {
    MemoryFile& f = File(handle);
    if (!f.out || count < 0)
        return -1;
    const std::size_t end = f.at + static_cast<std::size_t>(count);
    // Example: at 100, count 8 and a 50-byte vector grow it to 108 bytes; bytes 50 to 99 stay zero
    // until written.
    if (end > f.out->size())
        f.out->resize(end);
    std::memcpy(f.out->data() + f.at, from, static_cast<std::size_t>(count));
    f.at = end;
    f.size = std::max(f.size, end);
    return count;
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
    MemoryFile& f = File(handle);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR)
        base = f.at;
    else if (whence == SEEK_END)
        base = f.size;
    // Computed in 64 bits; positions past 1 << 40 bytes (1 TiB) are refused below.
    const std::uint64_t position = base + offset;
    // Reading may not move beyond the data; writing may (the gap is filled when written).
    if (position < base || (!f.out && position > f.size) || position > (std::uint64_t(1) << 40))
        return static_cast<toff_t>(-1);
    f.at = static_cast<std::size_t>(position);
    return position;
}

int CloseProc(thandle_t) {
    // The memory belongs to the caller, so closing frees nothing.
    return 0;
}
toff_t SizeProc(thandle_t handle) {
    return File(handle).size;
}
int MapProc(thandle_t, void**, toff_t*) {
    // Returning 0 refuses mapping, so libtiff reads through ReadProc.
    return 0;
}
void UnmapProc(thandle_t, void*, toff_t) {}

int OnError(TIFF*, void* user, const char*, const char* format, va_list args) {
    char text[512];
    // Longer texts are cut to 511 characters.
    std::vsnprintf(text, sizeof text, format, args);
    auto* file = static_cast<MemoryFile*>(user);
    // Keeps the first error, which usually names the cause, rather than a follow-up.
    if (file->message.empty())
        file->message = text;
    return 1;
}

int OnWarning(TIFF*, void*, const char*, const char*, va_list) {
    // Warnings are dropped.
    return 1;
}

TIFF* Open(MemoryFile& file, const char* mode) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, OnError, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(options, OnWarning, &file);
    // A single allocation may hold the largest allowed image at 4 bytes a pixel, plus 4096 bytes.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(kMaxImagePixels) * 4 + 4096);
    TIFF* tiff = TIFFClientOpenExt("Speicher", mode, &file, ReadProc, WriteProc, SeekProc,
                                   CloseProc, SizeProc, MapProc, UnmapProc, options);
    // libtiff copies the options at open, so they can be freed right away.
    TIFFOpenOptionsFree(options);
    return tiff;
}

std::string Damaged(const MemoryFile& file) {
    return "TIFF-Datei besch\xE4"
           "digt" +
           (file.message.empty() ? std::string(".") : ": " + file.message);
}

} // namespace

bool DecodeTiff(const std::uint8_t* data, std::size_t size, PixelImage& image, std::string& error) {
    MemoryFile file;
    file.data = data;
    file.size = size;
    // The "m" in the mode turns off memory mapping for the read.
    TIFF* tiff = Open(file, "rm");
    if (!tiff) {
        error = Damaged(file);
        return false;
    }
    std::uint32_t width = 0, height = 0;
    std::uint16_t bits = 0, samples = 0, extra = 0, photometric = 0;
    std::uint16_t* extraTypes = nullptr; // owned by the TIFF
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extra, &extraTypes);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    char reason[1024] = {};
    // ok chains the steps so TIFFClose is reached on every path after a successful open.
    bool ok = AllocatePixels(image, width, height, error);
    // Asks libtiff whether its RGBA reader can handle this kind of file; reason receives the text
    // when it cannot.
    if (ok && !TIFFRGBAImageOK(tiff, reason)) {
        error = std::string("TIFF-Format wird nicht unterst\xFCtzt: ") + reason;
        ok = false;
    }
    if (ok && !TIFFReadRGBAImageOriented(tiff, width, height, image.pixels.data(),
                                         ORIENTATION_TOPLEFT, 0)) {
        error = Damaged(file);
        ok = false;
    }
    TIFFClose(tiff);
    if (!ok)
        return false;
    // libtiff packs red in the lowest byte (A, B, G, R from the top); ours has blue there.
    for (std::uint32_t& p : image.pixels)
        p = (p & 0xFF00FF00u) | (p & 0xFF) << 16 | (p >> 16 & 0xFF);
    image.hasAlpha = extra > 0;
    // Taken from the file's own fields: 8 bits with 3 samples give 24.
    image.bitsPerPixel = bits * samples;
    image.indexed = photometric == PHOTOMETRIC_PALETTE;
    // libtiff hands out every kind of alpha premultiplied; straight alpha is what the image keeps.
    if (image.hasAlpha) {
        for (std::uint32_t& p : image.pixels) {
            const std::uint32_t a = p >> 24;
            // Alpha 0 and 255 need no change; skipping 0 also avoids a division by zero.
            if (a == 0 || a == 255)
                continue;
            auto div = [a](std::uint32_t c) {
                return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
            };
            // Example: alpha 128 with a stored channel of 64 gives (64 x 255 + 64) / 128 = 128;
            // adding a / 2 rounds, and min caps at 255 where a stored channel exceeds alpha.
            p = a << 24 | div(p >> 16 & 0xFF) << 16 | div(p >> 8 & 0xFF) << 8 | div(p & 0xFF);
        }
    }
    return true;
}

bool EncodeTiff(const PixelImage& image, Bytes& out, std::string& error) {
    MemoryFile file;
    file.out = &out;
    TIFF* tiff = Open(file, "w");
    if (!tiff) {
        error = "TIFF schreiben fehlgeschlagen.";
        return false;
    }
    // Three samples for an opaque image, four with alpha.
    const std::uint16_t samples = image.hasAlpha ? 4 : 3;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(image.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(image.height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 96.0f);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 96.0f);
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    if (image.hasAlpha) {
        // Unassociated alpha is straight alpha, like the pixels in memory and like what DecodeTiff
        // produces.
        const std::uint16_t types[1] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, types);
    }
    // The strip size is left to libtiff; scanlines must then be written in row order.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width) * samples);
    bool ok = true;
    for (int y = 0; ok && y < image.height; ++y) {
        const std::uint32_t* from = image.Row(y);
        for (int x = 0; x < image.width; ++x) {
            // Each 0xAARRGGBB value is unpacked into R, G, B bytes and, with alpha, an A byte.
            std::uint8_t* to = &row[static_cast<std::size_t>(x) * samples];
            to[0] = static_cast<std::uint8_t>(from[x] >> 16);
            to[1] = static_cast<std::uint8_t>(from[x] >> 8);
            to[2] = static_cast<std::uint8_t>(from[x]);
            if (samples == 4)
                to[3] = static_cast<std::uint8_t>(from[x] >> 24);
        }
        // libtiff returns 1 on success and -1 otherwise.
        ok = TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0) == 1;
    }
    // TIFFWriteDirectory stands first in the condition, so the directory is written even after a
    // failed row.
    ok = TIFFWriteDirectory(tiff) == 1 && ok;
    TIFFClose(tiff);
    if (!ok)
        error = "TIFF schreiben fehlgeschlagen" +
                (file.message.empty() ? std::string(".") : ": " + file.message);
    return ok;
}

} // namespace krd::codecs
