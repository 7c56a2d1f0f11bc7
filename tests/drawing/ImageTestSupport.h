// ImageTestSupport.h: images made for the tests and a way to read the pixels of a bitmap handle.
#pragma once

#include "support/MemoryCanvas.h"

#include <krd/drawing.h>
#include <krd/platform/ui.h>

#include <memory>
#include <string>

namespace krd::test {

/// A 37 x 23 image: opaque colour bands on the right, fully transparent on the left third,
/// half transparent green in the middle column block.
inline Gdiplus::Bitmap* MakeTestImage() {
    auto* bitmap = new Gdiplus::Bitmap(37, 23, Gdiplus::PixelFormat32bppARGB);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) {
            Gdiplus::Color c(0, 0, 0, 0);
            if (x >= 25)
                c = y < 11 ? Gdiplus::Color(255, 0, 0, 255) : Gdiplus::Color(255, 255, 255, 0);
            else if (x >= 12)
                c = Gdiplus::Color(128, 0, 255, 0);
            bitmap->SetPixel(x, y, c);
        }
    return bitmap;
}

inline std::string DataFile(const char* name) {
    return std::string(KRD_TEST_DATA_DIR) + "/" + name;
}

} // namespace krd::test
