// CTooltipManager.h: which tooltip class and parameters the application's tooltips of each kind
// use; it makes the tooltip controls.
#pragma once

#include <krd/platform/afx/CMFCToolTipCtrl.h>

#include <map>

// Kinds of tooltips (combinable; 0xFFFF all).
#define AFX_TOOLTIP_TYPE_DEFAULT 0x0001
#define AFX_TOOLTIP_TYPE_TOOLBAR 0x0002
#define AFX_TOOLTIP_TYPE_TAB 0x0004
#define AFX_TOOLTIP_TYPE_MINIFRAME 0x0008
#define AFX_TOOLTIP_TYPE_DOCKBAR 0x0010
#define AFX_TOOLTIP_TYPE_EDIT 0x0020
#define AFX_TOOLTIP_TYPE_BUTTON 0x0040
#define AFX_TOOLTIP_TYPE_TOOLBOX 0x0080
#define AFX_TOOLTIP_TYPE_PLANNER 0x0100
#define AFX_TOOLTIP_TYPE_RIBBON 0x0200
#define AFX_TOOLTIP_TYPE_CAPTIONBAR 0x0400
#define AFX_TOOLTIP_TYPE_ALL 0xFFFF

/// The application's tooltip settings per kind.
class KRD_API CTooltipManager : public CObject {
public:
    CTooltipManager() = default;
    ~CTooltipManager() override = default;

    /// The class (derived from CMFCToolTipCtrl, creatable) and parameters of the kinds' tooltips;
    /// a null class means the plain CMFCToolTipCtrl.
    void SetTooltipParams(UINT types, CRuntimeClass* tooltipClass = nullptr,
                          CMFCToolTipInfo* params = nullptr);
    /// A new tooltip control of the kind's class with its parameters (the caller owns it).
    CMFCToolTipCtrl* CreateToolTip(UINT type);
    CRuntimeClass* GetToolTipClass(UINT type) const;

private:
    struct Setting {
        CRuntimeClass* tooltipClass = nullptr;
        CMFCToolTipInfo params;
        bool hasParams = false;
    };
    std::map<UINT, Setting> m_settings; ///< by single kind bit
};
