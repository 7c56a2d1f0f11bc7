// FileSystem.h: files and folders by name: attributes, folders, deleting and moving.
#pragma once

#include <krd/platform/system/FileHandles.h>

enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard = 0, GetFileExMaxInfoLevel = 1 };

struct WIN32_FILE_ATTRIBUTE_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
};
typedef WIN32_FILE_ATTRIBUTE_DATA* LPWIN32_FILE_ATTRIBUTE_DATA;

#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_COPY_ALLOWED 0x00000002u
#define MOVEFILE_WRITE_THROUGH 0x00000008u

/// The attributes of a file or folder: FILE_ATTRIBUTE_DIRECTORY for folders, ARCHIVE for
/// files, READONLY when the owner may not write, HIDDEN for names that start with a dot.
/// INVALID_FILE_ATTRIBUTES with ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND when missing.
KRD_API DWORD GetFileAttributesA(LPCSTR fileName);
/// Attributes, times and length (GetFileExInfoStandard with a WIN32_FILE_ATTRIBUTE_DATA).
KRD_API BOOL GetFileAttributesExA(LPCSTR fileName, GET_FILEEX_INFO_LEVELS infoLevel,
                                  LPVOID fileInformation);
/// The same for names in UTF-16: these reach files whose names Windows-1252 cannot spell.
KRD_API DWORD GetFileAttributesW(LPCWSTR fileName);
KRD_API BOOL GetFileAttributesExW(LPCWSTR fileName, GET_FILEEX_INFO_LEVELS infoLevel,
                                  LPVOID fileInformation);

/// Creates one folder (not its parents); ERROR_ALREADY_EXISTS when the name is taken,
/// ERROR_PATH_NOT_FOUND when the parent is missing.
KRD_API BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES security);
/// Removes an empty folder; ERROR_DIR_NOT_EMPTY otherwise, ERROR_DIRECTORY for a file.
KRD_API BOOL RemoveDirectoryA(LPCSTR pathName);
/// Deletes a file; fails with ERROR_SHARING_VIOLATION while a handle that does not share
/// deletion has it open, ERROR_ACCESS_DENIED for folders and read-only files.
KRD_API BOOL DeleteFileA(LPCSTR fileName);
/// Moves or renames a file or folder. An existing target is replaced only with
/// MOVEFILE_REPLACE_EXISTING (never a folder, never a file open in another handle); another
/// volume needs MOVEFILE_COPY_ALLOWED for files. MOVEFILE_WRITE_THROUGH makes the move
/// durable before returning.
KRD_API BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags);
/// MoveFileExA with MOVEFILE_COPY_ALLOWED.
KRD_API BOOL MoveFileA(LPCSTR existingFileName, LPCSTR newFileName);
