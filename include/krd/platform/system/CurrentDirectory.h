// CurrentDirectory.h: the current drive and folder, full paths, and splitting paths.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

#ifndef _MAX_PATH
#define _MAX_PATH 260
#endif
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

/// Copies the current folder (e.g. "Z:\home\anna") into the buffer and returns its length;
/// when the buffer is too small, returns the size it needs (with the NUL) and copies nothing.
KRD_API DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer);
/// Makes the folder the current one (for the whole process).
KRD_API BOOL SetCurrentDirectoryA(LPCSTR pathName);

/// The UTF-16 forms, which keep names that Windows-1252 cannot spell.
KRD_API DWORD GetCurrentDirectoryW(DWORD bufferLength, LPWSTR buffer);
KRD_API BOOL SetCurrentDirectoryW(LPCWSTR pathName);

/// The current folder in the buffer, or in a new malloc buffer of at least maxLength
/// characters when buffer is null; null when it does not fit (errno ERANGE).
KRD_API char* _getcwd(char* buffer, int maxLength);

/// The full path of a file name, worked out by text as Windows does it: "." and ".." resolved,
/// "\" separators, relative paths taken against the current folder of their drive, and the
/// dots and blanks that end the last component removed ("plan.dat. " is "plan.dat") unless a
/// separator follows it. Returns its length and, in filePart (may be null), where its last
/// component starts in the buffer (null when the path ends with "\"). When the buffer is too
/// small, returns the size it needs with the NUL and leaves it unwritten. 0 for a null name
/// (ERROR_INVALID_PARAMETER) or an empty one (ERROR_INVALID_NAME).
KRD_API DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart);

/// The full path of relativePath as GetFullPathNameA gives it (the current folder for a null
/// or empty one). With a null buffer a malloc buffer of _MAX_PATH characters is used. Null
/// when the result does not fit into maxLength characters with its NUL.
KRD_API char* _fullpath(char* absolutePath, const char* relativePath, size_t maxLength);

/// Splits a path into drive ("C:"), folder (with its trailing separator), name and extension
/// (with its dot). Each part may be null; parts longer than their _MAX_ size are cut.
KRD_API void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
