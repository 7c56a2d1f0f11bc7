// CMFCVisualManagerVS2005.cpp: the visual manager of the modern look.
#include <krd/platform/afx/CMFCVisualManagerVS2005.h>

IMPLEMENT_DYNCREATE(CMFCVisualManagerVS2005, CMFCVisualManagerOffice2003)

const krd::ui::LookScheme& CMFCVisualManagerVS2005::GetLookScheme() const {
    return *krd::ui::LookSchemeForStyle(4);
}
