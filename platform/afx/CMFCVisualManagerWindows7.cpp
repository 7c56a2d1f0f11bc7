// CMFCVisualManagerWindows7.cpp: the visual manager of the look with light blue glass frames.
#include <krd/platform/afx/CMFCVisualManagerWindows7.h>

IMPLEMENT_DYNCREATE(CMFCVisualManagerWindows7, CMFCVisualManagerWindows)

const krd::ui::LookScheme& CMFCVisualManagerWindows7::GetLookScheme() const {
    return *krd::ui::LookSchemeForStyle(10);
}
