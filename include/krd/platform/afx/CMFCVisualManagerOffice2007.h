// CMFCVisualManagerOffice2007.h: the visual manager of the four "Office 2007" looks: blue, black,
// silver and translucent aqua.
#pragma once

#include <krd/platform/afx/CMFCVisualManagerOffice2003.h>

class KRD_API CMFCVisualManagerOffice2007 : public CMFCVisualManagerOffice2003 {
    DECLARE_DYNCREATE(CMFCVisualManagerOffice2007)
public:
    enum Style {
        Office2007_LunaBlue,
        Office2007_ObsidianBlack,
        Office2007_Aqua,
        Office2007_Silver,
    };

    /// Chooses the look of the managers of this class; when one is the application's manager,
    /// its look becomes the current one at once. FALSE for a style outside the enumeration.
    static BOOL SetStyle(Style style);
    static Style GetStyle();

    const krd::ui::LookScheme& GetLookScheme() const override;
};
