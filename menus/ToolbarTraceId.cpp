// ToolbarTraceId.cpp: the id the toolbar trace names a toolbar by.
#include <krd/menus/detail/ToolbarTraceId.h>

#include <krd/menus/CZUVAzuzBaseToolBar.h>

UINT krd::ToolbarTraceId(CZUVAzuzBaseToolBar* toolBar) {
    if (toolBar == nullptr || toolBar->GetResourceID() == static_cast<UINT>(-1))
        return 0;
    return toolBar->GetResourceID();
}
