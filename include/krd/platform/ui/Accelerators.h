// Accelerators.h: keyboard accelerator tables loaded from a module's resources.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

// Flags of an accelerator (ACCEL::fVirt).
#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
typedef ACCEL* LPACCEL;

/// The accelerator table resource of the module (null: the program). Null with the error of
/// FindResourceA, or ERROR_INVALID_DATA for damaged resource data. Free it with
/// DestroyAcceleratorTable.
KRD_API HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR tableName);
/// Copies up to count entries and returns the number copied; with a null array returns the
/// number of entries. 0 for an invalid handle.
KRD_API int CopyAcceleratorTableA(HACCEL table, LPACCEL entries, int count);
KRD_API BOOL DestroyAcceleratorTable(HACCEL table);

/// When the key message matches an entry of the table (a virtual key with the same Shift, Ctrl
/// and Alt state, or a character), sends the entry's command to the window as WM_COMMAND (high
/// word of wParam 1) and returns 1; else 0.
KRD_API int TranslateAcceleratorA(HWND window, HACCEL table, LPMSG msg);
