// GifCodec.cpp: GIF through giflib: the first frame read from memory, one frame written.
#include "codecs/ImageCodecs.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace krd::codecs {

namespace {

// Reading state for ReadBytes, reached through UserData: the caller's bytes, their size and the
// current offset.
struct ReadSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
};

int ReadBytes(GifFileType* gif, GifByteType* to, int count) {
    auto* source = static_cast<ReadSource*>(gif->UserData);
    // Gives fewer bytes than asked at the end of the data and 0 after it; no byte past size is
    // copied.
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(count), source->size - source->at);
    std::memcpy(to, source->data + source->at, n);
    source->at += n;
    return static_cast<int>(n);
}

int WriteBytes(GifFileType* gif, const GifByteType* from, int count) {
    // Appends to the vector passed to EGifOpen and reports every byte as written.
    static_cast<Bytes*>(gif->UserData)
        ->insert(static_cast<Bytes*>(gif->UserData)->end(), from, from + count);
    return count;
}

// Turns a giflib code into the German damaged-file text, with a fallback when giflib has no string
// for the code.
std::string GifError(int code) {
    const char* text = GifErrorString(code);
    return std::string("GIF-Datei besch\xE4"
                       "digt: ") +
           (text ? text : "unbekannter Fehler");
}

// Closes the decoder on every return from DecodeGif, the error returns included; the close result
// is not checked.
struct GifCloser {
    GifFileType* gif;
    ~GifCloser() {
        int ignored = 0;
        if (gif)
            DGifCloseFile(gif, &ignored);
    }
};

// Pixels of the frame land on the logical screen; rows of an interlaced frame come in four passes.
bool ReadFrame(GifFileType* gif, int transparent, PixelImage& image, std::string& error) {
    // The frame's local colour table takes precedence over the global one.
    const GifImageDesc& desc = gif->Image;
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map) {
        error = "GIF-Datei ohne Farbtabelle.";
        return false;
    }
    // Only the frame's own size is checked; where the frame sits on the screen is handled by
    // clipping each pixel below.
    if (desc.Width <= 0 || desc.Height <= 0 || desc.Width > kMaxImageSide ||
        desc.Height > kMaxImageSide) {
        error = "GIF-Bild mit ung\xFCltiger Gr\xF6\xDF"
                "e.";
        return false;
    }
    std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
    std::vector<int> rows;
    if (desc.Interlace) {
        // Interlaced lines arrive in four passes, so rows lists the target row of each line in
        // delivery order; for a height of 5 that is 0, 4, 2, 1, 3.
        for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
            for (int y = start; y < desc.Height; y += step)
                rows.push_back(y);
    } else {
        for (int y = 0; y < desc.Height; ++y)
            rows.push_back(y);
    }
    for (int y : rows) {
        // Each line is read even when it is clipped away, since giflib hands out lines only in
        // sequence.
        if (DGifGetLine(gif, line.data(), desc.Width) != GIF_OK) {
            error = GifError(gif->Error);
            return false;
        }
        const int targetY = desc.Top + y;
        // Frame rows above or below the logical screen are skipped.
        if (targetY < 0 || targetY >= image.height)
            continue;
        std::uint32_t* row = image.Row(targetY);
        for (int x = 0; x < desc.Width; ++x) {
            const int targetX = desc.Left + x;
            if (targetX < 0 || targetX >= image.width)
                continue;
            const int index = line[static_cast<std::size_t>(x)];
            // The transparent index is tested before the colour table, so it becomes 0 even when
            // it lies beyond ColorCount.
            if (index == transparent) {
                row[targetX] = 0;
            } else if (index < map->ColorCount) {
                const GifColorType& c = map->Colors[index];
                row[targetX] =
                    0xFF000000u | std::uint32_t(c.Red) << 16 | std::uint32_t(c.Green) << 8 | c.Blue;
            } else {
                // An index beyond the table becomes opaque black instead of reading past Colors.
                row[targetX] = 0xFF000000u;
            }
        }
    }
    return true;
}

} // namespace

bool DecodeGif(const std::uint8_t* data, std::size_t size, PixelImage& image, std::string& error) {
    ReadSource source{data, size, 0};
    int code = 0;
    GifCloser gif{DGifOpen(&source, ReadBytes, &code)};
    if (!gif.gif) {
        error = GifError(code);
        return false;
    }
    // -1 means no transparency; a graphics control extension before the image descriptor may set
    // it.
    int transparent = -1;
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif.gif, &record) != GIF_OK) {
            error = GifError(gif.gif->Error);
            return false;
        }
        if (record == TERMINATE_RECORD_TYPE) {
            error = "GIF-Datei ohne Bild.";
            return false;
        }
        if (record == EXTENSION_RECORD_TYPE) {
            int extCode = 0;
            GifByteType* extension = nullptr;
            if (DGifGetExtension(gif.gif, &extCode, &extension) != GIF_OK) {
                error = GifError(gif.gif->Error);
                return false;
            }
            // Only a block of at least 4 bytes is decoded, the size of a graphics control block.
            if (extCode == GRAPHICS_EXT_FUNC_CODE && extension && extension[0] >= 4) {
                GraphicsControlBlock block;
                if (DGifExtensionToGCB(extension[0], extension + 1, &block) == GIF_OK)
                    transparent = block.TransparentColor;
            }
            // The remaining sub-blocks must be read before the next record can be reached.
            while (extension) {
                if (DGifGetExtensionNext(gif.gif, &extension) != GIF_OK) {
                    error = GifError(gif.gif->Error);
                    return false;
                }
            }
            continue;
        }
        // Other record types are skipped.
        if (record != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(gif.gif) != GIF_OK) {
            error = GifError(gif.gif->Error);
            return false;
        }
        // The logical screen is the picture; a screen of size 0 takes the frame's size.
        std::int64_t width = gif.gif->SWidth, height = gif.gif->SHeight;
        if (width <= 0 || height <= 0) {
            // Example: a 40 x 30 frame at 10, 5 on a 0 x 0 screen gives a 50 x 35 picture; the
            // 64-bit sum cannot overflow.
            width = gif.gif->Image.Left + std::int64_t(gif.gif->Image.Width);
            height = gif.gif->Image.Top + std::int64_t(gif.gif->Image.Height);
        }
        // The last argument is 0 when a transparent index was seen, else opaque black 0xFF000000.
        if (!AllocatePixels(image, width, height, error, transparent >= 0 ? 0u : 0xFF000000u))
            return false;
        image.hasAlpha = transparent >= 0;
        image.indexed = true;
        image.bitsPerPixel = 8;
        // Returns after the first frame; later frames are never read.
        return ReadFrame(gif.gif, transparent, image, error);
    }
}

namespace {

// A palette of the image's own colours when it has at most 255 (one index stays free for
// transparency); else a 6 x 7 x 6 colour cube with the nearest entry for every pixel.
struct Palette {
    // colors is the table written to the file; exact maps each distinct 0xRRGGBB value to its
    // index while there are at most 255 of them.
    std::vector<GifColorType> colors;
    std::map<std::uint32_t, int> exact;
    // Index of the transparent entry, -1 when the image needs none.
    int transparent = -1;
    bool cube = false;

    int IndexOf(std::uint32_t p) const {
        // Alpha below 128 counts as transparent, but only when the palette has a transparent
        // entry.
        if (transparent >= 0 && (p >> 24) < 128)
            return transparent;
        const std::uint32_t rgb = p & 0xFFFFFF;
        // In exact mode MakePalette has registered every opaque colour, so at() finds it.
        if (!cube)
            return exact.at(rgb);
        auto level = [](std::uint32_t v, int steps) {
            return static_cast<int>((v * steps + 127) / 255);
        };
        // Example: 0xC880C8 (200, 128, 200) gives levels 4, 3, 4 and index (4 x 7 + 3) x 6 + 4 =
        // 190, the entry 204, 127, 204.
        return (level((rgb >> 16) & 0xFF, 5) * 7 + level((rgb >> 8) & 0xFF, 6)) * 6 +
               level(rgb & 0xFF, 5);
    }
};

Palette MakePalette(const PixelImage& image) {
    Palette palette;
    bool anyTransparent = false;
    for (std::uint32_t p : image.pixels) {
        // Pixels with alpha below 128 only mark that a transparent entry is needed; they take no
        // colour slot.
        if (image.hasAlpha && (p >> 24) < 128) {
            anyTransparent = true;
            continue;
        }
        if (!palette.cube && !palette.exact.count(p & 0xFFFFFF)) {
            // A 256th distinct colour switches to the cube for good, and exact is then no longer
            // used.
            if (palette.exact.size() >= 255)
                palette.cube = true;
            else
                palette.exact.emplace(p & 0xFFFFFF, static_cast<int>(palette.exact.size()));
        }
    }
    if (palette.cube) {
        // 6 x 7 x 6 = 252 entries; green has seven levels in steps of 255 / 6, such as 0, 42, 85,
        // 127.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 7; ++g)
                for (int b = 0; b < 6; ++b)
                    palette.colors.push_back(GifColorType{static_cast<GifByteType>(r * 51),
                                                          static_cast<GifByteType>(g * 255 / 6),
                                                          static_cast<GifByteType>(b * 51)});
    } else {
        palette.colors.resize(palette.exact.size());
        // Indices follow first appearance while the map is ordered by colour value, so each colour
        // is placed by its stored index.
        for (auto [rgb, index] : palette.exact)
            palette.colors[static_cast<std::size_t>(index)] =
                GifColorType{static_cast<GifByteType>(rgb >> 16),
                             static_cast<GifByteType>(rgb >> 8), static_cast<GifByteType>(rgb)};
    }
    if (anyTransparent) {
        // Appended last: index 252 after the cube, otherwise the count of exact colours, at most
        // 255.
        palette.transparent = static_cast<int>(palette.colors.size());
        palette.colors.push_back(GifColorType{0, 0, 0});
    }
    if (palette.colors.empty())
        palette.colors.push_back(GifColorType{0, 0, 0});
    return palette;
}

} // namespace

bool EncodeGif(const PixelImage& image, Bytes& out, std::string& error) {
    const Palette palette = MakePalette(image);
    // The colour table size must be a power of two, at least 2: 5 colours give 8, 253 give 256.
    int size = 2;
    while (size < static_cast<int>(palette.colors.size()))
        size *= 2;
    std::vector<GifColorType> colors(palette.colors);
    // Unused slots are padded with black.
    colors.resize(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
    int code = 0;
    GifFileType* gif = EGifOpen(&out, WriteBytes, &code);
    if (!gif) {
        error = "GIF schreiben fehlgeschlagen.";
        return false;
    }
    ColorMapObject* map = GifMakeMapObject(size, colors.data());
    bool ok = map != nullptr;
    // GIF89 is chosen only when a transparency extension will be written.
    EGifSetGifVersion(gif, palette.transparent >= 0);
    ok =
        ok && EGifPutScreenDesc(gif, image.width, image.height, GifBitSize(size), 0, map) == GIF_OK;
    if (ok && palette.transparent >= 0) {
        // No disposal, no user input and no delay, with the palette's transparent index.
        GraphicsControlBlock block{DISPOSAL_UNSPECIFIED, false, 0, palette.transparent};
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&block, extension);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
             GIF_OK;
    }
    // One frame covering the whole screen from 0, 0, not interlaced, without a local colour table.
    ok = ok && EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(static_cast<std::size_t>(image.width));
    for (int y = 0; ok && y < image.height; ++y) {
        const std::uint32_t* row = image.Row(y);
        for (int x = 0; x < image.width; ++x)
            line[static_cast<std::size_t>(x)] = static_cast<GifPixelType>(palette.IndexOf(row[x]));
        ok = EGifPutLine(gif, line.data(), image.width) == GIF_OK;
    }
    // Closing happens after a failure too, so gif is always released; the map is freed afterwards.
    if (EGifCloseFile(gif, &code) != GIF_OK)
        ok = false;
    GifFreeMapObject(map);
    if (!ok)
        error = "GIF schreiben fehlgeschlagen.";
    return ok;
}

} // namespace krd::codecs
