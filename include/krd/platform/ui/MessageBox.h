// MessageBox.h: MessageBoxA with the Windows button, icon and result constants.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

// Button sets (the low four bits of the type).
#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_CANCELTRYCONTINUE 0x00000006u
#define MB_TYPEMASK 0x0000000Fu

// Icons.
#define MB_ICONHAND 0x00000010u
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x000000F0u

// Default button (counted from the left of the button set).
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFBUTTON4 0x00000300u
#define MB_DEFMASK 0x00000F00u

// Modality and further flags.
#define MB_APPLMODAL 0x00000000u
#define MB_SYSTEMMODAL 0x00001000u
#define MB_TASKMODAL 0x00002000u
#define MB_HELP 0x00004000u
#define MB_SETFOREGROUND 0x00010000u
#define MB_TOPMOST 0x00040000u

// Results.
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9
#define IDTRYAGAIN 10
#define IDCONTINUE 11

/// Shows a modal message box through the installed presenter (krd::Presenter) and returns
/// the id of the button that closed it. A null caption shows "Fehler", as Windows does in a
/// German installation; a null text shows an empty box. Returns 0 and sets
/// ERROR_INVALID_PARAMETER for a type whose button set is unknown.
KRD_API int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

namespace krd {

/// The result ids of the buttons of a box type, left to right (OK, Cancel, ...), plus IDHELP
/// when MB_HELP is set. Empty for an unknown button set.
struct MessageBoxButtons {
    int ids[5] = {};
    int count = 0;
};
KRD_API MessageBoxButtons ButtonsOfMessageBox(UINT type);

/// The id of the button a box of this type preselects (MB_DEFBUTTONn; a number beyond the
/// buttons means the first), 0 for an unknown button set.
KRD_API int DefaultButtonOfMessageBox(UINT type);

} // namespace krd
