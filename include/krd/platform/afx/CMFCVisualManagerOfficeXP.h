// CMFCVisualManagerOfficeXP.h: the visual manager of the flat look with pale blue selections.
#pragma once

#include <krd/platform/afx/CMFCVisualManager.h>

class KRD_API CMFCVisualManagerOfficeXP : public CMFCVisualManager {
    DECLARE_DYNCREATE(CMFCVisualManagerOfficeXP)
public:
    const krd::ui::LookScheme& GetLookScheme() const override;
};
