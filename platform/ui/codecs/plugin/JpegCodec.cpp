// JpegCodec.cpp: JPEG through libjpeg-turbo, read from and written to memory.
#include "codecs/ImageCodecs.h"

#include <cstdio> // jpeglib.h needs FILE
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>

namespace krd::codecs {

namespace {

// base comes first so the jpeg_error_mgr pointer libjpeg holds can be cast back to the whole
// struct.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    // libjpeg's error_exit must not return; this jumps to the setjmp of the decode or encode call
    // with the text already in message.
    std::longjmp(manager->jump, 1);
}

// A file that ends early would be padded with grey rows; it counts as damaged instead, which also
// keeps a few bytes that claim a huge picture from costing the time to decode it.
void OnMessage(j_common_ptr info, int level) {
    // Negative levels are warnings; every other warning and trace message is ignored.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        OnError(info);
}

std::uint8_t Clamp(int v) {
    return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

} // namespace

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, PixelImage& image, std::string& error) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    std::vector<JSAMPLE> cmykRow;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.emit_message = OnMessage;
    // A long jump lands here; cmykRow was constructed before this point, so its destructor still
    // runs on return.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        error = std::string("JPEG-Datei besch\xE4"
                            "digt: ") +
                errors.message;
        return false;
    }
    jpeg_create_decompress(&info);
    // 512 << 20 bytes, 512 MiB, limits libjpeg's working memory.
    info.mem->max_memory_to_use = 512L << 20;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // CMYK and YCCK files are decoded as CMYK and converted below; any other file comes out as B,
    // G, R, A with alpha 255.
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    // Fixes output_width and output_height before decompression starts, so the pixel buffer can be
    // allocated first.
    jpeg_calc_output_dimensions(&info);
    if (!AllocatePixels(image, info.output_width, info.output_height, error)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Counts the file's components: grey gives 8, colour 24, CMYK 32.
    image.bitsPerPixel = info.num_components * 8;
    jpeg_start_decompress(&info);
    if (cmyk)
        cmykRow.resize(static_cast<std::size_t>(info.output_width) * 4);
    while (info.output_scanline < info.output_height) {
        std::uint32_t* row = image.Row(static_cast<int>(info.output_scanline));
        // Non-CMYK rows decode straight into the image; CMYK rows go through cmykRow at 4 bytes a
        // pixel.
        JSAMPROW target = cmyk ? cmykRow.data() : reinterpret_cast<JSAMPROW>(row);
        jpeg_read_scanlines(&info, &target, 1);
        if (!cmyk)
            continue;
        // Adobe writes CMYK inverted; the colour is the product of the inverted inks.
        for (JDIMENSION x = 0; x < info.output_width; ++x) {
            const JSAMPLE* p = &cmykRow[x * 4];
            const int k = p[3];
            // Example: stored 200, 100, 50 with 255 in the fourth byte give red 200, green 100,
            // blue 50; with 128 there they give 100, 50, 25.
            row[x] = 0xFF000000u | std::uint32_t(Clamp(p[0] * k / 255)) << 16 |
                     std::uint32_t(Clamp(p[1] * k / 255)) << 8 | Clamp(p[2] * k / 255);
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Quality 75 with standard tables, as image libraries of the platform write by default.
bool EncodeJpeg(const PixelImage& image, Bytes& out, std::string& error) {
    jpeg_compress_struct info{};
    ErrorManager errors{};
    // jpeg_mem_dest allocates and grows this buffer; it is released with std::free on both the
    // success and the error path.
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        error = std::string("JPEG schreiben fehlgeschlagen: ") + errors.message;
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &length);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 4;
    // The fourth byte of each pixel is ignored, so alpha is dropped.
    info.in_color_space = JCS_EXT_BGRX;
    // in_color_space must be set before jpeg_set_defaults, which chooses its defaults from it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 75, TRUE);
    // Unit 1 means dots per inch.
    info.density_unit = 1;
    info.X_density = info.Y_density = 96;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(
            const_cast<std::uint32_t*>(image.Row(static_cast<int>(info.next_scanline))));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // length is final only after jpeg_finish_compress, so the copy comes after that call.
    out.assign(buffer, buffer + length);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return true;
}

} // namespace krd::codecs
