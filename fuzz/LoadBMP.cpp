// LoadBMP.cpp: fuzzes reading ".bmp" files with LoadBMP and drawing them with DrawDIB. The input
// goes to a file of the run's own work folder, which is removed at exit.
#include <krd/drawing.h>
#include <krd/platform/system.h>
#include <krd/platform/ui.h>

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

HDC DrawingContext() {
    static HDC dc = [] {
        HDC memory = CreateCompatibleDC(nullptr);
        HDC screen = GetDC(nullptr);
        SelectObject(memory, CreateCompatibleBitmap(screen, 16, 16));
        ReleaseDC(nullptr, screen);
        return memory;
    }();
    return dc;
}

/// Bitmaps beyond this many pixels are loaded, not drawn: a few bytes of run-length data can
/// make a picture of a hundred million pixels, which is no fault, but takes seconds to draw.
bool Drawable(HGLOBAL dib) {
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
    const std::int64_t pixels = header == nullptr ? 0
                                                  : std::int64_t(header->biWidth) *
                                                        std::abs(std::int64_t(header->biHeight));
    GlobalUnlock(dib);
    return pixels <= (std::int64_t(1) << 22);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = krd::fuzz::WriteInput("input.bmp", data, size);
    HGLOBAL dib = nullptr;
    CPalette palette;
    if (LoadBMP(path.c_str(), &dib, &palette)) {
        krd::fuzz::Check(GlobalSize(dib) + 14 == size, "LoadBMP holds the file without its header");
        if (Drawable(dib))
            DrawDIB(DrawingContext(), dib, &palette, CRect(0, 0, 16, 16));
        GlobalFree(dib);
    }
    return 0;
}
