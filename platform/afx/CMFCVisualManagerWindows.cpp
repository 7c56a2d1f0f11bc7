// CMFCVisualManagerWindows.cpp: the visual manager of the system's themed look.
#include <krd/platform/afx/CMFCVisualManagerWindows.h>

IMPLEMENT_DYNCREATE(CMFCVisualManagerWindows, CMFCVisualManagerOfficeXP)

const krd::ui::LookScheme& CMFCVisualManagerWindows::GetLookScheme() const {
    return *krd::ui::LookSchemeForStyle(3);
}
