// Screen.cpp: the headless screen's resolution from KRD_DPI and its pixel surface.
#include "Screen.h"

#include "DisplayBackend.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace krd {

namespace {

/// KRD_DPI when it holds a whole number from 24 to 2400; else what the desktop asks for
/// (Xft.dpi on X11); else 96.
int ReadDpiSetting() {
    const char* text = std::getenv("KRD_DPI");
    if (text != nullptr && *text != '\0') {
        char* end = nullptr;
        const long value = std::strtol(text, &end, 10);
        if (*end == '\0' && value >= 24 && value <= 2400)
            return static_cast<int>(value);
    }
    const int desktop = ui::TheDisplay().DesktopDpi();
    return desktop >= 24 && desktop <= 2400 ? desktop : 96;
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
