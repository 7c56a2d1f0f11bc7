// ProgrammStartTrace.h: the program-start timing trace that the library's entry notification
// writes when the setting "TraceProgrammStart" is on.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

/// Nonzero when the start is to be traced for this reason of the entry notification: the
/// registry value "TraceProgrammStart" below the company key, read once per process (and
/// created with 0 when missing), for process attach (1) only; 0 for every other reason.
KRD_API int DoTraceProgrammStart(DWORD reason);
KRD_API int DoTraceProgrammStart();
/// Writes "hh:mm:ss Gesamt: sss Letzter: sss (text)" into the program-start trace (the file
/// named by "TraceProgrammStartDateiname"): seconds since the library was loaded and since the
/// previous call.
KRD_API void TRACECurrentTime(const char* text);
/// Has no visible effect; kept for the programs that call it.
KRD_API void TraceCurrentDir(const char* text);
