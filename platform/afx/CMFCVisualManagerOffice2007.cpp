// CMFCVisualManagerOffice2007.cpp: the visual manager of the four "Office 2007" looks.
#include <krd/platform/afx/CMFCVisualManagerOffice2007.h>

#include <atomic>

IMPLEMENT_DYNCREATE(CMFCVisualManagerOffice2007, CMFCVisualManagerOffice2003)

namespace {

std::atomic<CMFCVisualManagerOffice2007::Style>& CurrentStyle() {
    static std::atomic<CMFCVisualManagerOffice2007::Style> style{
        CMFCVisualManagerOffice2007::Office2007_LunaBlue};
    return style;
}

/// The style numbers of the application-look table for the four looks.
int StyleNumber(CMFCVisualManagerOffice2007::Style style) {
    switch (style) {
    case CMFCVisualManagerOffice2007::Office2007_ObsidianBlack:
        return 7;
    case CMFCVisualManagerOffice2007::Office2007_Silver:
        return 8;
    case CMFCVisualManagerOffice2007::Office2007_Aqua:
        return 9;
    case CMFCVisualManagerOffice2007::Office2007_LunaBlue:
    default:
        return 6;
    }
}

} // namespace

BOOL CMFCVisualManagerOffice2007::SetStyle(Style style) {
    if (style < Office2007_LunaBlue || style > Office2007_Silver)
        return FALSE;
    CurrentStyle().store(style);
    // While one of the four looks is shown, the new one takes its place.
    const int shown = krd::ui::CurrentLookScheme().style;
    if (shown >= 6 && shown <= 9)
        krd::ui::SetCurrentLookScheme(*krd::ui::LookSchemeForStyle(StyleNumber(style)));
    return TRUE;
}

CMFCVisualManagerOffice2007::Style CMFCVisualManagerOffice2007::GetStyle() {
    return CurrentStyle().load();
}

const krd::ui::LookScheme& CMFCVisualManagerOffice2007::GetLookScheme() const {
    return *krd::ui::LookSchemeForStyle(StyleNumber(GetStyle()));
}
