// Drives.h: the drives of the drive map: their list, types, volumes and free space, and the
// process's error mode.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6

#define SEM_FAILCRITICALERRORS 0x0001u
#define SEM_NOGPFAULTERRORBOX 0x0002u
#define SEM_NOALIGNMENTFAULTEXCEPT 0x0004u
#define SEM_NOOPENFILEERRORBOX 0x8000u

#define FILE_CASE_SENSITIVE_SEARCH 0x00000001u
#define FILE_CASE_PRESERVED_NAMES 0x00000002u
#define FILE_UNICODE_ON_DISK 0x00000004u

/// Bit n set for every drive "A" + n of the map (C: and Z:).
KRD_API DWORD GetLogicalDrives();

/// The type of the drive whose root is given ("C:\", "Z:"; null for the current drive), or of
/// a folder on which a file system is mounted ("Z:\mnt\share\"): DRIVE_REMOTE for network
/// file systems, DRIVE_CDROM, DRIVE_RAMDISK, DRIVE_FIXED; DRIVE_NO_ROOT_DIR for a drive the
/// map does not have or a folder that is not a mount point.
KRD_API UINT GetDriveTypeA(LPCSTR rootPathName);

/// Volume label (empty: Linux file systems are not named here), serial number, longest name,
/// file-system flags and file-system type (e.g. "ext4") of a drive root. Each output may be
/// null. FALSE with ERROR_PATH_NOT_FOUND for a drive the map does not have.
KRD_API BOOL GetVolumeInformationA(LPCSTR rootPathName, LPSTR volumeNameBuffer,
                                   DWORD volumeNameSize, LPDWORD volumeSerialNumber,
                                   LPDWORD maximumComponentLength, LPDWORD fileSystemFlags,
                                   LPSTR fileSystemNameBuffer, DWORD fileSystemNameSize);

/// Bytes free for the caller, total bytes and free bytes of the file system that holds the
/// folder (null: the current folder). Each output may be null.
KRD_API BOOL GetDiskFreeSpaceExA(LPCSTR directoryName, PULARGE_INTEGER freeBytesAvailableToCaller,
                                 PULARGE_INTEGER totalNumberOfBytes,
                                 PULARGE_INTEGER totalNumberOfFreeBytes);

/// Sets the process's error mode and returns the former one. No system dialog is ever shown
/// here; the mode is kept for the callers that restore it.
KRD_API UINT SetErrorMode(UINT mode);
