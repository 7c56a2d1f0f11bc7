// VisualManagerSuite.cpp: switching the application's look by a style number.
#include <krd/platform/afx/CMFCVisualManagerOffice2007.h>
#include <krd/platform/afx/CMFCVisualManagerVS2005.h>
#include <krd/platform/afx/CMFCVisualManagerWindows7.h>
#include <krd/platform/afx/VisualManagerSuite.h>

namespace {

/// The manager class of a style number (choosing the style of the four related looks on the
/// way); null for a number without a look.
CRuntimeClass* ManagerClassOf(int style) {
    using Office2007 = CMFCVisualManagerOffice2007;
    switch (style) {
    case 0:
        return RUNTIME_CLASS(CMFCVisualManager);
    case 1:
        return RUNTIME_CLASS(CMFCVisualManagerOfficeXP);
    case 2:
        return RUNTIME_CLASS(CMFCVisualManagerOffice2003);
    case 3:
        return RUNTIME_CLASS(CMFCVisualManagerWindows);
    case 4:
        return RUNTIME_CLASS(CMFCVisualManagerVS2005);
    case 6:
        Office2007::SetStyle(Office2007::Office2007_LunaBlue);
        return RUNTIME_CLASS(Office2007);
    case 7:
        Office2007::SetStyle(Office2007::Office2007_ObsidianBlack);
        return RUNTIME_CLASS(Office2007);
    case 8:
        Office2007::SetStyle(Office2007::Office2007_Silver);
        return RUNTIME_CLASS(Office2007);
    case 9:
        Office2007::SetStyle(Office2007::Office2007_Aqua);
        return RUNTIME_CLASS(Office2007);
    case 10:
        return RUNTIME_CLASS(CMFCVisualManagerWindows7);
    default:
        return nullptr;
    }
}

} // namespace

void BCGPSetVisualManagerSuite(int style) {
    CRuntimeClass* managerClass = ManagerClassOf(style);
    if (managerClass == nullptr)
        return;
    CMFCVisualManager::SetDefaultManager(managerClass);
    CMFCVisualManager::RedrawAll();
}
