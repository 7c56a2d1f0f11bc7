// SystemInfo.h: the Windows folder, the files of the running program and its modules, and the
// user's name.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

/// "C:\Windows". Returns the length copied, or the size needed (with the NUL) when the
/// buffer is too small.
KRD_API UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);

/// The full path of a loaded module's file (null: the running program's executable). When the
/// buffer is too small the path is cut to size - 1 characters, the result is size and the
/// last error ERROR_INSUFFICIENT_BUFFER. A handle that is no loaded module, or a module loaded
/// as a data file: 0 with ERROR_MOD_NOT_FOUND.
KRD_API DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);

/// The login name of the user the process runs as. On success size is the length with the
/// NUL; when the buffer is too small, FALSE with ERROR_INSUFFICIENT_BUFFER and the size
/// needed in size.
KRD_API BOOL GetUserNameA(LPSTR buffer, LPDWORD size);
