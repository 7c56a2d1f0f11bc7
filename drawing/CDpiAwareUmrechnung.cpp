// CDpiAwareUmrechnung.cpp: the screen's resolution, read once, and the conversions built on it.
#include <krd/drawing/CDpiAwareUmrechnung.h>

#include <krd/platform/system/MulDiv.h>
#include <krd/platform/ui/DeviceContext.h>

const double LargeImageRatio_Big = 2.0;

namespace {

constexpr int kDesignDpi = 96;

// Every window of the headless station has the screen's resolution, so the screen's device
// context answers for the main window's client area too.
int ReadScreenCaps(int index) {
    HDC screen = GetDC(nullptr);
    const int value = GetDeviceCaps(screen, index);
    ReleaseDC(nullptr, screen);
    return value > 0 ? value : kDesignDpi;
}

} // namespace

int CDpiAwareUmrechnung::GetLogPixelSX() {
    static const int dpi = ReadScreenCaps(LOGPIXELSX);
    return dpi;
}

int CDpiAwareUmrechnung::GetLogPixelSY() {
    static const int dpi = ReadScreenCaps(LOGPIXELSY);
    return dpi;
}

int CDpiAwareUmrechnung::PixelXToScreenInt(int v) {
    return MulDiv(v, GetLogPixelSX(), kDesignDpi);
}
int CDpiAwareUmrechnung::PixelYToScreenInt(int v) {
    return MulDiv(v, GetLogPixelSY(), kDesignDpi);
}

double CDpiAwareUmrechnung::PixelXToScreenDouble(double v) {
    return GetLogPixelSX() * v / 96.0;
}

double CDpiAwareUmrechnung::PixelYToScreenDouble(double v) {
    return GetLogPixelSY() * v / 96.0;
}

int CDpiAwareUmrechnung::ScreenXToPixelInt(int v) {
    return MulDiv(v, kDesignDpi, GetLogPixelSX());
}
int CDpiAwareUmrechnung::ScreenYToPixelInt(int v) {
    return MulDiv(v, kDesignDpi, GetLogPixelSY());
}
