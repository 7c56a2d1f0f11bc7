// CMFCVisualManagerOffice2003.h: the visual manager of the look with blue gradient bars and
// orange hot parts.
#pragma once

#include <krd/platform/afx/CMFCVisualManagerOfficeXP.h>

class KRD_API CMFCVisualManagerOffice2003 : public CMFCVisualManagerOfficeXP {
    DECLARE_DYNCREATE(CMFCVisualManagerOffice2003)
public:
    const krd::ui::LookScheme& GetLookScheme() const override;
};
