// ToolbarTraceId.h: the id the toolbar trace names a toolbar by (installed at library start).
#pragma once

#include <krd/platform/base.h>

class CZUVAzuzBaseToolBar;

namespace krd {
/// The resource id the toolbar was last loaded from; 0 for none.
UINT ToolbarTraceId(CZUVAzuzBaseToolBar* toolBar);
} // namespace krd
