// PngCodec.cpp: PNG through libpng, read from and written to memory.
#include "codecs/ImageCodecs.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace krd::codecs {

namespace {

// State for ReadBytes, reached through libpng's io pointer: the caller's bytes, their size and the
// read offset at.
struct ReadSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
    std::string message;
};

void ReadBytes(png_structp png, png_bytep to, png_size_t count) {
    auto* source = static_cast<ReadSource*>(png_get_io_ptr(png));
    // Written as size - at, so no sum can overflow. A short file raises png_error, which reaches
    // OnError and jumps back to the setjmp in DecodePng.
    if (count > source->size - source->at)
        png_error(png, "Daten zu kurz");
    std::memcpy(to, source->data + source->at, count);
    source->at += count;
}

void OnError(png_structp png, png_const_charp message) {
    // The error pointer is the message string handed over at create time, so the reason ends up in
    // the German error text.
    if (auto* text = static_cast<std::string*>(png_get_error_ptr(png)))
        *text = message;
    // A libpng error handler must not return; this jumps to the setjmp block of the decode or
    // encode call.
    png_longjmp(png, 1);
}

// Warnings are dropped.
void OnWarning(png_structp, png_const_charp) {}

void WriteBytes(png_structp png, png_bytep from, png_size_t count) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    // Appends, so the PNG follows whatever out already holds.
    out->insert(out->end(), from, from + count);
}

void Flush(png_structp) {}

} // namespace

bool DecodePng(const std::uint8_t* data, std::size_t size, PixelImage& image, std::string& error) {
    std::string message;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "PNG-Leser nicht verf\xFCgbar.";
        return false;
    }
    ReadSource source{data, size, 0, {}};
    std::vector<png_bytep> rows;
    // Objects with destructors are made before setjmp, so a long jump back here skips none.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "PNG-Datei besch\xE4"
                "digt: " +
                message;
        return false;
    }
    png_set_read_fn(png, &source, ReadBytes);
    // Width and height are capped before png_read_info reads the header, which then rejects a
    // larger image through OnError.
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    // 64 << 20 is 64 MiB, the most any single chunk may allocate.
    png_set_chunk_malloc_max(png, 64u << 20);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const int channels = png_get_channels(png, info);
    if (!AllocatePixels(image, width, height, error)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    image.hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || transparency;
    image.indexed = colorType == PNG_COLOR_TYPE_PALETTE;
    // Taken from the header before the transforms below: an 8-bit palette file gives 8 x 1 = 8, a
    // 16-bit RGBA file 16 x 4 = 64.
    image.bitsPerPixel = depth * channels;

    // Together these turn every kind of input into 8-bit B, G, R, A, with alpha 0xFF where the
    // file has none; this is the byte order the JPEG reader asks for with JCS_EXT_BGRA.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // Lets png_read_image run every pass of an interlaced file into the final rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Guards the direct write into the image's rows: any transform result other than 4 bytes a
    // pixel stops here through OnError.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4)
        png_error(png, "unerwartete Zeilenl\xE4nge");
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(image.Row(static_cast<int>(y)));
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool EncodePng(const PixelImage& image, Bytes& out, std::string& error) {
    std::string message;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "PNG-Schreiber nicht verf\xFCgbar.";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "PNG schreiben fehlgeschlagen: " + message;
        return false;
    }
    png_set_write_fn(png, &out, WriteBytes, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8,
                 image.hasAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // 3780 pixels per metre is about 96 per inch (3780 / 39.37), the density the JPEG and TIFF
    // writers record.
    png_set_pHYs(png, info, 3780, 3780, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    // The rows hold B, G, R, A; libpng reorders them to RGB as it writes.
    png_set_bgr(png);
    if (!image.hasAlpha)
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(image.Row(y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace krd::codecs
