// CTooltipManager.cpp: the application's tooltip settings per kind.
#include <krd/platform/afx/CTooltipManager.h>

void CTooltipManager::SetTooltipParams(UINT types, CRuntimeClass* tooltipClass,
                                       CMFCToolTipInfo* params) {
    // The mask is walked one bit at a time over its low 16 bits; each set bit gets an entry of its
    // own, so one call with two kinds sets both.
    for (UINT bit = 1; bit != 0 && bit <= 0x8000; bit <<= 1) {
        if ((types & bit) == 0)
            continue;
        Setting& setting = m_settings[bit];
        setting.tooltipClass = tooltipClass;
        setting.hasParams = params != nullptr;
        // With no params the entry keeps default info and hasParams false, so CreateToolTip leaves
        // the control's defaults alone.
        setting.params = params != nullptr ? *params : CMFCToolTipInfo();
    }
}

CRuntimeClass* CTooltipManager::GetToolTipClass(UINT type) const {
    // The lookup uses the exact type value, so it matches the single-bit keys that
    // SetTooltipParams stores.
    const auto found = m_settings.find(type);
    if (found == m_settings.end() || found->second.tooltipClass == nullptr)
        return RUNTIME_CLASS(CMFCToolTipCtrl);
    return found->second.tooltipClass;
}

CMFCToolTipCtrl* CTooltipManager::CreateToolTip(UINT type) {
    CRuntimeClass* tooltipClass = GetToolTipClass(type);
    CObject* object = tooltipClass->CreateObject();
    auto* tooltip = dynamic_cast<CMFCToolTipCtrl*>(object);
    // A class that is not a CMFCToolTipCtrl is deleted and gives null; otherwise the caller owns
    // the new control.
    if (tooltip == nullptr) {
        delete object;
        return nullptr;
    }
    const auto found = m_settings.find(type);
    if (found != m_settings.end() && found->second.hasParams)
        tooltip->SetParams(&found->second.params);
    return tooltip;
}
