// InstanceRegistry.h: the process's record of its loaded modules by handle and readable name.
#pragma once

#include <krd/core/CDTemplateArray.h>
#include <krd/diagnostics/detail/CrashReport.h>
#include <krd/platform/base.h>

/// One registered module: its handle (its base address) and the name it chose ("krd dll").
class KRD_API CInstanceData : public CObject {
public:
    CInstanceData(HINSTANCE instance, const CString& name);
    CInstanceData(const CInstanceData& other);
    CInstanceData& operator=(const CInstanceData& other);

    HINSTANCE m_hInstance;
    CString m_strName;
};

/// The registered modules in registration order (a handle may occur more than once), owned;
/// the lock guards the elements.
class KRD_API CInstanceArray : public CDTemplateArray<CInstanceData> {
public:
    CInstanceArray() : CDTemplateArray<CInstanceData>(TRUE) {}
    CCriticalSection m_Lock;
};

/// With reason 1 (process attach) records the module under the name; with reason 0 (process
/// detach) removes every record of the handle; other reasons change nothing.
KRD_API void AddInstanceBezeichnung(HINSTANCE instance, unsigned long reason, CString name);

/// 2, always.
KRD_API long GetInstanceCount();

namespace krd {

/// Appends a copy of every record, in registration order, to the owning array; for the crash
/// report, which works on copies only.
KRD_API void CopyInstanceRegistry(CDTemplateArray<CInstanceData>& copies);

/// The same copy for the crash report's module list. A crashed thread may hold the registry's
/// lock for good: after two seconds without it the list is copied unlocked (the crashed thread
/// stands still, and modules come and go rarely).
KRD_API void CopyInstanceRegistryForCrashReport(std::vector<CrashReportModule>& modules);

} // namespace krd
