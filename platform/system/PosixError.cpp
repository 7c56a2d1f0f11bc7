// PosixError.cpp: the Windows error code that belongs to an errno value of a failed system call.
#include "PosixError.h"

#include <krd/platform/base/LastError.h>

#include <cerrno>

namespace krd {

// Several errno values share one Windows code, such as ENOTDIR and ELOOP both becoming
// ERROR_PATH_NOT_FOUND; 0 maps to ERROR_SUCCESS, and any value not listed becomes
// ERROR_GEN_FAILURE, so every input gets some code.
DWORD Win32ErrorFromErrno(int error) {
    switch (error) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EBUSY:
    case ETXTBSY:
        return ERROR_BUSY;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EAGAIN:
        return ERROR_LOCK_VIOLATION;
    case ENOTSUP:
        return ERROR_NOT_SUPPORTED;
    case ENXIO:
    case ENODEV:
        return ERROR_NOT_READY;
    default:
        return ERROR_GEN_FAILURE;
    }
}

// Takes the errno value as an argument, so a caller has to read errno right after the failed call,
// before another call can change it.
BOOL FailWithErrno(int error) {
    return FailWith(Win32ErrorFromErrno(error));
}

// Returns FALSE whatever the code is, even ERROR_SUCCESS, so the caller's result always signals
// failure.
BOOL FailWith(DWORD error) {
    SetLastError(error);
    return FALSE;
}

} // namespace krd
