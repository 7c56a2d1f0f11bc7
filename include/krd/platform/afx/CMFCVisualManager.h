// CMFCVisualManager.h: the application's look: the visual manager that chooses the look the
// station's renderer draws every window in, and its redrawing of all windows.
#pragma once

#include <krd/platform/base/CObject.h>
#include <krd/platform/ui/LookRenderer.h>
#include <krd/platform/ui/LookScheme.h>

/// The base of the visual managers. Each manager class stands for one look (a scheme of the
/// station's one renderer); the base class draws the classic grey look. The application has one
/// manager at a time; making it makes its look the station's current one.
class KRD_API CMFCVisualManager : public CObject {
    DECLARE_DYNCREATE(CMFCVisualManager)
public:
    CMFCVisualManager();
    ~CMFCVisualManager() override;

    /// Makes a manager of the class the application's and its look the current one; windows
    /// show it when they are painted next (RedrawAll). A null class, or one that is no creatable
    /// visual manager, changes nothing.
    static void SetDefaultManager(CRuntimeClass* managerClass);
    /// The application's manager; the first call without a manager set makes one of the base
    /// class.
    static CMFCVisualManager* GetInstance();
    /// Drops the application's manager; the current look stays until another manager is made.
    /// With autoDestroyOnly only a manager the framework made itself is dropped.
    static void DestroyInstance(BOOL autoDestroyOnly = FALSE);
    /// Repaints every top-level window of the process with its frame and children in the
    /// current look.
    static void RedrawAll();

    /// The look this manager draws in.
    virtual const krd::ui::LookScheme& GetLookScheme() const;
    krd::ui::LookRenderer GetRenderer() const { return krd::ui::LookRenderer(GetLookScheme()); }
};
