// LibraryStartup.h: what the library's start-up leaves for the programs: its module handle and
// the build stamps.
#pragma once

#include <krd/platform/base/CString.h>
#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

/// The library's own module handle, set first at every entry notification; the library's own
/// resources are looked up with it.
KRD_API extern HINSTANCE hInstanceKRDDLL;

/// The build date as the compiler writes it: "Jun  4 2026" (11 characters).
KRD_API CString GetCompileDatumKRD();
/// The build time stamp: "Thu Jun  4 14:54:04 2026" (24 characters).
KRD_API CString GetCompileTimestampKRD();
/// "CDKRD682879234" followed by the date, and "CTSKRD682879234" followed by the time stamp:
/// the markers make the stamps findable by a byte search in the library's file.
KRD_API extern const char* const pCompileDatumKRDDataFile;
KRD_API extern const char* const pCompileTimestampKRDDataFile;
