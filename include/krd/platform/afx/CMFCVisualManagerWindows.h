// CMFCVisualManagerWindows.h: the visual manager of the system's themed look: a blue frame with
// rounded caption, beige faces and rounded buttons.
#pragma once

#include <krd/platform/afx/CMFCVisualManagerOfficeXP.h>

class KRD_API CMFCVisualManagerWindows : public CMFCVisualManagerOfficeXP {
    DECLARE_DYNCREATE(CMFCVisualManagerWindows)
public:
    const krd::ui::LookScheme& GetLookScheme() const override;
};
