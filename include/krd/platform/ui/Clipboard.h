// Clipboard.h: the clipboard: text a program copies for itself and for every other program on
// the display, and text other programs copied.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/ui/WinUser.h>

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_UNICODETEXT 13

#ifndef ERROR_CLIPBOARD_NOT_OPEN
#define ERROR_CLIPBOARD_NOT_OPEN 1418L
#endif

/// Opens the clipboard for the calling thread (the window is its owner after EmptyClipboard).
/// FALSE with ERROR_ACCESS_DENIED while another thread has it open.
KRD_API BOOL OpenClipboard(HWND newOwner);
/// Closes it; what was put in since it was opened is offered to the other programs then.
KRD_API BOOL CloseClipboard();
/// Drops every format; the window that opened the clipboard becomes its owner.
KRD_API BOOL EmptyClipboard();
/// Puts the block (GlobalAlloc) in as the format; the clipboard owns it from then on. CF_TEXT
/// is Windows-1252, CF_UNICODETEXT UTF-16, both ending in NUL, lines ending in CR LF. Null
/// with ERROR_CLIPBOARD_NOT_OPEN unless the calling thread opened the clipboard.
KRD_API HANDLE SetClipboardData(UINT format, HANDLE memory);
/// The format's block, owned by the clipboard (valid until its contents change): what this
/// process put in, or the text another program copied; CF_TEXT and CF_UNICODETEXT are made of
/// each other. Null when the format is not there.
KRD_API HANDLE GetClipboardData(UINT format);
KRD_API BOOL IsClipboardFormatAvailable(UINT format);
/// The formats this process put in, one after the other (0 to start; 0 after the last).
KRD_API UINT EnumClipboardFormats(UINT format);
KRD_API int CountClipboardFormats();
KRD_API HWND GetClipboardOwner();
