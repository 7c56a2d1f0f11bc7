// CompanyRegistry.h: single values below the maker's registry key, named by entry paths.
#pragma once

#include <krd/platform/base.h>
#include <krd/platform/system/Registry.h>

// The company key is HKEY_CURRENT_USER\software\Korvalis. An entry path such as
// "SendMail\TryFirst32" (or with "/") names a value below it: all levels but the last are
// subkeys, the last is the value name. Every access, a read or an existence test too, creates
// the missing subkeys of the path. Numbers are REG_DWORD values (the 32 bits of a Windows
// unsigned long), texts REG_SZ values whose size counts the NUL. No function reports a failure:
// when the store or a key cannot be opened, writes do nothing and reads give 0, the empty text
// or, for the reads with a default, that default.

/// The company key opened with KEY_READ | KEY_WRITE and created when missing; null on failure.
/// The caller closes it.
KRD_API HKEY GetCompanyRegistryKey();

/// Stores the text as REG_SZ (length + 1 bytes). A null text stores nothing.
KRD_API void SetRegistryEntry(CString path, const char* text);
/// Stores the low 32 bits of the number as REG_DWORD.
KRD_API void SetRegistryEntry(CString path, unsigned long value);

/// The stored number; 0 when the key or value is missing or the value is not a REG_DWORD.
KRD_API unsigned long GetRegistryEntry(CString path);
/// The stored number when the value exists (0 when it is not a REG_DWORD); else the default,
/// which is stored first.
KRD_API unsigned long GetRegistryEntry(CString path, unsigned long defaultValue);

/// The stored text when the value is a REG_SZ that fits into 520 bytes (519 characters and
/// the NUL); else the empty text. The text ends at its first NUL.
KRD_API CString GetRegistryStringEntry(CString path);
/// The stored text when the value exists (empty when it is no REG_SZ or too long); else the
/// default, which is stored first.
KRD_API CString GetRegistryStringEntry(CString path, CString defaultText);

/// 1 when the value exists, whatever its type; else 0.
KRD_API int ExistRegistryEntry(CString path);
