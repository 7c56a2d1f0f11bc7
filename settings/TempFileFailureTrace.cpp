// TempFileFailureTrace.cpp: where the temporary-file functions write their failures.
#include "settings/TempFileFailureTrace.h"

#include <krd/diagnostics/TraceFiles.h>

namespace krd {

void AppendTempFileFailureTrace(const CString& text) {
    static CTraceFileObject failures(GetTraceDateiName("GetTempFileName.Fehler.txt"));
    failures.WriteBuffer(text.GetString());
}

} // namespace krd
