// Display.h: which display the program's windows appear on.
#pragma once

#include <krd/platform/base/KrdApi.h>

namespace krd {

/// "x11" when the windows appear on an X11 display, "headless" when they live only in their
/// pictures (no DISPLAY, a server that does not answer, or KRD_DISPLAY=headless). The choice
/// is made once, at the first window or at this call.
KRD_API const char* DisplayBackendName();

} // namespace krd
