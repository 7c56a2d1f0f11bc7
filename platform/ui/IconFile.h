// IconFile.h: the layout of .ico files and icon group resources, and decoding their images
// (PNG, or a bitmap with its AND mask), with every length checked against the bytes at hand.
#pragma once

#include <krd/platform/ui/detail/ArgbImage.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace krd {

/// One image of an icon directory: its size and depth as the directory says, and where its
/// bytes are (an offset into the file, or the RT_ICON id of a group resource).
struct IconDirectoryEntry {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    std::uint32_t bytes = 0;
    std::uint32_t offset = 0; ///< .ico file: offset of the image; group resource: RT_ICON id
};

/// Reads the directory of an .ico file (group = false) or of an RT_GROUP_ICON resource (group
/// = true). For a file every image must lie inside the data. False with a German error text.
bool ParseIconDirectory(const std::uint8_t* data, std::size_t size, bool group,
                        std::vector<IconDirectoryEntry>& entries, std::string& error);

/// The entry to use for the wanted size: the same size, else the smallest larger one, else the
/// largest; the deepest colours among equals. entries must not be empty.
std::size_t BestIconEntry(const std::vector<IconDirectoryEntry>& entries, int width, int height);

/// Decodes one icon image: a PNG file, or a bitmap (1, 4, 8, 24 or 32 bits) whose header gives
/// twice the height, followed by its 1-bit AND mask (set bits are transparent). A 32-bit image
/// takes its alpha from the fourth byte when any is set, else from the mask.
bool DecodeIconImage(const std::uint8_t* data, std::size_t size, ArgbImage& image,
                     std::string& error);

struct PixelImage;
/// The decoded pixels (straight alpha, 32 bits) as an image of the set, taken over.
void TakeDecodedPixels(PixelImage& pixels, ArgbImage& image);

} // namespace krd
