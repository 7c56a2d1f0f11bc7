// ShellFolders.h: the user's shell folders (documents, desktop, ...) by their CSIDL ids.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

#define CSIDL_DESKTOP 0x0000
#define CSIDL_PERSONAL 0x0005
#define CSIDL_MYDOCUMENTS CSIDL_PERSONAL
#define CSIDL_DESKTOPDIRECTORY 0x0010
#define CSIDL_APPDATA 0x001A
#define CSIDL_LOCAL_APPDATA 0x001C
#define CSIDL_WINDOWS 0x0024
#define CSIDL_PROFILE 0x0028
#define CSIDL_CDBURN_AREA 0x003B
#define CSIDL_FLAG_CREATE 0x8000
#define SHGFP_TYPE_CURRENT 0

/// An item of the shell's name space; here always a folder of the file system.
struct ITEMIDLIST;
typedef ITEMIDLIST* LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;
typedef ITEMIDLIST* PIDLIST_ABSOLUTE;
typedef const ITEMIDLIST* PCIDLIST_ABSOLUTE;

/// The folder of a CSIDL id: documents and desktop are the XDG folders of the user (documents:
/// ~/Documents when none is configured, as Windows always has one), the application data
/// folders the XDG configuration and data folders, the Windows folder C:\Windows. A folder the
/// system does not have (a desktop folder that is not configured or points at the home folder
/// itself, a folder that is missing and not asked to be created, the burn area) fails with
/// E_FAIL; an unknown id with E_INVALIDARG. The item is freed with ILFree.
KRD_API HRESULT SHGetFolderLocation(HWND owner, int folder, HANDLE token, DWORD reserved,
                                    PIDLIST_ABSOLUTE* item);
/// The path of a folder item (up to MAX_PATH characters with the NUL, no trailing "\").
KRD_API BOOL SHGetPathFromIDListA(PCIDLIST_ABSOLUTE item, LPSTR path);
KRD_API void ILFree(PIDLIST_ABSOLUTE item);
/// The path of a CSIDL folder into a MAX_PATH buffer; CSIDL_FLAG_CREATE (also with
/// SHGetFolderLocation) creates the documents or desktop folder when it is missing.
KRD_API HRESULT SHGetFolderPathA(HWND owner, int folder, HANDLE token, DWORD flags, LPSTR path);
