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
#define MB_COMPOSITE 0x00000002
#define MB_USEGLYPHCHARS 0x00000004
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_DISCARDNS 0x00000010
#define WC_SEPCHARS 0x00000020
#define WC_DEFAULTCHAR 0x00000040
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_COMPOSITECHECK 0x00000200
#define WC_NO_BEST_FIT_CHARS 0x00000400

#define LOCALE_NEUTRAL 0x0000
#define LOCALE_INVARIANT 0x007F
#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_CUSTOM_DEFAULT 0x0C00
#define LOCALE_CUSTOM_UNSPECIFIED 0x1000
#define LOCALE_CUSTOM_UI_DEFAULT 0x1400

#define NORM_IGNORECASE 0x00000001
#define NORM_IGNORENONSPACE 0x00000002
#define NORM_IGNORESYMBOLS 0x00000004
#define LINGUISTIC_IGNORECASE 0x00000010
#define LINGUISTIC_IGNOREDIACRITIC 0x00000020
#define SORT_STRINGSORT 0x00001000
#define NORM_IGNOREKANATYPE 0x00010000
#define NORM_IGNOREWIDTH 0x00020000
#define NORM_LINGUISTIC_CASING 0x08000000

#define LCMAP_LOWERCASE 0x00000100
#define LCMAP_UPPERCASE 0x00000200
#define LCMAP_SORTKEY 0x00000400
#define LCMAP_LINGUISTIC_CASING 0x01000000

#define CSTR_LESS_THAN 1
#define CSTR_EQUAL 2
#define CSTR_GREATER_THAN 3

#define ERROR_INVALID_FLAGS 1004L

/// The system code page: the family's 8-bit texts are Windows-1252.
KRD_API UINT GetACP();

/// Converts 8-bit text (CP_ACP/1252 or CP_UTF8) to UTF-16. A length of -1 means up to and
/// including the NUL. With a zero output size the needed size is returned. Returns 0 and sets
/// ERROR_INSUFFICIENT_BUFFER, ERROR_INVALID_PARAMETER, ERROR_INVALID_FLAGS or
/// ERROR_NO_UNICODE_TRANSLATION on failure. Invalid UTF-8 becomes U+FFFD unless
/// MB_ERR_INVALID_CHARS is given (the only flag UTF-8 takes); MB_COMPOSITE writes the letters
/// of 1252 with diacritics as base letter and combining mark.
KRD_API int MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH text, int length, LPWSTR wide,
                                int wideLength);

/// Converts UTF-16 to 8-bit text. A character 1252 lacks becomes the byte that fits best
/// (Ł -> L, U+2212 -> -) unless WC_NO_BEST_FIT_CHARS is given, else the default character
/// ("?" unless given), which sets usedDefault. WC_COMPOSITECHECK joins a letter and a
/// combining mark into the letter 1252 has; WC_DISCARDNS, WC_SEPCHARS or WC_DEFAULTCHAR say
/// what happens to a pair it cannot join. For CP_UTF8 the default character and usedDefault
/// must be null and WC_ERR_INVALID_CHARS is the only flag: with it an unpaired surrogate fails
/// with ERROR_NO_UNICODE_TRANSLATION, without it it becomes U+FFFD.
KRD_API int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH wide, int wideLength, LPSTR text,
                                int length, LPCCH defaultChar, LPBOOL usedDefault);

/// Compares two texts linguistically (word sort); returns CSTR_LESS_THAN, CSTR_EQUAL,
/// CSTR_GREATER_THAN or 0 with ERROR_INVALID_PARAMETER (locale, text) or ERROR_INVALID_FLAGS.
/// Letters decide first (ß weighs as ss, æ as ae, a < ä < b), then diacritics, then case
/// (lower before upper); hyphen and apostrophe count only after that, unless SORT_STRINGSORT
/// makes them symbols. Symbols sort before digits, digits before letters. A negative length
/// means up to the NUL; with an explicit length a NUL inside weighs nothing.
KRD_API int CompareStringA(LCID locale, DWORD flags, LPCSTR text1, int length1, LPCSTR text2,
                           int length2);
KRD_API int CompareStringW(LCID locale, DWORD flags, LPCWSTR text1, int length1, LPCWSTR text2,
                           int length2);

/// CompareStringA for the user's locale without flags (lstrcmpiA: NORM_IGNORECASE), as -1, 0
/// or 1; a null text sorts before every other.
KRD_API int lstrcmpA(LPCSTR text1, LPCSTR text2);
KRD_API int lstrcmpiA(LPCSTR text1, LPCSTR text2);

/// Maps a text to lower or upper case (LCMAP_LOWERCASE, LCMAP_UPPERCASE), or to its sort key
/// (LCMAP_SORTKEY with the comparison's NORM_ and SORT_ flags): bytes whose order is the order
/// of CompareStringA, counted with their final 0. With a zero output size the needed size is
/// returned. Fails with 0 and ERROR_INVALID_PARAMETER, ERROR_INVALID_FLAGS or
/// ERROR_INSUFFICIENT_BUFFER.
KRD_API int LCMapStringA(LCID locale, DWORD flags, LPCSTR source, int sourceLength,
                         LPSTR destination, int destinationLength);
