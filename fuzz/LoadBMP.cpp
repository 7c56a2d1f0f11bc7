// LoadBMP.cpp: fuzzes reading ".bmp" files with LoadBMP and drawing them with DrawDIB.
#include <krd/drawing.h>
#include <krd/platform/system.h>
#include <krd/platform/ui.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

const std::string& InputPath() {
    static const std::string path = "/tmp/krd-fuzz-loadbmp-" + std::to_string(getpid()) + ".bmp";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FILE* file = std::fopen(InputPath().c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    HGLOBAL dib = nullptr;
    CPalette palette;
    if (LoadBMP(InputPath().c_str(), &dib, &palette)) {
        static HDC dc = [] {
            HDC memory = CreateCompatibleDC(nullptr);
            HDC screen = GetDC(nullptr);
            SelectObject(memory, CreateCompatibleBitmap(screen, 16, 16));
            ReleaseDC(nullptr, screen);
            return memory;
        }();
        DrawDIB(dc, dib, &palette, CRect(0, 0, 16, 16));
        GlobalFree(dib);
    }
    return 0;
}
