// LastError.cpp: the calling thread's last error code.
#include <krd/platform/base/LastError.h>

namespace {
thread_local DWORD tLastError = ERROR_SUCCESS;
}

DWORD GetLastError() {
    return tLastError;
}
void SetLastError(DWORD error) {
    tLastError = error;
}
