// CodePages.h: conversion between the 8-bit code pages (1252, UTF-8) and UTF-16, and the
// linguistic comparison of texts.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_THREAD_ACP 3
#define CP_1252 1252
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_NO_BEST_FIT_CHARS 0x00000400
#define WC_ERR_INVALID_CHARS 0x00000080

#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_INVARIANT 0x007F
#define NORM_IGNORECASE 0x00000001
#define CSTR_LESS_THAN 1
#define CSTR_EQUAL 2
#define CSTR_GREATER_THAN 3

/// The system code page: the family's 8-bit texts are Windows-1252.
KRD_API UINT GetACP();

/// Converts 8-bit text (CP_ACP/1252 or CP_UTF8) to UTF-16. A length of -1 means up to and
/// including the NUL. With a zero output size the needed size is returned. Returns 0 and sets
/// ERROR_INSUFFICIENT_BUFFER, ERROR_INVALID_PARAMETER or ERROR_NO_UNICODE_TRANSLATION on
/// failure. Invalid UTF-8 becomes U+FFFD unless MB_ERR_INVALID_CHARS is given.
KRD_API int MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH text, int length, LPWSTR wide,
                                int wideLength);

/// Converts UTF-16 to 8-bit text. Characters the code page lacks become the default
/// character ("?" unless given; usedDefault is set). For CP_UTF8 the default character and
/// usedDefault must be null; unpaired surrogates become U+FFFD.
KRD_API int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH wide, int wideLength, LPSTR text,
                                int length, LPCCH defaultChar, LPBOOL usedDefault);

/// Compares two texts; returns CSTR_LESS_THAN, CSTR_EQUAL, CSTR_GREATER_THAN or 0 on error.
/// Letters compare alphabetically before their case and accents are considered (a < ä < b);
/// NORM_IGNORECASE makes upper and lower case equal (ä equals Ä).
KRD_API int CompareStringA(LCID locale, DWORD flags, LPCSTR text1, int length1, LPCSTR text2,
                           int length2);
KRD_API int CompareStringW(LCID locale, DWORD flags, LPCWSTR text1, int length1, LPCWSTR text2,
                           int length2);
