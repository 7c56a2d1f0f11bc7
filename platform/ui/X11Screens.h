// X11Screens.h: the screens of the X server (RandR), the desktop's work area and the resolution
// the desktop asks programs to draw at.
#pragma once

#include "DisplayBackend.h"
#include "X11Properties.h"

#include <vector>

namespace krd::ui::x11 {

/// The monitors RandR reports (the primary one first), each with the part of the desktop's work
/// area (_NET_WORKAREA) on it; the whole screen when RandR has none to tell.
std::vector<MonitorArea> ReadMonitors(xcb_connection_t* connection, xcb_screen_t* screen,
                                      const Atoms& atoms);
/// Xft.dpi of the server's resources, or 0.
int ReadDesktopDpi(xcb_connection_t* connection, xcb_screen_t* screen);
/// The value of "Xft.dpi" in a resource text, or 0 when it holds none that fits.
int DpiOfResources(const std::string& resources);

} // namespace krd::ui::x11
