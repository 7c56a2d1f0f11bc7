// Resources.h: finding and reading the compiled resources of a module, and its strings.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

// Resource types.
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_ICON MAKEINTRESOURCEA(3)
#define RT_MENU MAKEINTRESOURCEA(4)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define RT_STRING MAKEINTRESOURCEA(6)
#define RT_ACCELERATOR MAKEINTRESOURCEA(9)
#define RT_GROUP_ICON MAKEINTRESOURCEA(14)
#define RT_TOOLBAR MAKEINTRESOURCEA(241)

/// The resource of that type and name in the module (null: the program). A name is a number
/// (MAKEINTRESOURCE or "#123") or a text compared without regard to case. Null with
/// ERROR_RESOURCE_DATA_NOT_FOUND (the module has no resources), ERROR_RESOURCE_TYPE_NOT_FOUND
/// or ERROR_RESOURCE_NAME_NOT_FOUND.
KRD_API HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);

/// The data of a found resource; it stays valid while the module stays loaded. Null with
/// ERROR_INVALID_HANDLE when the resource is none of the module's.
KRD_API HGLOBAL LoadResource(HMODULE module, HRSRC resource);
KRD_API LPVOID LockResource(HGLOBAL data);
/// The size in bytes of a found resource; 0 with ERROR_INVALID_HANDLE.
KRD_API DWORD SizeofResource(HMODULE module, HRSRC resource);

/// Copies the string with that id (converted to the system code page) into the buffer: at
/// most bufferMax - 1 characters and a NUL. Returns the characters copied; 0 for a missing or
/// empty string (ERROR_RESOURCE_NAME_NOT_FOUND when missing) or a buffer without room.
KRD_API int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax);
