// FileFind.h: searching a folder for names that match a pattern with the wildcards * and ?.
#pragma once

#include <krd/platform/system/FileHandles.h>

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};
typedef WIN32_FIND_DATAA* LPWIN32_FIND_DATAA;

/// Starts a search for the entries of a folder that match the last component of the path
/// ("C:\Daten\*.dat"). "*" matches any run of characters, "?" one character, "*.*" every
/// name; letters match without regard to case. The entries come in name order, "." and ".."
/// included except in a drive's root. Returns a search handle for FindNextFileA and FindClose,
/// or INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND (no match) or ERROR_PATH_NOT_FOUND.
KRD_API HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData);
/// The next entry; FALSE with ERROR_NO_MORE_FILES after the last.
KRD_API BOOL FindNextFileA(HANDLE findFile, LPWIN32_FIND_DATAA findData);
KRD_API BOOL FindClose(HANDLE findFile);
