// ImageCanvas.h: what the image tests draw on and look at: a memory device context with a
// bitmap of its own, the pixels of bitmaps, and pictures written as PNG files.
#pragma once

#include <krd/platform/ui.h>

#include "support/MemoryCanvas.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace krd::test {

/// A memory canvas whose picture can be written as a PNG file.
class ImageCanvas : public MemoryCanvas {
public:
    using MemoryCanvas::MemoryCanvas;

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
            Gdiplus::Bitmap* picture = Gdiplus::Bitmap::FromHBITMAP(bitmap(), nullptr);
            const std::u16string wide(path.begin(), path.end());
            const bool ok = picture && picture->Save(reinterpret_cast<const WCHAR*>(wide.c_str()),
                                                     &encoder.Clsid, nullptr) == Gdiplus::Ok;
            delete picture;
            return ok;
        }
        return false;
    }
};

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
