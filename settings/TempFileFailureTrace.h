// TempFileFailureTrace.h: where the temporary-file functions write their failures.
#pragma once

#include <krd/platform/base.h>

namespace krd {

/// Appends the text to the trace file "GetTempFileName.Fehler.txt" in the documents folder (or
/// the root of the Windows drive when there is none). A plain append for now; the trace files
/// of the diagnostics take this over. Never reports a failure.
void AppendTempFileFailureTrace(const CString& text);

} // namespace krd
