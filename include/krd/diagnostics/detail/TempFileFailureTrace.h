// TempFileFailureTrace.h: the trace file of the temporary-file functions' failures.
#pragma once

#include <krd/platform/base/CString.h>

namespace krd {

/// Writes the text into the trace file "GetTempFileName.Fehler.txt" in the documents folder (or
/// the root of the Windows drive when there is none), through a trace file object: the first
/// write of a process starts the file afresh. Never reports a failure.
void WriteTempFileFailureTrace(const CString& text);

} // namespace krd
