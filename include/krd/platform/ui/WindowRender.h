// WindowRender.h: what a window shows, written as a PNG picture (tests and the demo look at it).
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/ui/WinUser.h>

namespace krd {

/// Paints the window with all its children now and writes the picture of it, frame included,
/// to the PNG file at the Linux path. Runs on the thread that owns the window. FALSE (with
/// the last error) for an unknown window or a file that cannot be written.
KRD_API BOOL RenderWindowToPng(HWND hwnd, const char* path);

} // namespace krd
