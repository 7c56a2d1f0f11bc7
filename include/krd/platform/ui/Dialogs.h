// Dialogs.h: dialog boxes from dialog templates: creation, the modal dialog box, the default
// dialog procedure, keyboard navigation between controls and dialog units.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/ui/WinUser.h>

typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

/// The fixed head of a dialog template. The template goes on as the resource compiler writes
/// it: NUL-terminated UTF-16 menu name, class name and caption; with DS_SETFONT the point size
/// (16 bits) and the NUL-terminated UTF-16 face name; then cdit controls, each starting on a
/// 4-byte boundary: style, extended style (32 bits each), x, y, cx, cy (16 bits each), the
/// control id (16 bits, 0xFFFF for -1), and NUL-terminated UTF-16 class name and text.
#pragma pack(push, 2)
struct DLGTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    short x;
    short y;
    short cx;
    short cy;
};
#pragma pack(pop)
typedef const DLGTEMPLATE* LPCDLGTEMPLATEA;

// Dialog styles (the low bits of a dialog's window style).
#define DS_ABSALIGN 0x0001L
#define DS_SYSMODAL 0x0002L
#define DS_3DLOOK 0x0004L
#define DS_FIXEDSYS 0x0008L
#define DS_NOFAILCREATE 0x0010L
#define DS_LOCALEDIT 0x0020L
#define DS_SETFONT 0x0040L
#define DS_MODALFRAME 0x0080L
#define DS_NOIDLEMSG 0x0100L
#define DS_SETFOREGROUND 0x0200L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

// Dialog messages.
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DM_REPOSITION (WM_USER + 2)
/// The high word of a DM_GETDEFID reply that carries a default button id.
#define DC_HASDEFID 0x534B

// Values of a dialog window (GetWindowLongPtr): the reply of the message the dialog procedure
// handled, the dialog procedure and a value for the program.
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC 8
#define DWLP_USER 16
/// The window extra bytes a class of its own needs for dialogs that use DefDlgProcA.
#define DLGWINDOWEXTRA 30

/// The error of a dialog function given a window that is no dialog.
#define ERROR_WINDOW_NOT_DIALOG 1420L

/// The class of dialog windows.
#define WC_DIALOG "#32770"

/// Creates a modeless dialog from the template resource of the module (null: the program).
/// The dialog procedure gets WM_SETFONT and then WM_INITDIALOG (wParam the first tab stop,
/// lParam the param); when it returns TRUE, the first tab stop gets the focus. The dialog is
/// shown when its template has WS_VISIBLE. Null with the last error: that of FindResourceA,
/// ERROR_INVALID_DATA for a damaged template, ERROR_CANNOT_FIND_WND_CLASS when a control's
/// class is unknown (no half-made dialog remains).
KRD_API HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner,
                                DLGPROC dialogFunc, LPARAM initParam);
/// The same from a template in memory. Its length is not known, so the template is trusted to
/// be complete as the resource compiler writes it; templates from resources are checked.
KRD_API HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate,
                                        HWND owner, DLGPROC dialogFunc, LPARAM initParam);
/// Shows the template's dialog modally: the owner's top-level window is disabled, the dialog
/// runs its own message loop (keyboard through IsDialogMessageA, WM_ENTERIDLE to the owner,
/// the presenter told at the first idle moment) until EndDialog, then the owner is enabled,
/// the dialog destroyed and the owner activated again. Returns the EndDialog result, or -1
/// when the dialog could not be made (the last error says why) or went away without
/// EndDialog (WM_QUIT is then posted again for the outer loop).
KRD_API INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner,
                                DLGPROC dialogFunc, LPARAM initParam);
/// The same from a template in memory, trusted to be complete as for
/// CreateDialogIndirectParamA.
KRD_API INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate,
                                        HWND owner, DLGPROC dialogFunc, LPARAM initParam);
/// Ends a dialog: a modal one's loop ends with the result; the dialog is hidden. FALSE with
/// ERROR_INVALID_WINDOW_HANDLE for a window that is no dialog of this process.
KRD_API BOOL EndDialog(HWND dialog, INT_PTR result);

/// What a dialog does with the messages its dialog procedure leaves (returns FALSE for): Enter,
/// Escape and the close box become WM_COMMAND with the default button, IDCANCEL; DM_GETDEFID,
/// DM_SETDEFID, WM_NEXTDLGCTL, WM_GETFONT; the focus is kept across activation.
KRD_API LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

/// Handles the message when it is a message for the dialog or one of its controls: Tab and
/// Shift+Tab move between WS_TABSTOP controls, arrow keys within a WS_GROUP, Enter presses the
/// focused push button or the default button (IDOK without one), Escape IDCANCEL, and the
/// mnemonic ("&x") of a static text or button moves there (a button is pressed). Other
/// messages of the dialog are dispatched. FALSE for messages of other windows.
KRD_API BOOL IsDialogMessageA(HWND dialog, LPMSG msg);
/// The next (or previous) visible, enabled control with WS_TABSTOP after the control, wrapping
/// around; with a null control the first (or last) one. The control itself when there is no
/// other, null when the dialog has none.
KRD_API HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
/// The next (or previous) visible, enabled control of the control's group (from a WS_GROUP
/// control up to the next one), wrapping within the group.
KRD_API HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

/// Converts a rectangle in the dialog's units to pixels: x values by a quarter, y values by an
/// eighth of the dialog font's base units. FALSE for a window that is no dialog.
KRD_API BOOL MapDialogRect(HWND dialog, LPRECT rect);
/// The base units of dialogs without a font of their own (the system font): the average
/// character width in the low word, the character height in the high word.
KRD_API LONG GetDialogBaseUnits();

/// Sends the message to the dialog's control with the id; 0 when there is none.
KRD_API LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam,
                                    LPARAM lParam);
/// The text of the dialog's control with the id; FALSE (nothing copied) when there is none.
KRD_API BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
/// Copies the control's text (cut to the buffer, NUL-terminated); its length, 0 when there is
/// no such control.
KRD_API UINT GetDlgItemTextA(HWND dialog, int id, LPSTR text, int maxCount);
/// BST_CHECKED, BST_UNCHECKED or BST_INDETERMINATE of the button with the id (0 when there is
/// no such button).
KRD_API UINT IsDlgButtonChecked(HWND dialog, int id);
KRD_API BOOL CheckDlgButton(HWND dialog, int id, UINT check);
