// VisualManagerSuite.h: the one call through which the programs switch the application's look
// by a style number.
#pragma once

#include <krd/platform/base/KrdApi.h>

/// Applies the look of the style number and repaints the process's top-level windows: 0 the
/// classic grey look, 1 the flat look, 2 blue bars, 3 the system's themed look, 4 the modern
/// look, 6 to 9 the blue, black, silver and translucent looks of the same family, 10 light blue
/// glass. Any other number (5 among them) changes nothing.
KRD_API void BCGPSetVisualManagerSuite(int style);
