// TraceFiles.h: the library's fixed trace files, named trace files, the switchable log and the
// program-start timing trace.
#pragma once

#include <krd/diagnostics/CTraceFileObject.h>

class CZUVAzuzBaseToolBar;

/// The common trace "Trace.out" in the documents folder (or in the root of the Windows drive).
/// Created on first use; the call itself writes nothing.
KRD_API CTraceFileObject& __CommonTraceFileObject();
/// The special trace "SpezTrace.out"; the library itself never writes to it.
KRD_API CTraceFileObject& GetSpezTraceFileObject();
/// The documents folder + name, or the Windows drive root + name without documents folder.
KRD_API CString GetTraceDateiName(CString name);

/// Writes the formatted message into the trace file name + ".out" (names are compared without
/// regard to case: "Toolbar" and "TOOLBAR" share one file).
KRD_API void DoTrace_File(const char* name, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
/// Writes "text address ID: id" of the toolbar (or "text <NULL>") into "Toolbar.out".
KRD_API void DoTrace_Toolbar(const char* text, CZUVAzuzBaseToolBar* toolbar);

/// When true, DoConditional_Log writes time-stamped lines into the common trace.
KRD_API extern bool gEnable_Conditional_Log;
KRD_API void DoConditional_Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

namespace krd {
/// The resource id a toolbar reports in DoTrace_Toolbar; set by the toolbar layer.
KRD_API void SetToolbarTraceIdProvider(UINT (*provider)(CZUVAzuzBaseToolBar* toolbar));
} // namespace krd
