// Display.h: which display the program's windows appear on.
#pragma once

#include <krd/platform/base/KrdApi.h>

namespace krd {

/// "x11" when the windows appear on an X11 display, "headless" when they live only in their
/// pictures (no DISPLAY, a server that does not answer, or KRD_DISPLAY=headless). The choice
/// is made once, at the first window or at this call.
KRD_API const char* DisplayBackendName();

/// Waits until the display has taken everything the program's windows showed so far (on X11 a
/// round trip to the server: its pixels are on the screen). Headless: returns at once.
KRD_API void WaitForDisplay();

} // namespace krd
