// ImageLists.cpp: image lists over alpha images: adding from bitmaps and icons, the list's
// bitmaps, and drawing with the list's styles.
#include <krd/platform/ui/ImageList.h>

#include "DeviceContextObject.h"
#include "GdiObjectTable.h"
#include "IconObject.h"
#include "SystemColors.h"

#include <krd/platform/base/LastError.h>
#include <krd/platform/ui/DeviceContext.h>
#include <krd/platform/ui/GdiObjects.h>
#include <krd/platform/ui/Icons.h>

#include <algorithm>

using namespace krd::gdi;

namespace {

constexpr int kHighlightColorIndex = 13; // COLOR_HIGHLIGHT

// Every stored image is cx by cy at 32 bits, already passed through Settle. The two cached bitmaps
// are built by ImageList_GetImageInfo, dropped whenever the images change, and deleted when the
// list is destroyed.
struct ImageListObject : GdiObject {
    ImageListObject() : GdiObject(ObjectKind::ImageList) {}
    ~ImageListObject() override { DropBitmaps(); }

    int cx = 0;
    int cy = 0;
    UINT flags = 0;
    COLORREF background = CLR_NONE;
    std::vector<krd::ArgbImage> images;
    HBITMAP imageBitmap = nullptr; // ImageList_GetImageInfo's, made on request
    HBITMAP maskBitmap = nullptr;

    bool Masked() const { return (flags & ILC_MASK) != 0; }
    int Depth() const {
        // ILC_COLORDDB, with all bits set, counts as 32; zero (ILC_COLOR) counts as 4; any other
        // value is the depth itself, so ILC_COLOR24 gives 24.
        const UINT depth = flags & ILC_COLORDDB;
        return depth == ILC_COLORDDB ? 32 : depth == 0 ? 4 : static_cast<int>(depth);
    }
    void DropBitmaps() {
        if (imageBitmap)
            DeleteObject(imageBitmap);
        if (maskBitmap)
            DeleteObject(maskBitmap);
        imageBitmap = maskBitmap = nullptr;
    }
    // How an image keeps its transparency in this list: 32-bit lists keep the alpha; others
    // have a mask or nothing.
    void Settle(krd::ArgbImage& image) const {
        // In lists below 32 bits the alpha becomes all or nothing. In a masked 24-bit list, alpha
        // 100 becomes 0 and alpha 200 becomes 255; an unmasked list makes every pixel opaque.
        image.bitsPerPixel = 32;
        if (Depth() >= 32)
            return;
        for (std::uint32_t& p : image.pixels)
            p = Masked() && (p >> 24) < 128 ? (p & 0xFFFFFFu) : (p | 0xFF000000u);
    }
};

std::shared_ptr<ImageListObject> FindList(HIMAGELIST handle) {
    auto list = FindAs<ImageListObject>(handle, ObjectKind::ImageList);
    if (!list)
        SetLastError(ERROR_INVALID_HANDLE);
    return list;
}

// The whole images of the bitmap, with the mask's white pixels made transparent.
bool SplitBitmap(const ImageListObject& list, HBITMAP image, HBITMAP mask,
                 std::vector<krd::ArgbImage>& out) {
    // Cuts cx-wide tiles from the top cy rows, left to right. Columns left over at the end are
    // dropped, so a 100-pixel-wide strip with cx 16 gives six images and ignores the last four
    // columns.
    krd::ArgbImage pixels, maskPixels;
    if (!krd::ReadBitmapImage(image, pixels))
        return false;
    if (pixels.height < list.cy || pixels.width < list.cx) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // A mask is used only by masked lists. It must be at least as wide as the image and at least
    // cy tall, and its set pixels clear the alpha of the matching pixels.
    const bool useMask = mask && list.Masked();
    if (useMask && (!krd::ReadBitmapImage(mask, maskPixels) || maskPixels.width < pixels.width ||
                    maskPixels.height < list.cy)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    for (int x = 0; x + list.cx <= pixels.width; x += list.cx) {
        krd::ArgbImage one;
        pixels.Crop(x, 0, list.cx, list.cy, one);
        if (useMask)
            for (int y = 0; y < list.cy; ++y)
                for (int col = 0; col < list.cx; ++col)
                    if ((maskPixels.At(x + col, y) & 0xFFFFFFu) != 0)
                        one.At(col, y) &= 0xFFFFFFu;
        list.Settle(one);
        out.push_back(std::move(one));
    }
    return true;
}

int Append(ImageListObject& list, std::vector<krd::ArgbImage> images) {
    // Returns the index of the first added image and drops the cached bitmaps, which no longer
    // match.
    const int first = static_cast<int>(list.images.size());
    for (krd::ArgbImage& image : images)
        list.images.push_back(std::move(image));
    list.DropBitmaps();
    return first;
}

// Blends each colour channel linearly and keeps the alpha: a channel of 200 blended with 0 at 25
// percent gives (200*75 + 0*25)/100 = 150.
std::uint32_t Mix(std::uint32_t pixel, COLORREF color, int percent) {
    const std::uint32_t blend = krd::ArgbFromColor(color);
    auto channel = [&](int shift) {
        const std::uint32_t a = (pixel >> shift) & 0xFF, b = (blend >> shift) & 0xFF;
        return ((a * (100 - percent) + b * percent) / 100) << shift;
    };
    return (pixel & 0xFF000000u) | channel(16) | channel(8) | channel(0);
}

// The picture that a draw call puts down: the image cut to the drawn part, in the style.
krd::ArgbImage Styled(const ImageListObject& list, const krd::ArgbImage& image,
                      const IMAGELISTDRAWPARAMS& p) {
    krd::ArgbImage part;
    // The part runs from xBitmap to the tile's edge, shortened to p.cx when that is positive. With
    // a tile width of 16 and xBitmap 4, p.cx 0 gives 12 and p.cx 8 gives 8.
    const int w = p.cx > 0 ? std::min(p.cx, list.cx - p.xBitmap) : list.cx - p.xBitmap;
    const int h = p.cy > 0 ? std::min(p.cy, list.cy - p.yBitmap) : list.cy - p.yBitmap;
    // If cropping fails, the empty part is returned and nothing is drawn.
    if (!image.Crop(p.xBitmap, p.yBitmap, w, h, part))
        return part;
    const UINT style = p.fStyle;
    const COLORREF background = p.rgbBk == CLR_DEFAULT ? list.background : p.rgbBk;
    // A default or absent foreground falls back to the system highlight colour; a default
    // background falls back to the list's own background.
    const COLORREF blend = p.rgbFg == CLR_DEFAULT || p.rgbFg == CLR_NONE
                               ? krd::ui::SystemColor(kHighlightColorIndex)
                               : p.rgbFg;
    // When both blend bits are set, ILD_BLEND50 wins and gives 50 percent.
    const int percent = (style & ILD_BLEND50) ? 50 : (style & ILD_BLEND25) ? 25 : 0;
    for (std::uint32_t& px : part.pixels) {
        // ILD_MASK replaces blending: each pixel becomes opaque black or white from its alpha.
        if (style & ILD_MASK) {
            px = (px >> 24) < 128 ? 0xFFFFFFFFu : 0xFF000000u;
            continue;
        }
        if (percent)
            px = Mix(px, blend, percent);
        if (style & ILD_IMAGE)
            px |= 0xFF000000u;
    }
    // Each pixel is composited over the background by its alpha: channel 255 at alpha 128 over 0
    // gives 255*128/255 = 128.
    if (!(style & (ILD_TRANSPARENT | ILD_MASK | ILD_IMAGE)) && background != CLR_NONE) {
        // Over the background colour the image is opaque.
        for (std::uint32_t& px : part.pixels) {
            const std::uint32_t a = px >> 24;
            const std::uint32_t under = krd::ArgbFromColor(background);
            auto channel = [&](int shift) {
                return (((px >> shift) & 0xFF) * a + ((under >> shift) & 0xFF) * (255 - a)) / 255
                       << shift;
            };
            px = 0xFF000000u | channel(16) | channel(8) | channel(0);
        }
    }
    return part;
}

} // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
    // The initial and grow counts are ignored, because the images live in a vector that grows as
    // needed.
    if (cx <= 0 || cy <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto list = std::make_shared<ImageListObject>();
    list->cx = cx;
    list->cy = cy;
    list->flags = flags;
    return static_cast<HIMAGELIST>(Insert(std::move(list)));
}

BOOL ImageList_Destroy(HIMAGELIST handle) {
    if (!FindList(handle))
        return FALSE;
    return Remove(handle) ? TRUE : FALSE;
}

HIMAGELIST ImageList_Duplicate(HIMAGELIST handle) {
    auto list = FindList(handle);
    if (!list)
        return nullptr;
    // The copy takes the settings and images but not the cached bitmaps, which it rebuilds when
    // asked.
    auto copy = std::make_shared<ImageListObject>();
    copy->cx = list->cx;
    copy->cy = list->cy;
    copy->flags = list->flags;
    copy->background = list->background;
    copy->images = list->images;
    return static_cast<HIMAGELIST>(Insert(std::move(copy)));
}

int ImageList_GetImageCount(HIMAGELIST handle) {
    auto list = FindList(handle);
    return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy) {
    auto list = FindList(handle);
    if (!list || !cx || !cy)
        return FALSE;
    *cx = list->cx;
    *cy = list->cy;
    return TRUE;
}

BOOL ImageList_SetIconSize(HIMAGELIST handle, int cx, int cy) {
    auto list = FindList(handle);
    if (!list || cx <= 0 || cy <= 0)
        return FALSE;
    // A new size discards every image, because stored images must match cx by cy.
    list->cx = cx;
    list->cy = cy;
    list->images.clear();
    list->DropBitmaps();
    return TRUE;
}

int ImageList_Add(HIMAGELIST handle, HBITMAP image, HBITMAP mask) {
    auto list = FindList(handle);
    std::vector<krd::ArgbImage> images;
    if (!list || !SplitBitmap(*list, image, mask, images))
        return -1;
    return Append(*list, std::move(images));
}

int ImageList_AddMasked(HIMAGELIST handle, HBITMAP image, COLORREF mask) {
    auto list = FindList(handle);
    std::vector<krd::ArgbImage> images;
    if (!list || !SplitBitmap(*list, image, nullptr, images))
        return -1;
    // Pixels whose colour equals the key get alpha 0. The second Settle then makes them opaque
    // again in an unmasked list below 32 bits, so the key shows only in masked or 32-bit lists.
    if (mask != CLR_NONE) {
        const std::uint32_t key = krd::ArgbFromColor(mask) & 0xFFFFFFu;
        for (krd::ArgbImage& one : images)
            for (std::uint32_t& p : one.pixels)
                if ((p & 0xFFFFFFu) == key)
                    p &= 0xFFFFFFu;
        for (krd::ArgbImage& one : images)
            list->Settle(one);
    }
    return Append(*list, std::move(images));
}

int ImageList_ReplaceIcon(HIMAGELIST handle, int index, HICON icon) {
    auto list = FindList(handle);
    krd::ArgbImage image, scaled;
    if (!list || !krd::ReadIconImage(icon, image))
        return -1;
    // Index -1 appends; any other index must name an existing image, which is replaced.
    if (index < -1 || index >= static_cast<int>(list->images.size())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    // An icon of another size is scaled to the list's size before Settle runs.
    if (image.width != list->cx || image.height != list->cy) {
        if (!krd::ScaleArgbImage(image, list->cx, list->cy, scaled))
            return -1;
        image = std::move(scaled);
    }
    list->Settle(image);
    if (index == -1)
        return Append(*list, {std::move(image)});
    list->images[static_cast<size_t>(index)] = std::move(image);
    list->DropBitmaps();
    return index;
}

BOOL ImageList_Replace(HIMAGELIST handle, int index, HBITMAP image, HBITMAP mask) {
    auto list = FindList(handle);
    std::vector<krd::ArgbImage> images;
    if (!list)
        return FALSE;
    if (index < 0 || index >= static_cast<int>(list->images.size())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!SplitBitmap(*list, image, mask, images))
        return FALSE;
    // Only the first tile replaces the entry. There is always at least one, because SplitBitmap
    // rejects bitmaps smaller than cx by cy.
    list->images[static_cast<size_t>(index)] = std::move(images.front());
    list->DropBitmaps();
    return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST handle, int index) {
    auto list = FindList(handle);
    if (!list)
        return FALSE;
    // Index -1 removes all images; removing one image shifts the later images down by one.
    if (index == -1) {
        list->images.clear();
    } else if (index >= 0 && index < static_cast<int>(list->images.size())) {
        list->images.erase(list->images.begin() + index);
    } else {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    list->DropBitmaps();
    return TRUE;
}

BOOL ImageList_GetImageInfo(HIMAGELIST handle, int index, IMAGEINFO* info) {
    auto list = FindList(handle);
    if (!list || !info || index < 0 || index >= static_cast<int>(list->images.size()))
        return FALSE;
    // The strip is built once and cached: every image is pasted side by side at the list's depth,
    // and a mask is added for masked lists. Both bitmaps stay owned by the list and are deleted by
    // DropBitmaps on the next change.
    if (!list->imageBitmap) {
        krd::ArgbImage row, mask;
        if (!row.Allocate(list->cx * static_cast<int>(list->images.size()), list->cy))
            return FALSE;
        for (size_t i = 0; i < list->images.size(); ++i)
            row.Paste(list->images[i], static_cast<int>(i) * list->cx, 0);
        row.bitsPerPixel = list->Depth();
        list->imageBitmap = krd::CreateBitmapFromImage(row);
        if (list->Masked()) {
            mask = row;
            mask.bitsPerPixel = 1;
            for (std::uint32_t& p : mask.pixels)
                p = (p >> 24) < 128 ? 0xFFFFFFFFu : 0xFF000000u;
            list->maskBitmap = krd::CreateBitmapFromImage(mask);
        }
    }
    info->hbmImage = list->imageBitmap;
    info->hbmMask = list->maskBitmap;
    info->Unused1 = info->Unused2 = 0;
    // The image's rectangle in the strip: index 2 with cx 16 spans 32 to 48.
    info->rcImage = RECT{index * list->cx, 0, (index + 1) * list->cx, list->cy};
    return TRUE;
}

HICON ImageList_GetIcon(HIMAGELIST handle, int index, UINT) {
    auto list = FindList(handle);
    if (!list || index < 0 || index >= static_cast<int>(list->images.size()))
        return nullptr;
    // The flags are ignored; the result is a new unshared icon that the caller destroys.
    return krd::CreateIconFromImage(list->images[static_cast<size_t>(index)]);
}

COLORREF ImageList_SetBkColor(HIMAGELIST handle, COLORREF color) {
    auto list = FindList(handle);
    if (!list)
        return CLR_NONE;
    // Returns the previous colour, as the setter contract requires.
    const COLORREF before = list->background;
    list->background = color;
    return before;
}

COLORREF ImageList_GetBkColor(HIMAGELIST handle) {
    auto list = FindList(handle);
    return list ? list->background : CLR_NONE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
    // Draws the whole tile with the list's background and the default blend colour.
    return ImageList_DrawEx(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy,
                      COLORREF background, COLORREF foreground, UINT style) {
    IMAGELISTDRAWPARAMS params{};
    params.cbSize = sizeof params;
    params.himl = list;
    params.i = index;
    params.hdcDst = dc;
    params.x = x;
    params.y = y;
    params.cx = dx;
    params.cy = dy;
    params.rgbBk = background;
    params.rgbFg = foreground;
    params.fStyle = style;
    // Every field not set here stays zero, so no ILS_ALPHA state is set and the image is drawn
    // fully opaque.
    params.dwRop = SRCCOPY;
    return ImageList_DrawIndirect(&params);
}

BOOL ImageList_DrawIndirect(IMAGELISTDRAWPARAMS* params) {
    if (!params) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto list = FindList(params->himl);
    if (!list)
        return FALSE;
    // Both the index and the source offset must fall inside the list and the tile.
    if (params->i < 0 || params->i >= static_cast<int>(list->images.size()) ||
        params->xBitmap < 0 || params->yBitmap < 0 || params->xBitmap >= list->cx ||
        params->yBitmap >= list->cy) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const krd::ArgbImage part =
        Styled(*list, list->images[static_cast<size_t>(params->i)], *params);
    // ILS_ALPHA takes the opacity from Frame, capped at 255, so a Frame of 300 draws as 255.
    const int opacity =
        (params->fState & ILS_ALPHA) ? static_cast<int>(std::min<DWORD>(params->Frame, 255)) : 255;
    // The destination has the part's own size, so the image is never stretched.
    const RECT dest{params->x, params->y, params->x + part.width, params->y + part.height};
    return krd::DrawArgbImage(params->hdcDst, part, dest, krd::ImageEffect::None, opacity) ? TRUE
                                                                                           : FALSE;
}
