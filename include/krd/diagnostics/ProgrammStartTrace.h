// ProgrammStartTrace.h: the program-start timing trace that the library's entry notification
// writes when the setting "TraceProgrammStart" is on.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

/// Nonzero when the start is to be traced for this reason of the entry notification (only
/// ever for DLL_PROCESS_ATTACH).
KRD_API int DoTraceProgrammStart(DWORD reason);
KRD_API int DoTraceProgrammStart();
/// Writes one timing line with the text into the program-start trace.
KRD_API void TRACECurrentTime(const char* text);
