// ThreadIds.h: the ids of the calling process and thread, and the calling process's pseudo handle.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

KRD_API DWORD GetCurrentProcessId();
/// The pseudo handle that names the calling process, (HANDLE)-1 as on Windows; it needs no
/// closing.
KRD_API HANDLE GetCurrentProcess();
/// The kernel's id of the calling thread, unique among the running threads of the system.
KRD_API DWORD GetCurrentThreadId();
