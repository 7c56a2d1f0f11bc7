// ico_file.cpp: fuzzes reading ".ico" files with LoadImageA (at the file's own size and at a
// size that makes it choose and scale) and drawing and taking apart what it loads. The input
// goes to a file of the run's own work folder, which is removed at exit.
#include <krd/platform/base/LastError.h>
#include <krd/platform/ui.h>

#include "FuzzSupport.h"

#include <cstdint>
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

void Exercise(HICON icon, int size) {
    ICONINFO info{};
    krd::fuzz::Check(GetIconInfo(icon, &info) != FALSE, "a loaded icon has its bitmaps");
    BITMAP color{};
    GetObjectA(info.hbmColor, sizeof color, &color);
    krd::fuzz::Check(size == 0 || (color.bmWidth == size && color.bmHeight == size),
                     "the icon has the size asked for");
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DrawIconEx(DrawingContext(), 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
    krd::fuzz::Check(DestroyIcon(icon) != FALSE, "a loaded icon can be destroyed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = krd::fuzz::WriteInput("input.ico", data, size);
    for (int wanted : {0, 20}) {
        HANDLE icon =
            LoadImageA(nullptr, path.c_str(), IMAGE_ICON, wanted, wanted, LR_LOADFROMFILE);
        if (icon)
            Exercise(static_cast<HICON>(icon), wanted);
        else
            krd::fuzz::Check(GetLastError() == ERROR_INVALID_DATA,
                             "a file that does not load is reported as damaged");
    }
    return 0;
}
