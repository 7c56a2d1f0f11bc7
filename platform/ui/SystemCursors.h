// SystemCursors.h: which system cursor (IDC_ id) a cursor handle is.
#pragma once

#include <krd/platform/ui/WinUser.h>

namespace krd::ui {

/// The IDC_ number of a system cursor (32512 for the arrow, ...), or 0 for another handle.
UINT SystemCursorIdOf(HCURSOR cursor);

} // namespace krd::ui
