// LastError.h: the calling thread's last error code.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

KRD_API DWORD GetLastError();
KRD_API void SetLastError(DWORD error);
