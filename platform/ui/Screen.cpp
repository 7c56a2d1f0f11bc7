// Screen.cpp: the headless screen's resolution from KRD_DPI and its pixel surface.
#include "Screen.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace krd {

namespace {

int ReadDpiSetting() {
    const char* text = std::getenv("KRD_DPI");
    if (!text || !*text)
        return 96;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 24 || value > 2400)
        return 96;
    return static_cast<int>(value);
}

} // namespace

int ScreenDpi() {
    static const int dpi = ReadDpiSetting();
    return dpi;
}

int ScaleToScreen(int designPixels) {
    const long scaled = static_cast<long>(designPixels) * ScreenDpi();
    return static_cast<int>(scaled >= 0 ? (scaled + 48) / 96 : -((-scaled + 48) / 96));
}

cairo_surface_t* ScreenSurface() {
    static cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kScreenWidth, kScreenHeight);
    return surface;
}

} // namespace krd
