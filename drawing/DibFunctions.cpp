// DibFunctions.cpp: LoadBMP and DrawDIB, with every size taken from a file checked against the
// bytes that are really there.
#include <krd/drawing/DibFunctions.h>

#include <krd/platform/system/CFile.h>
#include <krd/platform/system/GlobalMemory.h>
#include <krd/platform/ui/DeviceContext.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
// The largest bitmap file read into memory (1 GiB).
constexpr ULONGLONG kMaxFileLength = ULONGLONG(1) << 30;

/// Where the parts of a packed bitmap lie, after checking that they fit the block.
struct PackedDib {
    const BITMAPINFOHEADER* header = nullptr;
    std::uint64_t colorCount = 0;  ///< used colours, or 2^bits when the header says 0
    std::uint64_t tableOffset = 0; ///< start of the colour table (behind header and masks)
    std::uint64_t pixelOffset = 0; ///< start of the pixel rows
    LONG width = 0;
    LONG height = 0; ///< absolute
};

// The header counts 2^bits colours when it names none; computed in 64 bits, so 32 bits per
// pixel do not wrap to a single colour.
std::uint64_t ColorCount(const BITMAPINFOHEADER& h) {
    if (h.biClrUsed != 0)
        return h.biClrUsed;
    return h.biBitCount >= 64 ? UINT64_MAX : std::uint64_t(1) << h.biBitCount;
}

// Colour-table entries in front of the pixels: for 9 and more bits the used colours (plus the
// three bit-field masks behind a 40-byte header), for fewer the used colours or all 2^bits.
std::uint64_t TableEntries(const BITMAPINFOHEADER& h) {
    if (h.biBitCount >= 9)
        return std::uint64_t(h.biClrUsed) +
               (h.biCompression == BI_BITFIELDS && h.biSize == sizeof(BITMAPINFOHEADER) ? 3 : 0);
    return ColorCount(h);
}

bool ValidBitCount(const BITMAPINFOHEADER& h) {
    switch (h.biCompression) {
    case BI_RGB:
        return h.biBitCount == 1 || h.biBitCount == 4 || h.biBitCount == 8 || h.biBitCount == 16 ||
               h.biBitCount == 24 || h.biBitCount == 32;
    case BI_RLE8:
        return h.biBitCount == 8;
    case BI_RLE4:
        return h.biBitCount == 4;
    case BI_BITFIELDS:
        return h.biBitCount == 16 || h.biBitCount == 32;
    default:
        return false;
    }
}

/// Checks a packed bitmap of size bytes: header, colour table and pixel rows must lie inside.
bool CheckPackedDib(const void* block, std::uint64_t size, PackedDib& dib) {
    if (!block || size < sizeof(BITMAPINFOHEADER))
        return false;
    const auto* h = static_cast<const BITMAPINFOHEADER*>(block);
    if (h->biSize < sizeof(BITMAPINFOHEADER) || h->biSize > size || h->biPlanes != 1 ||
        !ValidBitCount(*h) || h->biWidth <= 0 || h->biHeight == 0 || h->biWidth > 65535 ||
        h->biHeight > 65535 || h->biHeight < -65535)
        return false;
    dib.header = h;
    dib.width = h->biWidth;
    dib.height = h->biHeight < 0 ? -h->biHeight : h->biHeight;
    dib.colorCount = ColorCount(*h);
    dib.tableOffset = h->biSize + (h->biCompression == BI_BITFIELDS && h->biSize == 40 ? 12 : 0);
    const std::uint64_t entries = TableEntries(*h);
    if (entries > size / 4)
        return false;
    dib.pixelOffset = h->biSize + entries * 4;
    if (dib.pixelOffset > size)
        return false;
    std::uint64_t pixelBytes;
    if (h->biCompression == BI_RLE8 || h->biCompression == BI_RLE4) {
        pixelBytes = h->biSizeImage;
        if (pixelBytes == 0 || h->biHeight < 0)
            return false;
    } else {
        const std::uint64_t stride = ((std::uint64_t(dib.width) * h->biBitCount + 31) / 32) * 4;
        pixelBytes = stride * std::uint64_t(dib.height);
    }
    return pixelBytes <= size - dib.pixelOffset;
}

bool ReadAll(CFile& file, void* buffer, ULONGLONG count) {
    auto* at = static_cast<BYTE*>(buffer);
    while (count > 0) {
        const UINT chunk = count > 0x40000000u ? 0x40000000u : static_cast<UINT>(count);
        const UINT read = file.Read(at, chunk);
        if (read == 0)
            return false;
        at += read;
        count -= read;
    }
    return true;
}

// A logical palette of the first count entries of the colour table.
void MakePalette(const PackedDib& dib, const BYTE* block, CPalette* palette) {
    const WORD count = static_cast<WORD>(dib.colorCount);
    std::vector<BYTE> storage(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * (count ? count : 1));
    auto* logical = reinterpret_cast<LOGPALETTE*>(storage.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = count;
    const BYTE* table = block + dib.tableOffset;
    for (WORD i = 0; i < count; ++i) {
        const RGBQUAD* quad = reinterpret_cast<const RGBQUAD*>(table + 4 * i);
        logical->palPalEntry[i] = PALETTEENTRY{quad->rgbRed, quad->rgbGreen, quad->rgbBlue, 0};
    }
    palette->DeleteObject();
    palette->CreatePalette(logical);
}

} // namespace

BOOL LoadBMP(const char* fileName, HGLOBAL* dib, CPalette* palette) {
    if (!fileName || !dib)
        return FALSE;
    CFile file;
    if (!file.Open(fileName, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return FALSE;
    HGLOBAL block = nullptr;
    try {
        BITMAPFILEHEADER fileHeader{};
        if (file.Read(&fileHeader, kFileHeaderSize) != kFileHeaderSize ||
            fileHeader.bfType != 0x4D42)
            return FALSE;
        const ULONGLONG length = file.GetLength();
        if (length <= kFileHeaderSize || length > kMaxFileLength)
            return FALSE;
        const ULONGLONG dibLength = length - kFileHeaderSize;
        block = GlobalAlloc(GMEM_FIXED, static_cast<SIZE_T>(dibLength));
        if (!block)
            return FALSE;
        PackedDib layout;
        if (!ReadAll(file, block, dibLength) || !CheckPackedDib(block, dibLength, layout)) {
            GlobalFree(block);
            return FALSE;
        }
        if (palette && layout.colorCount <= 256 &&
            layout.tableOffset + layout.colorCount * 4 <= dibLength)
            MakePalette(layout, static_cast<const BYTE*>(block), palette);
        *dib = block;
        return TRUE;
    } catch (CException* exception) {
        exception->Delete();
        if (block)
            GlobalFree(block);
        return FALSE;
    }
}

void DrawDIB(CDC* dc, HGLOBAL dib, CPalette* palette, CRect rect) {
    if (dc)
        DrawDIB(dc->GetSafeHdc(), dib, palette, rect);
}

void DrawDIB(HDC dc, HGLOBAL dib, CPalette* palette, CRect rect) {
    const void* block = GlobalLock(dib);
    PackedDib layout;
    if (!block || !CheckPackedDib(block, GlobalSize(dib), layout)) {
        if (block)
            GlobalUnlock(dib);
        return;
    }
    if (palette && palette->GetSafeHandle() && (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE)) {
        SelectPalette(dc, static_cast<HPALETTE>(palette->GetSafeHandle()), FALSE);
        RealizePalette(dc);
    }
    const BYTE* bits = static_cast<const BYTE*>(block) + layout.pixelOffset;
    StretchDIBits(dc, rect.left, rect.top, rect.Width(), rect.Height(), 0, 0, layout.width,
                  layout.height, bits, static_cast<const BITMAPINFO*>(block), DIB_RGB_COLORS,
                  SRCCOPY);
    GlobalUnlock(dib);
}
