// ThreadIds.h: the ids of the calling process and thread.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

KRD_API DWORD GetCurrentProcessId();
/// The kernel's id of the calling thread, unique among the running threads of the system.
KRD_API DWORD GetCurrentThreadId();
