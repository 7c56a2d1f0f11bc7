// PosixError.h: the Windows error code that belongs to an errno value of a failed system call.
#pragma once

#include <krd/platform/base/WinTypes.h>

namespace krd {

/// The Windows error code for an errno value (ENOENT -> ERROR_FILE_NOT_FOUND, ...).
DWORD Win32ErrorFromErrno(int error);

/// SetLastError with the Windows code of the errno value; returns FALSE for `return` chains.
BOOL FailWithErrno(int error);

/// SetLastError with the code; returns FALSE for `return` chains.
BOOL FailWith(DWORD error);

} // namespace krd
