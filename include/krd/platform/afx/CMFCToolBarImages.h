// CMFCToolBarImages.h: a set of equally sized images kept side by side in one bitmap, as
// toolbars and image lists draw them.
#pragma once

#include <krd/platform/base/AfxCoordinates.h>
#include <krd/platform/base/CObject.h>
#include <krd/platform/ui/CDC.h>

#include <memory>

/// The images of a toolbar: one row of images of one size, kept as 0xAARRGGBB pixels with their
/// colour depth as loaded (8, 24 or 32 bits). Sets of fewer than 32 bits have no alpha channel:
/// their transparent colour (when set) becomes transparent when drawn. A set is not copyable;
/// AddImage copies single images between sets.
class KRD_API CMFCToolBarImages : public CObject {
public:
    CMFCToolBarImages();
    ~CMFCToolBarImages() override;
    CMFCToolBarImages(const CMFCToolBarImages&) = delete;
    CMFCToolBarImages& operator=(const CMFCToolBarImages&) = delete;

    /// Loads a bitmap resource (null instance: the program) as the set, or appends its images
    /// with add. FALSE with the resource functions' last error, ERROR_INVALID_DATA for a damaged
    /// bitmap, or ERROR_INVALID_PARAMETER when an appended bitmap's height differs from the set.
    BOOL Load(UINT resourceId, HINSTANCE instance = nullptr, BOOL add = FALSE);
    BOOL Load(LPCSTR resourceName, HINSTANCE instance = nullptr, BOOL add = FALSE);

    /// Whether the set has a bitmap (it may still hold no whole image).
    BOOL IsValid() const;
    /// The whole images in the bitmap.
    int GetCount() const;
    /// The size of one image (16 x 15 until set). With updateCount the count is computed anew
    /// from the bitmap's width; without, it stays (the bitmap is not touched either way).
    void SetImageSize(SIZE size, BOOL updateCount = FALSE);
    CSize GetImageSize() const;
    /// The colour depth as loaded or converted: 8, 24 or 32; 0 without a bitmap.
    int GetBitsPerPixel() const;

    /// The colour drawn transparent in sets without alpha channel; (COLORREF)-1 for none.
    void SetTransparentColor(COLORREF color);
    COLORREF GetTransparentColor() const;

    /// A bitmap with the set's pixels (alpha dropped), owned by the set and replaced when the set
    /// changes; null without images.
    HBITMAP GetImageWell() const;

    /// Makes the set 32 bits deep with an alpha channel: pixels of the transparent colour (the
    /// argument, or the set's own when it is (COLORREF)-1) become fully transparent. A set that
    /// is already 32 bits deep stays as it is. FALSE without a bitmap.
    BOOL ConvertTo32Bits(COLORREF transparent = (COLORREF)-1);

    /// Scales every image by ratio with smoothing, each image on its own so that neighbours
    /// do not bleed into each other; the image size follows (rounded, at least 1). The set
    /// becomes 32 bits deep. FALSE for a ratio that is not positive or without a bitmap.
    BOOL SmoothResize(double ratio);
    /// The product of the ratios SmoothResize applied so far (1.0 for a new or cleared set).
    double GetScale() const;

    /// Appends the whole images of the bitmap (its height must be the image height; the
    /// first bitmap of an empty set sets the height). With setBitsPerPixel the set takes the
    /// bitmap's colour depth. The index of the first appended image, or -1.
    int AddImage(HBITMAP bitmap, BOOL setBitsPerPixel = FALSE);
    /// Appends image index of the other set, scaled smoothly to this set's image size when the
    /// sizes differ. The new image's index, or -1 for an index outside the other set.
    int AddImage(const CMFCToolBarImages& other, int index);
    /// Appends the icon scaled to the image size. With alpha its alpha channel is kept, else it
    /// is cut to fully opaque or transparent as its mask. The new index, or -1.
    int AddIcon(HICON icon, BOOL alpha = FALSE);

    /// Removes every image; the image size and transparent colour stay.
    void Clear();

    /// Draws image index with its top-left corner at (x, y) in its own size. disabled draws the
    /// greyed form of disabled buttons; hilite draws it a little brighter. FALSE for an index
    /// outside the set or a device context that cannot be drawn on.
    BOOL Draw(CDC* dc, int x, int y, int index, BOOL hilite = FALSE, BOOL disabled = FALSE);
    /// Draws image index stretched smoothly into rect (large icons).
    BOOL DrawEx(CDC* dc, const CRect& rect, int index, BOOL disabled = FALSE);

    /// The colour of image index at (x, y) as 0xAARRGGBB, straight alpha, before transparency
    /// is applied; 0 outside. For checks of the set's pixels.
    DWORD GetPixel(int index, int x, int y) const;

private:
    struct Store;
    std::unique_ptr<Store> m_store;
};
