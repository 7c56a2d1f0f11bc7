// CMFCVisualManagerOfficeXP.cpp: the visual manager of the flat look with pale blue selections.
#include <krd/platform/afx/CMFCVisualManagerOfficeXP.h>

IMPLEMENT_DYNCREATE(CMFCVisualManagerOfficeXP, CMFCVisualManager)

const krd::ui::LookScheme& CMFCVisualManagerOfficeXP::GetLookScheme() const {
    return *krd::ui::LookSchemeForStyle(1);
}
