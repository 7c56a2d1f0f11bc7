// CHelperDarstellungGrosseToolbar.cpp: the program's handlers of the large-icon menu entry.
#include <krd/menus/CHelperDarstellungGrosseToolbar.h>

namespace {

// One pair for the whole process, shared by every caller through the function-local static below.
struct Handlers {
    CHelperDarstellungGrosseToolbar::OnCommand onCommand;
    CHelperDarstellungGrosseToolbar::OnUpdate onUpdate;
};

Handlers& TheHandlers() {
    static Handlers handlers;
    return handlers;
}

} // namespace

// Replaces both handlers at once. An empty handler leaves its half unset, and Initialisiert then
// reports false.
void CHelperDarstellungGrosseToolbar::SetFctData(OnCommand onCommand, OnUpdate onUpdate) {
    TheHandlers() = Handlers{std::move(onCommand), std::move(onUpdate)};
}

BOOL CHelperDarstellungGrosseToolbar::Initialisiert() {
    return TheHandlers().onCommand && TheHandlers().onUpdate;
}

void CHelperDarstellungGrosseToolbar::OnDarstellungGrosseToolbar(CMFCToolBar* toolBar) {
    if (TheHandlers().onCommand)
        TheHandlers().onCommand(toolBar);
}

// Without an update handler the entry is shown disabled, so it cannot be chosen while its command
// would do nothing.
void CHelperDarstellungGrosseToolbar::OnUpdateDarstellungGrosseToolbar(CCmdUI* cmdUI) {
    if (TheHandlers().onUpdate)
        TheHandlers().onUpdate(cmdUI);
    else if (cmdUI != nullptr)
        cmdUI->Enable(FALSE);
}
