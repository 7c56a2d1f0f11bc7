// Screen.h: the headless screen: its resolution, size and pixels.
#pragma once

#include <cairo.h>

namespace krd {

/// Dots per inch of the screen in both directions: KRD_DPI when it holds a whole number from 24
/// to 2400, else the desktop's (Xft.dpi on X11), else 96. Read once per process.
int ScreenDpi();
/// A length in design pixels (at 96 dots per inch) at the screen's resolution, rounded.
int ScaleToScreen(int designPixels);

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

/// The screen's pixels (RGB24), made on first use.
cairo_surface_t* ScreenSurface();

} // namespace krd
