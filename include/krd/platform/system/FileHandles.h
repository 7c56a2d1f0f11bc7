// FileHandles.h: files opened by handle: CreateFileA with the Windows share modes, reading,
// writing, positions, lengths, and deleting or renaming an open file through its handle.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

// Access rights.
#define DELETE 0x00010000u
#define READ_CONTROL 0x00020000u
#define SYNCHRONIZE 0x00100000u
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define GENERIC_EXECUTE 0x20000000u
#define GENERIC_ALL 0x10000000u
#define FILE_READ_DATA 0x0001u
#define FILE_WRITE_DATA 0x0002u
#define FILE_APPEND_DATA 0x0004u
#define FILE_READ_ATTRIBUTES 0x0080u
#define FILE_WRITE_ATTRIBUTES 0x0100u

// Share modes.
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u

// Creation dispositions.
#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u

// Attributes and flags.
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100u
#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

// File positions.
#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu
#define ERROR_NEGATIVE_SEEK 131L

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

/// Only the position fields are used: a read or write with an OVERLAPPED structure happens at
/// that position (handles are always synchronous here).
struct OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
};
typedef OVERLAPPED* LPOVERLAPPED;
typedef LARGE_INTEGER* PLARGE_INTEGER;

enum FILE_INFO_BY_HANDLE_CLASS {
    FileBasicInfo = 0,
    FileStandardInfo = 1,
    FileNameInfo = 2,
    FileRenameInfo = 3,
    FileDispositionInfo = 4,
};

struct FILE_DISPOSITION_INFO {
    BOOL DeleteFile;
};

/// The new name follows the structure (FileNameLength bytes of UTF-16, no NUL needed). A name
/// without a folder renames within the file's folder; RootDirectory must be null.
struct FILE_RENAME_INFO {
    union {
        BOOL ReplaceIfExists;
        DWORD Flags;
    };
    HANDLE RootDirectory;
    DWORD FileNameLength;
    WCHAR FileName[1];
};

/// Opens or creates a file. Windows share modes hold between all handles of all processes of
/// the user: an open fails with ERROR_SHARING_VIOLATION when another handle denies what it
/// asks for or asks for what it denies. CREATE_ALWAYS and OPEN_ALWAYS set ERROR_ALREADY_EXISTS
/// when the file was there. A folder cannot be opened (ERROR_ACCESS_DENIED), nor a file
/// marked for deletion. Returns INVALID_HANDLE_VALUE on failure.
KRD_API HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode,
                           LPSECURITY_ATTRIBUTES security, DWORD creationDisposition,
                           DWORD flagsAndAttributes, HANDLE templateFile);

/// Reads up to the count; at the end of the file it succeeds with 0 bytes read.
KRD_API BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
                      LPOVERLAPPED overlapped);
KRD_API BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
                       LPOVERLAPPED overlapped);

/// Moves the position; returns its low 32 bits (INVALID_SET_FILE_POINTER and a last error on
/// failure). With a distanceHigh pointer the distance and the result are 64 bits wide.
KRD_API DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod);
KRD_API BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER newPosition,
                              DWORD moveMethod);
/// The length's low 32 bits; the high ones through sizeHigh when it is not null.
KRD_API DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
KRD_API BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER size);
/// Cuts or extends the file at the current position.
KRD_API BOOL SetEndOfFile(HANDLE file);
KRD_API BOOL FlushFileBuffers(HANDLE file);
KRD_API BOOL CloseHandle(HANDLE object);

/// FileDispositionInfo marks the file for deletion when its handle closes (the handle needs
/// DELETE access); FileRenameInfo renames the open file (DELETE access; an existing target is
/// replaced only with ReplaceIfExists and only when no other handle has it open).
KRD_API BOOL SetFileInformationByHandle(HANDLE file, FILE_INFO_BY_HANDLE_CLASS infoClass,
                                        LPVOID info, DWORD bufferSize);
