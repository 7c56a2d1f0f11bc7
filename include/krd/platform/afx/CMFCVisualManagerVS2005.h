// CMFCVisualManagerVS2005.h: the visual manager of the modern look: muted blue-grey captions and
// cool light faces.
#pragma once

#include <krd/platform/afx/CMFCVisualManagerOffice2003.h>

class KRD_API CMFCVisualManagerVS2005 : public CMFCVisualManagerOffice2003 {
    DECLARE_DYNCREATE(CMFCVisualManagerVS2005)
public:
    const krd::ui::LookScheme& GetLookScheme() const override;
};
