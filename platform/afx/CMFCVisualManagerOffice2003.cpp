// CMFCVisualManagerOffice2003.cpp: the visual manager of the look with blue gradient bars.
#include <krd/platform/afx/CMFCVisualManagerOffice2003.h>

IMPLEMENT_DYNCREATE(CMFCVisualManagerOffice2003, CMFCVisualManagerOfficeXP)

const krd::ui::LookScheme& CMFCVisualManagerOffice2003::GetLookScheme() const {
    return *krd::ui::LookSchemeForStyle(2);
}
