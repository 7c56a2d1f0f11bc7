// TempFiles.h: the temporary folder, unique temporary files, and long path names.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

/// The temporary folder ($TMPDIR, else /tmp) with a trailing "\". Returns the length copied,
/// or the size needed (with the NUL) when the buffer is too small.
KRD_API DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer);

/// The name folder + first three characters of the prefix + hexadecimal number + ".tmp" in a
/// MAX_PATH buffer. With unique 0 the function picks a number whose file does not exist yet
/// and creates that file empty, exclusively and readable only by the user (mode 0600); with
/// another number it only forms the name. Returns the number, 0 on failure (ERROR_FILE_EXISTS
/// when every number is taken, ERROR_BUFFER_OVERFLOW for a folder name that is too long).
KRD_API UINT GetTempFileNameA(LPCSTR pathName, LPCSTR prefixString, UINT unique,
                              LPSTR tempFileName);

/// The long form of an existing path; this system has no short names, so it is the path as
/// given. Returns its length, the size needed (with the NUL) when the buffer is too small, or
/// 0 with ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND.
KRD_API DWORD GetLongPathNameA(LPCSTR shortPath, LPSTR longPath, DWORD bufferLength);
