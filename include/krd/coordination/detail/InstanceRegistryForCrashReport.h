// InstanceRegistryForCrashReport.h: the instance registry as the crash report's module list
// (for the library's start-up, which connects the two).
#pragma once

#include <krd/diagnostics/detail/CrashReport.h>

#include <vector>

namespace krd {

/// A copy of the registry for the crash report's module list. A crashed thread may hold the
/// registry's lock for good: after two seconds without it the list is copied unlocked (the
/// crashed thread stands still, and modules come and go rarely).
KRD_API void CopyInstanceRegistryForCrashReport(std::vector<CrashReportModule>& modules);

} // namespace krd
