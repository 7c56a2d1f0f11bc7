// ImageCanvas.h: what the image tests draw on and look at: a memory device context with a
// bitmap of its own, the pixels of bitmaps, and pictures written as PNG files.
#pragma once

#include <krd/platform/ui.h>

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace krd::test {

/// A memory device context with a bitmap of the size selected, filled with a colour.
class ImageCanvas {
public:
    ImageCanvas(int width, int height, COLORREF fill) {
        HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        m_bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        m_old = SelectObject(m_dc, m_bitmap);
        HBRUSH brush = CreateSolidBrush(fill);
        RECT all{0, 0, width, height};
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
    }
    ~ImageCanvas() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    ImageCanvas(const ImageCanvas&) = delete;
    ImageCanvas& operator=(const ImageCanvas&) = delete;

    HDC dc() const { return m_dc; }
    CDC* cdc() const { return CDC::FromHandle(m_dc); }
    COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }

    /// Writes the canvas as a PNG file into the test's folder and, when KRD_KEEP_PICTURES names
    /// a folder, there too, for a person to look at.
    void Save(const std::string& name) const {
        EXPECT_TRUE(SaveTo(TestRoot() + "/" + name));
        if (const char* keep = std::getenv("KRD_KEEP_PICTURES"))
            SaveTo(std::string(keep) + "/" + name);
    }

private:
    bool SaveTo(const std::string& path) const {
        UINT count = 0, size = 0;
        Gdiplus::GetImageEncodersSize(&count, &size);
        std::vector<Gdiplus::ImageCodecInfo> encoders(count);
        Gdiplus::GetImageEncoders(count, size, encoders.data());
        for (const auto& encoder : encoders) {
            if (std::u16string(reinterpret_cast<const char16_t*>(encoder.MimeType)) != u"image/png")
                continue;
            Gdiplus::Bitmap* bitmap = Gdiplus::Bitmap::FromHBITMAP(m_bitmap, nullptr);
            const std::u16string wide(path.begin(), path.end());
            const bool ok = bitmap && bitmap->Save(reinterpret_cast<const WCHAR*>(wide.c_str()),
                                                   &encoder.Clsid, nullptr) == Gdiplus::Ok;
            delete bitmap;
            return ok;
        }
        return false;
    }

    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

/// The colour of a bitmap's pixel, read through a memory device context.
inline COLORREF BitmapPixel(HBITMAP bitmap, int x, int y) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF color = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return color;
}

/// The size and depth of a bitmap.
inline BITMAP BitmapInfo(HBITMAP bitmap) {
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    return info;
}

/// Whether two colours differ by at most tolerance in each channel.
inline bool Near(COLORREF a, COLORREF b, int tolerance = 3) {
    return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= tolerance &&
           std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= tolerance &&
           std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= tolerance;
}

} // namespace krd::test
