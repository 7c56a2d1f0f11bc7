// Cursor.h: the system cursors, the current cursor and the application's wait cursor.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/ui/WinUser.h>

#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDC_IBEAM MAKEINTRESOURCEA(32513)
#define IDC_WAIT MAKEINTRESOURCEA(32514)
#define IDC_CROSS MAKEINTRESOURCEA(32515)
#define IDC_UPARROW MAKEINTRESOURCEA(32516)
#define IDC_SIZENWSE MAKEINTRESOURCEA(32642)
#define IDC_SIZENESW MAKEINTRESOURCEA(32643)
#define IDC_SIZEWE MAKEINTRESOURCEA(32644)
#define IDC_SIZENS MAKEINTRESOURCEA(32645)
#define IDC_SIZEALL MAKEINTRESOURCEA(32646)
#define IDC_NO MAKEINTRESOURCEA(32648)
#define IDC_HAND MAKEINTRESOURCEA(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEA(32650)
#define IDC_HELP MAKEINTRESOURCEA(32651)

/// A system cursor (instance NULL and an IDC_ id); the same handle every time. Other cursors
/// are not known to the headless station: NULL with ERROR_RESOURCE_NAME_NOT_FOUND.
KRD_API HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
/// Makes the cursor the current one and tells the presenter; returns the previous one.
KRD_API HCURSOR SetCursor(HCURSOR cursor);
KRD_API HCURSOR GetCursor();

/// The application's wait cursor: the first BeginWaitCursor shows IDC_WAIT, the matching last
/// EndWaitCursor brings back the cursor from before; calls nest. RestoreWaitCursor shows the
/// wait cursor again while one is wanted (after something else changed the cursor).
KRD_API void BeginWaitCursor();
KRD_API void EndWaitCursor();
KRD_API void RestoreWaitCursor();

namespace krd {
/// TRUE while a BeginWaitCursor has no matching EndWaitCursor yet (a window that is asked for
/// its cursor then shows the wait cursor).
KRD_API BOOL IsWaitCursorWanted();
} // namespace krd
