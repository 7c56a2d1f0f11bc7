// TempFileFailureTrace.cpp: the trace file the temporary-file functions write their failures to.
#include <krd/diagnostics/detail/TempFileFailureTrace.h>

#include <krd/diagnostics/TraceFiles.h>

namespace krd {

void WriteTempFileFailureTrace(const CString& text) {
    static CTraceFileObject failures(GetTraceDateiName("GetTempFileName.Fehler.txt"));
    failures.WriteBuffer(text.GetString());
}

} // namespace krd
