// CHelperDarstellungGrosseToolbar.h: the program's handlers of the large-icon menu entry.
#pragma once

#include <krd/platform/afx.h>

#include <functional>

/// The command and command-UI handlers of the large-icon choice, set by the program.
class KRD_API CHelperDarstellungGrosseToolbar {
public:
    using OnCommand = std::function<void(CMFCToolBar*)>;
    using OnUpdate = std::function<void(CCmdUI*)>;

    static void SetFctData(OnCommand onCommand, OnUpdate onUpdate);
    /// TRUE when both handlers are set.
    static BOOL Initialisiert();
    static void OnDarstellungGrosseToolbar(CMFCToolBar* toolBar);
    /// The update handler's state, or disabled without one.
    static void OnUpdateDarstellungGrosseToolbar(CCmdUI* cmdUI);
};
