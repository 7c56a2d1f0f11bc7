// Registry.h: the registry functions over the prefix's registry store (keys, values, handles).
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

typedef LONG LSTATUS;
typedef DWORD REGSAM;
typedef int SRRF;
typedef FILETIME* PFILETIME;
struct SECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// The predefined root keys. As on 64-bit Windows they are the sign-extended 32-bit numbers, so
// a handle value written to a log reads the same as there. Closing one is allowed and does
// nothing; every predefined root has full access.
#define HKEY_CURRENT_USER                                                                          \
    (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000001))))
#define HKEY_LOCAL_MACHINE                                                                         \
    (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000002))))

// Value types.
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7
#define REG_QWORD 11
#define REG_QWORD_LITTLE_ENDIAN 11

// Access rights of a key handle (GENERIC_READ, GENERIC_WRITE and GENERIC_ALL given as
// samDesired map to KEY_READ, KEY_WRITE and KEY_ALL_ACCESS, MAXIMUM_ALLOWED to full access).
#define READ_CONTROL 0x00020000u
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_EXECUTE KEY_READ
#define KEY_ALL_ACCESS 0xF003F

// Options and dispositions of RegCreateKeyExA.
#define REG_OPTION_RESERVED 0x0000
#define REG_OPTION_NON_VOLATILE 0x0000
#define REG_OPTION_VOLATILE 0x0001
#define REG_CREATED_NEW_KEY 1
#define REG_OPENED_EXISTING_KEY 2

// Type restrictions and behaviour flags of RegGetValueA (RRF_) and SHRegGetValueA (SRRF_, the
// same bits).
#define RRF_RT_REG_NONE 0x00000001
#define RRF_RT_REG_SZ 0x00000002
#define RRF_RT_REG_EXPAND_SZ 0x00000004
#define RRF_RT_REG_BINARY 0x00000008
#define RRF_RT_REG_DWORD 0x00000010
#define RRF_RT_REG_MULTI_SZ 0x00000020
#define RRF_RT_REG_QWORD 0x00000040
#define RRF_RT_DWORD (RRF_RT_REG_BINARY | RRF_RT_REG_DWORD)
#define RRF_RT_QWORD (RRF_RT_REG_BINARY | RRF_RT_REG_QWORD)
#define RRF_RT_ANY 0x0000FFFF
#define RRF_SUBKEY_WOW6464KEY 0x00010000
#define RRF_SUBKEY_WOW6432KEY 0x00020000
#define RRF_NOEXPAND 0x10000000
#define RRF_ZEROONFAILURE 0x20000000
#define SRRF_RT_REG_NONE 0x00000001
#define SRRF_RT_REG_SZ 0x00000002
#define SRRF_RT_REG_EXPAND_SZ 0x00000004
#define SRRF_RT_REG_BINARY 0x00000008
#define SRRF_RT_REG_DWORD 0x00000010
#define SRRF_RT_REG_MULTI_SZ 0x00000020
#define SRRF_RT_REG_QWORD 0x00000040
#define SRRF_RT_DWORD (SRRF_RT_REG_BINARY | SRRF_RT_REG_DWORD)
#define SRRF_RT_QWORD (SRRF_RT_REG_BINARY | SRRF_RT_REG_QWORD)
#define SRRF_RT_ANY 0x0000FFFF
#define SRRF_NOEXPAND 0x10000000
#define SRRF_ZEROONFAILURE 0x20000000

/// Creates the subkey path ("a\b\c", every missing level) below hKey, or opens it when it
/// exists, in one transaction. The disposition tells which. As on Windows the rights of hKey
/// are not asked for (a handle opened with KEY_NOTIFY alone creates subkeys), and a trailing
/// "\" is ignored. A path that begins with "\" or holds an empty level gives
/// ERROR_BAD_PATHNAME; a deleted hKey gives ERROR_KEY_DELETED; a store that cannot be opened
/// gives ERROR_CANTOPEN. REG_OPTION_VOLATILE keys are kept like the others, since the store has
/// no notion of a system start.
KRD_API LSTATUS RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass,
                                DWORD dwOptions, REGSAM samDesired,
                                const LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                                LPDWORD lpdwDisposition);

/// RegCreateKeyExA with full access. A null or empty path gives back hKey itself (no new
/// handle, so only one of the two is closed).
KRD_API LSTATUS RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);

/// Opens an existing subkey path; a null or empty path opens hKey itself once more.
/// ERROR_FILE_NOT_FOUND when a level is missing.
KRD_API LSTATUS RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                              PHKEY phkResult);

/// RegOpenKeyExA with full access. A null or empty path gives back hKey itself (no new handle).
KRD_API LSTATUS RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);

/// Closes a handle; ERROR_INVALID_HANDLE when it is not open.
KRD_API LSTATUS RegCloseKey(HKEY hKey);

/// Reads a value (null or empty name: the key's default value). With a null data pointer only
/// the size is reported; a buffer too small gives ERROR_MORE_DATA with the needed size in
/// *lpcbData and the type in *lpType. The bytes are those stored, except that a REG_SZ or
/// REG_EXPAND_SZ stored without its terminating NUL comes back with one, counted in the size.
KRD_API LSTATUS RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                                 LPBYTE lpData, LPDWORD lpcbData);

/// Stores the value with its type and exactly cbData bytes, replacing an earlier value of the
/// name (whose spelling and enumeration place it keeps). Needs KEY_SET_VALUE.
KRD_API LSTATUS RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType,
                               const BYTE* lpData, DWORD cbData);

/// Stores the text as the default value of the subkey (created when missing; null or empty:
/// hKey itself, which then needs KEY_SET_VALUE). Only REG_SZ is allowed; the stored length is
/// the text's with its NUL, whatever cbData says.
KRD_API LSTATUS RegSetValueA(HKEY hKey, LPCSTR lpSubKey, DWORD dwType, LPCSTR lpData, DWORD cbData);

/// Removes a value; ERROR_FILE_NOT_FOUND when there is none of that name.
KRD_API LSTATUS RegDeleteValueA(HKEY hKey, LPCSTR lpValueName);

/// Removes the subkey and its values. A key that still has subkeys is not removed
/// (ERROR_ACCESS_DENIED), nor is a predefined root. An empty path names hKey itself.
KRD_API LSTATUS RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey);

/// RegDeleteKeyA; the store has one view for 32- and 64-bit programs, so KEY_WOW64_32KEY and
/// KEY_WOW64_64KEY name the same key.
KRD_API LSTATUS RegDeleteKeyExA(HKEY hKey, LPCSTR lpSubKey, REGSAM samDesired, DWORD Reserved);

/// Removes the subkey with all its subkeys and values, in one transaction. A null path removes
/// every subkey and value of hKey but keeps hKey (which then needs KEY_ENUMERATE_SUB_KEYS,
/// KEY_QUERY_VALUE and KEY_SET_VALUE); an empty path names hKey itself.
KRD_API LSTATUS RegDeleteTreeA(HKEY hKey, LPCSTR lpSubKey);

/// The name of the subkey at the index, subkeys ordered by name without regard to case.
/// *lpcchName holds the buffer size in characters on entry and the name's length on return;
/// ERROR_MORE_DATA when the name and its NUL do not fit, ERROR_NO_MORE_ITEMS past the end.
/// Keys have no class: a class buffer receives the empty text.
KRD_API LSTATUS RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName,
                              LPDWORD lpReserved, LPSTR lpClass, LPDWORD lpcchClass,
                              PFILETIME lpftLastWriteTime);

/// RegEnumKeyExA into a buffer of cchName characters.
KRD_API LSTATUS RegEnumKeyA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName);

/// The value at the index, values in the order they were first stored; data as
/// RegQueryValueExA gives it. When the name and its NUL do not fit, ERROR_MORE_DATA still tells
/// the data's type and size; when only the data does not fit, ERROR_MORE_DATA tells its size
/// and the name buffer stays unwritten. An enumeration by rising index costs one step per value
/// (the handle keeps its place between calls).
KRD_API LSTATUS RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName,
                              LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);

/// Counts of the key's subkeys and values and their longest names (characters without the
/// NUL) and data (bytes, as RegQueryValueExA hands them out), to size enumeration buffers; the
/// time of the key's last change. Keys have no class and no security descriptor of their own
/// (both sizes are 0). Needs KEY_QUERY_VALUE.
KRD_API LSTATUS RegQueryInfoKeyA(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved,
                                 LPDWORD lpcSubKeys, LPDWORD lpcbMaxSubKeyLen,
                                 LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                                 LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen,
                                 LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime);

/// Writes every change made so far through to the disk (each call is committed already; this
/// makes it outlast a power failure).
KRD_API LSTATUS RegFlushKey(HKEY hKey);

/// Reads a value of the subkey (null: hKey itself) restricted to the types of dwFlags
/// (ERROR_UNSUPPORTED_TYPE otherwise; RRF_RT_DWORD and RRF_RT_QWORD take a REG_BINARY only of
/// 4 or 8 bytes, else ERROR_DATATYPE_MISMATCH). Texts come back NUL-terminated even when stored
/// without their NUL; REG_EXPAND_SZ texts are expanded (%NAME% from the environment, unknown
/// names stay as written) and reported as REG_SZ unless RRF_NOEXPAND is given. Flags without a
/// type, or with REG_EXPAND_SZ alone but no RRF_NOEXPAND (no value could pass), give
/// ERROR_INVALID_PARAMETER. RRF_ZEROONFAILURE clears the buffer when the call fails.
KRD_API LSTATUS RegGetValueA(HKEY hkey, LPCSTR lpSubKey, LPCSTR lpValue, DWORD dwFlags,
                             LPDWORD pdwType, void* pvData, LPDWORD pcbData);

/// RegGetValueA with the flags of the shell's registry helpers (the same bits).
KRD_API LSTATUS SHRegGetValueA(HKEY hkey, LPCSTR pszSubKey, LPCSTR pszValue, SRRF srrfFlags,
                               DWORD* pdwType, void* pvData, DWORD* pcbData);
