// WinTypes.h: the Windows data types, handles, structures and constants the library speaks.
#pragma once

#include <cstddef>
#include <cstdint>

// Windows is LLP64: LONG, ULONG and DWORD are 32 bits wide there and stay so here, because
// stored values, messages and results of the family depend on that width.
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef std::uint32_t DWORD;
typedef std::int32_t LONG;
typedef std::uint32_t ULONG;
typedef std::int64_t LONGLONG;
typedef std::uint64_t ULONGLONG;
typedef std::uint64_t DWORD64;
typedef unsigned int UINT;
typedef int INT;
typedef short SHORT;
typedef unsigned short USHORT;
typedef char CHAR;
typedef unsigned char UCHAR;
// char16_t rather than wchar_t, which is 32 bits on Linux, so wide literals for these types take
// the u prefix and wchar_t functions do not accept them.
typedef char16_t WCHAR; // UTF-16 code unit, as on Windows
// Texts are 8-bit: TCHAR is char, so LPTSTR and LPCTSTR below are plain char pointers.
typedef char TCHAR;
// Pointer-sized, unlike LONG: 64 bits on a 64-bit build, so WPARAM, LPARAM and LRESULT can carry a
// pointer.
typedef std::intptr_t INT_PTR;
typedef std::uintptr_t UINT_PTR;
typedef std::intptr_t LONG_PTR;
typedef std::uintptr_t ULONG_PTR;
typedef ULONG_PTR DWORD_PTR;
typedef ULONG_PTR SIZE_T;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef WORD ATOM;
typedef DWORD COLORREF;
typedef DWORD LCID;
typedef LONG HRESULT;

typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef char* LPTSTR;
typedef const char* LPCTSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef const char* LPCCH;
typedef const WCHAR* LPCWCH;
typedef BOOL* LPBOOL;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef DWORD* PDWORD;
typedef LONG* PLONG;
typedef UINT* PUINT;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef WINAPI
#define WINAPI
#endif
#ifndef APIENTRY
#define APIENTRY
#endif

#define MAX_PATH 260
// Unsigned, so it compares with a DWORD timeout without a signed conversion.
#define INFINITE 0xFFFFFFFFu

// Handles are opaque pointers of distinct types, as with STRICT on Windows.
#define KRD_DECLARE_HANDLE(name)                                                                   \
    struct name##__ {                                                                              \
        int unused;                                                                                \
    };                                                                                             \
    typedef struct name##__* name
// Each name becomes a pointer to its own struct, so an HWND passed where an HMENU is wanted does
// not compile; the member only gives the struct a body.
KRD_DECLARE_HANDLE(HWND);
KRD_DECLARE_HANDLE(HINSTANCE);
KRD_DECLARE_HANDLE(HKEY);
KRD_DECLARE_HANDLE(HMENU);
KRD_DECLARE_HANDLE(HACCEL);
KRD_DECLARE_HANDLE(HDC);
KRD_DECLARE_HANDLE(HBITMAP);
KRD_DECLARE_HANDLE(HBRUSH);
KRD_DECLARE_HANDLE(HPEN);
KRD_DECLARE_HANDLE(HFONT);
KRD_DECLARE_HANDLE(HPALETTE);
KRD_DECLARE_HANDLE(HRGN);
KRD_DECLARE_HANDLE(HICON);
KRD_DECLARE_HANDLE(HRSRC);
KRD_DECLARE_HANDLE(HIMAGELIST);
KRD_DECLARE_HANDLE(HMONITOR);
// HANDLE, HGLOBAL and HGDIOBJ are void*, so every distinct handle above converts to them
// implicitly, but not back without a cast.
typedef void* HANDLE;
typedef void* HGLOBAL;
typedef void* HGDIOBJ;
// Aliases, not new types: HMODULE is HINSTANCE and HCURSOR is HICON, so overloads cannot tell them
// apart.
typedef HINSTANCE HMODULE;
typedef HICON HCURSOR;
typedef HANDLE* PHANDLE;
typedef HKEY* PHKEY;

// -1 goes through LONG_PTR so the pointer has every bit set; it differs from a null handle, so a
// test for one does not catch the other.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))

// Each argument is cut to its low byte first; MAKEWORD(0x34, 0x12) gives 0x1234.
#define MAKEWORD(a, b)                                                                             \
    ((WORD)(((BYTE)((DWORD_PTR)(a)&0xff)) | ((WORD)((BYTE)((DWORD_PTR)(b)&0xff))) << 8))
// MAKELONG(0x5678, 0x1234) gives 0x12345678; the result is LONG, so a high word of 0x8000 or more
// makes it negative.
#define MAKELONG(a, b)                                                                             \
    ((LONG)(((WORD)((DWORD_PTR)(a)&0xffff)) | ((DWORD)((WORD)((DWORD_PTR)(b)&0xffff))) << 16))
// Cast through DWORD_PTR so pointer-sized values work; HIWORD keeps bits 16 to 31 only, so
// HIWORD(0x12345678) is 0x1234 and bits above 31 of a 64-bit LPARAM are dropped.
#define LOWORD(l) ((WORD)((DWORD_PTR)(l)&0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)((DWORD_PTR)(w)&0xff))
#define HIBYTE(w) ((BYTE)((((DWORD_PTR)(w)) >> 8) & 0xff))
// Going through DWORD zero-extends: MAKELPARAM(0, 0x8000) is 0x80000000, positive, not the
// sign-extended negative LONG.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
// The 16-bit ID becomes the pointer's value; IS_INTRESOURCE takes any value below 0x10000 as such
// an ID, so MAKEINTRESOURCE(101) passes and a text pointer at a higher address does not.
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
// Red is the low byte: RGB(0x12, 0x34, 0x56) is 0x00563412, and GetRValue, GetGValue and GetBValue
// read the bytes back in that order.
#define RGB(r, g, b)                                                                               \
    ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))

struct POINT {
    LONG x;
    LONG y;
};
typedef POINT* LPPOINT;

struct SIZE {
    LONG cx;
    LONG cy;
};
typedef SIZE* LPSIZE;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

// wDayOfWeek comes before wDay, so a brace initialiser lists the weekday third.
struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
typedef SYSTEMTIME* LPSYSTEMTIME;

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
typedef FILETIME* LPFILETIME;

// LowPart comes before HighPart, so on a little-endian target they occupy the bytes of QuadPart's
// low and high 32 bits.
union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};

union ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    } u;
    ULONGLONG QuadPart;
};
typedef ULARGE_INTEGER* PULARGE_INTEGER;

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

// Error codes of GetLastError and of the registry functions.
#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
// The L suffix makes these long, 64 bits here; they are small positive values, so comparing them
// with a DWORD from GetLastError still matches.
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_TOO_MANY_OPEN_FILES 4L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_BAD_FORMAT 11L
#define ERROR_INVALID_DATA 13L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_INVALID_DRIVE 15L
#define ERROR_CURRENT_DIRECTORY 16L
#define ERROR_NOT_SAME_DEVICE 17L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_WRITE_PROTECT 19L
#define ERROR_NOT_READY 21L
#define ERROR_WRITE_FAULT 29L
#define ERROR_READ_FAULT 30L
#define ERROR_GEN_FAILURE 31L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_LOCK_VIOLATION 33L
#define ERROR_HANDLE_EOF 38L
#define ERROR_HANDLE_DISK_FULL 39L
#define ERROR_NOT_SUPPORTED 50L
#define ERROR_BAD_NETPATH 53L
#define ERROR_FILE_EXISTS 80L
#define ERROR_CANNOT_MAKE 82L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_BROKEN_PIPE 109L
#define ERROR_OPEN_FAILED 110L
#define ERROR_BUFFER_OVERFLOW 111L
#define ERROR_DISK_FULL 112L
#define ERROR_CALL_NOT_IMPLEMENTED 120L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_DIR_NOT_EMPTY 145L
#define ERROR_BAD_PATHNAME 161L
#define ERROR_BUSY 170L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_MORE_DATA 234L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_DIRECTORY 267L
#define ERROR_STOPPED_ON_SYMLINK 681L
#define ERROR_NO_UNICODE_TRANSLATION 1113L
#define ERROR_MESSAGE_SYNC_ONLY 1159L
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_INVALID_MENU_HANDLE 1401L
#define ERROR_INVALID_CURSOR_HANDLE 1402L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#define ERROR_TIMEOUT 1460L
#define ERROR_BADDB 1009L
#define ERROR_BADKEY 1010L
#define ERROR_CANTOPEN 1011L
#define ERROR_CANTREAD 1012L
#define ERROR_CANTWRITE 1013L
#define ERROR_REGISTRY_CORRUPT 1015L
#define ERROR_KEY_DELETED 1018L
#define ERROR_DATATYPE_MISMATCH 1629L
#define ERROR_UNSUPPORTED_TYPE 1630L

#define S_OK ((HRESULT)0L)
#define S_FALSE ((HRESULT)1L)
// 0x80004005L is a positive long here; the HRESULT cast wraps it to a negative 32-bit value, as
// Windows has it.
#define E_NOTIMPL ((HRESULT)0x80004001L)
#define E_FAIL ((HRESULT)0x80004005L)
#define E_INVALIDARG ((HRESULT)0x80070057L)
#define E_OUTOFMEMORY ((HRESULT)0x8007000EL)
// Failure is the sign bit: every value from 0 up succeeds, so S_FALSE counts as success.
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
