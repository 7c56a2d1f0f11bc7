// SystemColors.h: the system's colours by index (COLOR_WINDOW, COLOR_BTNFACE, ...), taken from
// the current look.
#pragma once

#include <krd/platform/base/WinTypes.h>

namespace krd::ui {

/// The colour of a system colour index in the current look; the face colour for an index the
/// look does not name.
COLORREF SystemColor(int index);

} // namespace krd::ui
