// ShellFileInfo.h: the shell's icon of a drive, folder or file.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

struct SHFILEINFOA {
    HICON hIcon;
    int iIcon;
    DWORD dwAttributes;
    CHAR szDisplayName[MAX_PATH];
    CHAR szTypeName[80];
};

#define SHGFI_LARGEICON 0x0000u
#define SHGFI_SMALLICON 0x0001u
#define SHGFI_ICON 0x0100u
#define SHGFI_USEFILEATTRIBUTES 0x0010u

// iIcon of the pictures: which one the shell chose.
#define KRD_SHELL_ICON_DOCUMENT 0
#define KRD_SHELL_ICON_FOLDER 1
#define KRD_SHELL_ICON_FIXED_DRIVE 2
#define KRD_SHELL_ICON_REMOVABLE_DRIVE 3
#define KRD_SHELL_ICON_NETWORK_DRIVE 4
#define KRD_SHELL_ICON_CD_DRIVE 5

/// With SHGFI_ICON: a new icon (the caller destroys it) of the drive ("C:" or "C:\"), folder
/// or file in SM_CXICON or, with SHGFI_SMALLICON, SM_CXSMICON size, and iIcon says which
/// picture. A path that does not exist gives 0, unless SHGFI_USEFILEATTRIBUTES says to go by
/// the attributes given (FILE_ATTRIBUTE_DIRECTORY: a folder). Other flags are not answered.
/// Returns nonzero on success.
KRD_API DWORD_PTR SHGetFileInfoA(LPCSTR path, DWORD attributes, SHFILEINFOA* info, UINT infoSize,
                                 UINT flags);
