// FileDialog.h: the open and save dialogs of the common dialogs, in their 8-bit and UTF-16
// forms: the OPENFILENAME block, its flags and the errors they end with.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/ui/WinUser.h>

// OPENFILENAME::Flags.
#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_EXPLORER 0x00080000
#define OFN_NODEREFERENCELINKS 0x00100000
#define OFN_LONGNAMES 0x00200000
#define OFN_ENABLESIZING 0x00800000
#define OFN_DONTADDTORECENT 0x02000000
#define OFN_FORCESHOWHIDDEN 0x10000000

// CommDlgExtendedError after a failed file dialog.
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_DIALOGFAILURE 0xFFFF
#define FNERR_SUBCLASSFAILURE 0x3001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003

typedef UINT_PTR (*LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

/// The dialog's question and, after OK, its answer. lpstrFilter is a list of pairs
/// "description\0patterns\0" ended by an empty one ("Texte\0*.txt;*.ini\0\0"); nFilterIndex
/// counts from 1. lpstrFile holds the proposed name on entry and the chosen one on return: the
/// full path, or with OFN_ALLOWMULTISELECT and several files the folder followed by each name,
/// every part ended by a NUL and the list by a second one. nFileOffset and nFileExtension are
/// the offsets of the name and of its extension (behind the dot) in lpstrFile.
template <typename Char> struct OpenFileNameOf {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    const Char* lpstrFilter;
    Char* lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    Char* lpstrFile;
    DWORD nMaxFile;
    Char* lpstrFileTitle;
    DWORD nMaxFileTitle;
    const Char* lpstrInitialDir;
    const Char* lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    const Char* lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    const Char* lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
};
typedef OpenFileNameOf<char> OPENFILENAMEA;
typedef OpenFileNameOf<char> OPENFILENAME;
typedef OpenFileNameOf<WCHAR> OPENFILENAMEW;
typedef OPENFILENAMEA* LPOPENFILENAMEA;
typedef OPENFILENAMEA* LPOPENFILENAME;
typedef OPENFILENAMEW* LPOPENFILENAMEW;

/// Asks through the presenter for files to open. TRUE after OK with the block filled in; FALSE
/// when the person cancelled (CommDlgExtendedError 0) or the block cannot take the answer
/// (FNERR_BUFFERTOOSMALL, the size needed in the first unit of lpstrFile; CDERR_STRUCTSIZE).
/// Unless OFN_NOCHANGEDIR is given, the current folder becomes the chosen file's folder.
KRD_API BOOL GetOpenFileNameA(LPOPENFILENAMEA openFileName);
KRD_API BOOL GetOpenFileNameW(LPOPENFILENAMEW openFileName);
/// The same for the name to save under: lpstrDefExt is added to a name without extension, and
/// with OFN_OVERWRITEPROMPT an existing file is replaced only when the person agrees.
KRD_API BOOL GetSaveFileNameA(LPOPENFILENAMEA openFileName);
KRD_API BOOL GetSaveFileNameW(LPOPENFILENAMEW openFileName);
