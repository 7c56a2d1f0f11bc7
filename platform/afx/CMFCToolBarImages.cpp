// CMFCToolBarImages.cpp: the toolbar image set over one alpha image of its images side by side.
#include <krd/platform/afx/CMFCToolBarImages.h>

#include <krd/platform/afx/ResourceChain.h>
#include <krd/platform/base/LastError.h>
#include <krd/platform/system/Resources.h>
#include <krd/platform/ui/GdiObjects.h>
#include <krd/platform/ui/Icons.h>
#include <krd/platform/ui/detail/ArgbImage.h>

#include <algorithm>
#include <cmath>

namespace {

// Marks "no transparent colour"; all bits are set, so no RGB value equals it.
constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);

} // namespace

// Holds the images in one strip: image i starts at x = i * imageSize.cx, and count is the number
// of whole images that fit in the width.
struct CMFCToolBarImages::Store {
    krd::ArgbImage well; // the images side by side; empty without a bitmap
    CSize imageSize{16, 15};
    int count = 0;
    COLORREF transparent = kNoColor;
    double scale = 1.0;
    mutable HBITMAP wellBitmap = nullptr; // made on request, dropped on every change

    ~Store() { DropBitmap(); }
    // Called after every change to the well, so the next GetImageWell builds a fresh bitmap. It is
    // const because wellBitmap is mutable.
    void DropBitmap() const {
        if (wellBitmap)
            DeleteObject(wellBitmap);
        wellBitmap = nullptr;
    }
    // Rounds down: a 50-pixel-wide well with cx 16 holds 3 images. A cx of 0 or less gives 0.
    void Recount() { count = imageSize.cx > 0 ? well.width / imageSize.cx : 0; }
    bool Valid() const { return !well.Empty(); }

    // Image index as an image of its own, with the transparent colour applied to a set
    // without alpha channel.
    bool DrawableImage(int index, krd::ArgbImage& out) const {
        if (index < 0 || index >= count)
            return false;
        if (!well.Crop(index * imageSize.cx, 0, imageSize.cx, imageSize.cy, out))
            return false;
        // Sets below 32 bits either key out the transparent colour or become fully opaque, because
        // their alpha bytes are not used.
        if (well.bitsPerPixel < 32) {
            if (transparent != kNoColor)
                krd::KeyOutColor(out, transparent);
            else
                for (std::uint32_t& p : out.pixels)
                    p |= 0xFF000000u;
        }
        return true;
    }

    BOOL Draw(CDC* dc, const RECT& rect, int index, krd::ImageEffect effect) const {
        krd::ArgbImage image;
        // A null device context or an index out of range draws nothing and returns FALSE.
        if (!dc || !DrawableImage(index, image))
            return FALSE;
        return krd::DrawArgbImage(dc->GetSafeHdc(), image, rect, effect) ? TRUE : FALSE;
    }

    // Appends images (each imageSize wide, as tall as the set) at the right of the well.
    int Append(const krd::ArgbImage& images) {
        // Returns the index of the first appended image, or -1 when the joined strip cannot be
        // allocated. An empty set takes the images as they are.
        const int first = count;
        if (!Valid()) {
            well = images;
        } else {
            krd::ArgbImage joined;
            // Only whole images are kept. With count 3 and cx 16, the first 48 columns are kept
            // and any leftover columns are dropped.
            const int keep = count * imageSize.cx;
            if (!joined.Allocate(keep + images.width, imageSize.cy))
                return -1;
            // The joined strip keeps the old depth. Callers match depths before appending.
            joined.bitsPerPixel = well.bitsPerPixel;
            krd::ArgbImage kept;
            if (keep > 0 && well.Crop(0, 0, keep, imageSize.cy, kept))
                joined.Paste(kept, 0, 0);
            joined.Paste(images, keep, 0);
            well = std::move(joined);
        }
        Recount();
        DropBitmap();
        return first;
    }

    // Both sides at one depth before images move between them: when they differ, both become
    // 32 bits deep with their transparent colours made transparent.
    void MatchDepth(krd::ArgbImage& incoming, COLORREF incomingTransparent) {
        // Does nothing for an empty set or equal depths. Otherwise both sides become 32 bits, each
        // keyed with its own transparent colour.
        if (!Valid() || incoming.bitsPerPixel == well.bitsPerPixel)
            return;
        To32Bits(well, transparent);
        To32Bits(incoming, incomingTransparent);
        DropBitmap();
    }

    static void To32Bits(krd::ArgbImage& image, COLORREF key) {
        if (image.bitsPerPixel >= 32)
            return;
        // Keys out the given colour; with no colour, every pixel becomes opaque.
        if (key != kNoColor)
            krd::KeyOutColor(image, key);
        else
            for (std::uint32_t& p : image.pixels)
                p |= 0xFF000000u;
        image.bitsPerPixel = 32;
    }
};

// Store is always allocated, so every member may use m_store without checking it.
CMFCToolBarImages::CMFCToolBarImages() : m_store(std::make_unique<Store>()) {}

CMFCToolBarImages::~CMFCToolBarImages() = default;

BOOL CMFCToolBarImages::Load(UINT resourceId, HINSTANCE instance, BOOL add) {
    return Load(MAKEINTRESOURCEA(resourceId), instance, add);
}

BOOL CMFCToolBarImages::Load(LPCSTR resourceName, HINSTANCE instance, BOOL add) {
    // A null module is looked up through the resource chain.
    if (!instance)
        instance = AfxFindResourceHandle(resourceName, RT_BITMAP);
    krd::ArgbImage loaded;
    if (!krd::LoadBitmapResourceImage(instance, resourceName, loaded))
        return FALSE;
    Store& store = *m_store;
    // Replacing the set takes the bitmap's height as the image height and keeps the width set
    // earlier. Count is then taken from that width.
    if (!add || !store.Valid()) {
        store.well = std::move(loaded);
        // A set loaded as a whole takes the bitmap's height; the width stays what was set.
        store.imageSize.cy = store.well.height;
        store.Recount();
        store.DropBitmap();
        return TRUE;
    }
    // Appended images must be as tall as the set's images.
    if (loaded.height != store.imageSize.cy) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Both sides are keyed with the set's own transparent colour.
    store.MatchDepth(loaded, store.transparent);
    // Trimmed to whole images: a 50-pixel-wide bitmap with cx 16 keeps 48 columns. The max guards
    // against a width of 0.
    loaded.width -= loaded.width % std::max<LONG>(store.imageSize.cx, 1);
    krd::ArgbImage whole;
    // A bitmap narrower than one image appends nothing and still returns TRUE.
    if (loaded.width <= 0 || !loaded.Crop(0, 0, loaded.width, loaded.height, whole))
        return TRUE; // narrower than one image: nothing to append
    return store.Append(whole) >= 0;
}

BOOL CMFCToolBarImages::IsValid() const {
    return m_store->Valid();
}

int CMFCToolBarImages::GetCount() const {
    return m_store->count;
}

// Without updateCount, count stays as it was under the old width until something recounts it.
void CMFCToolBarImages::SetImageSize(SIZE size, BOOL updateCount) {
    m_store->imageSize = CSize(size.cx, size.cy);
    if (updateCount)
        m_store->Recount();
}

CSize CMFCToolBarImages::GetImageSize() const {
    return m_store->imageSize;
}

int CMFCToolBarImages::GetBitsPerPixel() const {
    // An empty set reports 0 bits per pixel.
    return m_store->Valid() ? m_store->well.bitsPerPixel : 0;
}

// Changes no pixels and keeps the cached bitmap. The colour is applied when a set below 32 bits is
// drawn or converted.
void CMFCToolBarImages::SetTransparentColor(COLORREF color) {
    m_store->transparent = color;
}

COLORREF CMFCToolBarImages::GetTransparentColor() const {
    return m_store->transparent;
}

// The bitmap stays owned by the store: it is deleted on the next change, on Clear or on
// destruction, so callers must not keep it past those.
HBITMAP CMFCToolBarImages::GetImageWell() const {
    if (!m_store->Valid())
        return nullptr;
    if (!m_store->wellBitmap)
        m_store->wellBitmap = krd::CreateBitmapFromImage(m_store->well);
    return m_store->wellBitmap;
}

BOOL CMFCToolBarImages::ConvertTo32Bits(COLORREF transparent) {
    Store& store = *m_store;
    if (!store.Valid())
        return FALSE;
    // An argument of kNoColor falls back to the set's own transparent colour.
    Store::To32Bits(store.well, transparent != kNoColor ? transparent : store.transparent);
    store.DropBitmap();
    return TRUE;
}

BOOL CMFCToolBarImages::SmoothResize(double ratio) {
    Store& store = *m_store;
    // The ratio must be positive and finite; a NaN ratio fails the > test.
    if (!store.Valid() || !(ratio > 0.0) || !std::isfinite(ratio))
        return FALSE;
    // Each side is rounded and kept at least 1 pixel: 16x15 with ratio 1.5 gives 24x23.
    const CSize newSize(std::max(1L, std::lround(store.imageSize.cx * ratio)),
                        std::max(1L, std::lround(store.imageSize.cy * ratio)));
    // Works on a 32-bit copy, so a failure part way leaves the set unchanged.
    krd::ArgbImage source = store.well;
    Store::To32Bits(source, store.transparent);
    krd::ArgbImage scaled;
    if (!scaled.Allocate(std::max(1, store.count) * newSize.cx, newSize.cy))
        return FALSE;
    // Each image is scaled on its own, so neighbouring images do not blend into each other at the
    // edges.
    for (int i = 0; i < store.count; ++i) {
        krd::ArgbImage image, resized;
        if (!source.Crop(i * store.imageSize.cx, 0, store.imageSize.cx, store.imageSize.cy,
                         image) ||
            !krd::ScaleArgbImage(image, newSize.cx, newSize.cy, resized))
            return FALSE;
        scaled.Paste(resized, i * newSize.cx, 0);
    }
    scaled.bitsPerPixel = 32;
    store.well = std::move(scaled);
    store.imageSize = newSize;
    // The scale accumulates: two resizes by 2.0 report 4.0.
    store.scale *= ratio;
    store.DropBitmap();
    return TRUE;
}

double CMFCToolBarImages::GetScale() const {
    return m_store->scale;
}

int CMFCToolBarImages::AddImage(HBITMAP bitmap, BOOL setBitsPerPixel) {
    krd::ArgbImage image;
    if (!krd::ReadBitmapImage(bitmap, image))
        return -1;
    Store& store = *m_store;
    // A non-empty set needs an equal height; an empty set takes the bitmap's height.
    if (store.Valid() && image.height != store.imageSize.cy) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (!store.Valid())
        store.imageSize.cy = image.height;
    const int whole = store.imageSize.cx > 0 ? image.width / store.imageSize.cx : 0;
    krd::ArgbImage images;
    // A bitmap narrower than one image fails with ERROR_INVALID_PARAMETER. Leftover columns past
    // the last whole image are cut off.
    if (whole <= 0 || !image.Crop(0, 0, whole * store.imageSize.cx, image.height, images)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    // With setBitsPerPixel, the well takes the new image's depth value without converting its
    // pixels. Otherwise depths are matched first.
    if (setBitsPerPixel && store.Valid())
        store.well.bitsPerPixel = images.bitsPerPixel;
    else
        store.MatchDepth(images, store.transparent);
    return store.Append(images);
}

// Copies one image of another set and returns its new index here, or -1. An empty set takes the
// other set's image size.
int CMFCToolBarImages::AddImage(const CMFCToolBarImages& other, int index) {
    const Store& from = *other.m_store;
    krd::ArgbImage image;
    if (index < 0 || index >= from.count ||
        !from.well.Crop(index * from.imageSize.cx, 0, from.imageSize.cx, from.imageSize.cy, image))
        return -1;
    Store& store = *m_store;
    if (!store.Valid())
        store.imageSize = from.imageSize;
    // An image of another size is made 32 bits with its own transparent colour, then scaled to
    // this set's size.
    if (image.width != store.imageSize.cx || image.height != store.imageSize.cy) {
        Store::To32Bits(image, from.transparent);
        krd::ArgbImage scaled;
        if (!krd::ScaleArgbImage(image, store.imageSize.cx, store.imageSize.cy, scaled))
            return -1;
        image = std::move(scaled);
    }
    store.MatchDepth(image, from.transparent);
    return store.Append(image);
}

int CMFCToolBarImages::AddIcon(HICON icon, BOOL alpha) {
    krd::ArgbImage image;
    if (!krd::ReadIconImage(icon, image))
        return -1;
    if (!alpha)
        for (std::uint32_t& p : image.pixels)
            p = (p >> 24) >= 128 ? (p | 0xFF000000u) : 0u;
    Store& store = *m_store;
    if (image.width != store.imageSize.cx || image.height != store.imageSize.cy) {
        krd::ArgbImage scaled;
        if (!krd::ScaleArgbImage(image, store.imageSize.cx, store.imageSize.cy, scaled))
            return -1;
        image = std::move(scaled);
    }
    image.bitsPerPixel = 32;
    // Icons are always 32 bits, so a shallower well is converted first, keyed with the set's own
    // colour.
    if (store.Valid() && store.well.bitsPerPixel < 32) {
        Store::To32Bits(store.well, store.transparent);
        store.DropBitmap();
    }
    return store.Append(image);
}

// Keeps the image size and transparent colour, so a later Load reuses the width.
void CMFCToolBarImages::Clear() {
    Store& store = *m_store;
    store.well = krd::ArgbImage();
    store.count = 0;
    store.scale = 1.0;
    store.DropBitmap();
}

BOOL CMFCToolBarImages::Draw(CDC* dc, int x, int y, int index, BOOL hilite, BOOL disabled) {
    const CSize size = m_store->imageSize;
    // Disabled takes precedence over highlighted.
    const auto effect = disabled ? krd::ImageEffect::Disabled
                        : hilite ? krd::ImageEffect::Highlighted
                                 : krd::ImageEffect::None;
    return m_store->Draw(dc, CRect(x, y, x + size.cx, y + size.cy), index, effect);
}

// Draws into the given rectangle, which may differ from the image size, and never highlights.
BOOL CMFCToolBarImages::DrawEx(CDC* dc, const CRect& rect, int index, BOOL disabled) {
    return m_store->Draw(dc, rect, index,
                         disabled ? krd::ImageEffect::Disabled : krd::ImageEffect::None);
}

// Reads the stored pixel without applying the transparent colour. Any index or coordinate out of
// range gives 0.
DWORD CMFCToolBarImages::GetPixel(int index, int x, int y) const {
    const Store& store = *m_store;
    if (index < 0 || index >= store.count || x < 0 || y < 0 || x >= store.imageSize.cx ||
        y >= store.imageSize.cy)
        return 0;
    return store.well.At(index * store.imageSize.cx + x, y);
}
