// CMFCVisualManagerWindows7.h: the visual manager of the look with light blue glass frames and
// grey two-tone buttons.
#pragma once

#include <krd/platform/afx/CMFCVisualManagerWindows.h>

class KRD_API CMFCVisualManagerWindows7 : public CMFCVisualManagerWindows {
    DECLARE_DYNCREATE(CMFCVisualManagerWindows7)
public:
    const krd::ui::LookScheme& GetLookScheme() const override;
};
