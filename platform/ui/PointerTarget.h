// PointerTarget.h: which window of a top-level window's tree the pointer is over.
#pragma once

#include <krd/platform/ui/WinUser.h>

namespace krd::ui {

/// The deepest visible window of the top-level window's tree whose client area holds the point
/// (screen coordinates), with the point in that window's client coordinates. Null when the
/// point lies outside every client area, or when the window or one above it is disabled: a
/// window kept from input (the owner under a modal dialog) gets no mouse messages.
HWND ClientWindowUnderPoint(HWND topLevel, POINT screen, POINT& client);

} // namespace krd::ui
