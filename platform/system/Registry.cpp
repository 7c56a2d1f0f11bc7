// Registry.cpp: the registry functions on keys: create, open, close, delete, enumerate, count.
#include <krd/platform/system/Registry.h>

#include "RegistrySurface.h"

#include <string_view>

using krd::registry::ErrorOf;
using krd::registry::KeyId;
using krd::registry::KeyPath;
using krd::registry::OpenKey;
using krd::registry::RegistryStore;

namespace {

// The full access the short forms of creating and opening ask for.
constexpr REGSAM kMaximumAllowed = 0x02000000u;

/// The handle and the levels of a subkey path below it.
LSTATUS BaseAndLevels(HKEY hKey, LPCSTR subKey, OpenKey& base, KeyPath& levels) {
    // The handle is checked before the subkey is split, so an unknown handle gives
    // ERROR_INVALID_HANDLE whatever the path; base is filled even when SplitSubKey then fails.
    const std::optional<OpenKey> found = krd::registry::LookUpHandle(hKey);
    if (!found)
        return ERROR_INVALID_HANDLE;
    base = *found;
    return krd::registry::SplitSubKey(subKey, levels);
}

// A null path and an empty path both name the key behind the handle.
bool NamesTheKeyItself(LPCSTR subKey) {
    return subKey == nullptr || *subKey == '\0';
}

/// The short forms give back the handle itself for an empty path, as the old functions did.
LSTATUS SameHandle(HKEY hKey, PHKEY phkResult) {
    // No new handle is added here: the caller gets the same HKEY back, so closing either value
    // closes the single handle both share.
    if (!krd::registry::LookUpHandle(hKey))
        return ERROR_INVALID_HANDLE;
    *phkResult = hKey;
    return ERROR_SUCCESS;
}

// Keys carry no class: when a length pointer is given, an empty string is written if there is
// room, and the length is set to 0.
void DeliverNoClass(LPSTR lpClass, LPDWORD lpcchClass) {
    if (lpcchClass == nullptr)
        return;
    if (lpClass != nullptr && *lpcchClass > 0)
        lpClass[0] = '\0';
    *lpcchClass = 0;
}

void Deliver(LPDWORD out, DWORD value) {
    if (out != nullptr)
        *out = value;
}

} // namespace

LSTATUS RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM samDesired,
                        const LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition) {
    // The subkey is required here, while RegOpenKeyExA passes a null one on to SplitSubKey.
    if (phkResult == nullptr || lpSubKey == nullptr)
        return ERROR_INVALID_PARAMETER;
    OpenKey base;
    KeyPath levels;
    if (const LSTATUS found = BaseAndLevels(hKey, lpSubKey, base, levels); found != ERROR_SUCCESS)
        return found;
    // Windows checks the rights of the new key, not those of the handle it is created below.
    const auto result = RegistryStore::Instance().CreateKey(base.key, levels);
    // Store failures go through ErrorOf with ERROR_CANTWRITE, as in the other writing functions
    // here; the reading ones pass ERROR_CANTREAD, and opening passes ERROR_CANTOPEN.
    if (!result.Ok())
        return ErrorOf(result.status, ERROR_CANTWRITE);
    *phkResult = krd::registry::AddHandle(result.value.id, samDesired);
    if (lpdwDisposition != nullptr)
        *lpdwDisposition = result.value.created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
    if (phkResult == nullptr)
        return ERROR_INVALID_PARAMETER;
    // For an empty path the short form creates nothing and returns the caller's handle; otherwise
    // it asks for kMaximumAllowed through the Ex form.
    if (NamesTheKeyItself(lpSubKey))
        return SameHandle(hKey, phkResult);
    return RegCreateKeyExA(hKey, lpSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, kMaximumAllowed,
                           nullptr, phkResult, nullptr);
}

LSTATUS RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
    if (phkResult == nullptr)
        return ERROR_INVALID_PARAMETER;
    OpenKey base;
    KeyPath levels;
    if (const LSTATUS found = BaseAndLevels(hKey, lpSubKey, base, levels); found != ERROR_SUCCESS)
        return found;
    const auto result = RegistryStore::Instance().OpenKey(base.key, levels);
    if (!result.Ok())
        return ErrorOf(result.status, ERROR_CANTOPEN);
    *phkResult = krd::registry::AddHandle(result.value, samDesired);
    return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
    if (phkResult == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (NamesTheKeyItself(lpSubKey))
        return SameHandle(hKey, phkResult);
    return RegOpenKeyExA(hKey, lpSubKey, 0, kMaximumAllowed, phkResult);
}

LSTATUS RegCloseKey(HKEY hKey) {
    // A handle that RemoveHandle does not accept is reported as invalid, so closing the same HKEY
    // twice fails the second time.
    return krd::registry::RemoveHandle(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
    if (lpSubKey == nullptr)
        return ERROR_INVALID_PARAMETER;
    OpenKey base;
    KeyPath levels;
    if (const LSTATUS found = BaseAndLevels(hKey, lpSubKey, base, levels); found != ERROR_SUCCESS)
        return found;
    return ErrorOf(RegistryStore::Instance().DeleteKey(base.key, levels), ERROR_CANTWRITE);
}

// The view and the reserved argument are ignored; the call behaves like RegDeleteKeyA.
LSTATUS RegDeleteKeyExA(HKEY hKey, LPCSTR lpSubKey, REGSAM, DWORD) {
    return RegDeleteKeyA(hKey, lpSubKey);
}

LSTATUS RegDeleteTreeA(HKEY hKey, LPCSTR lpSubKey) {
    OpenKey base;
    KeyPath levels;
    if (const LSTATUS found = BaseAndLevels(hKey, lpSubKey, base, levels); found != ERROR_SUCCESS)
        return found;
    RegistryStore& store = RegistryStore::Instance();
    // With a subkey, that whole path is removed; with none, the key itself stays and only its
    // contents are cleared, and only this case checks the handle's rights.
    if (lpSubKey != nullptr)
        return ErrorOf(store.DeleteTree(base.key, levels), ERROR_CANTWRITE);
    // Emptying the key itself lists its subkeys and removes its values through the handle.
    if (!krd::registry::HasRight(base, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    return ErrorOf(store.ClearKey(base.key), ERROR_CANTWRITE);
}

LSTATUS RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                      LPSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
    // lpReserved must be null; the class outputs and the time are optional.
    if (lpName == nullptr || lpcchName == nullptr || lpReserved != nullptr)
        return ERROR_INVALID_PARAMETER;
    KeyId key = 0;
    if (const LSTATUS opened =
            krd::registry::LookUpHandleWithRight(hKey, KEY_ENUMERATE_SUB_KEYS, key);
        opened != ERROR_SUCCESS)
        return opened;
    const auto result = RegistryStore::Instance().EnumSubkey(key, dwIndex);
    if (!result.Ok())
        return ErrorOf(result.status, ERROR_CANTREAD);
    // The name is delivered first, so when DeliverName fails, neither the class nor the time is
    // written.
    if (const LSTATUS copied = krd::registry::DeliverName(result.value.name, lpName, lpcchName);
        copied != ERROR_SUCCESS)
        return copied;
    DeliverNoClass(lpClass, lpcchClass);
    krd::registry::DeliverFileTime(result.value.lastWritten, lpftLastWriteTime);
    return ERROR_SUCCESS;
}

LSTATUS RegEnumKeyA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName) {
    // The count is copied into a local, because the Ex form writes the name's length back; the
    // caller's cchName stays as it was.
    DWORD length = cchName;
    return RegEnumKeyExA(hKey, dwIndex, lpName, &length, nullptr, nullptr, nullptr, nullptr);
}

LSTATUS RegQueryInfoKeyA(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved,
                         LPDWORD lpcSubKeys, LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen,
                         LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen,
                         LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime) {
    // A class buffer without a length pointer is rejected, while a length pointer without a buffer
    // is accepted.
    if (lpReserved != nullptr || (lpClass != nullptr && lpcchClass == nullptr))
        return ERROR_INVALID_PARAMETER;
    KeyId key = 0;
    if (const LSTATUS opened = krd::registry::LookUpHandleWithRight(hKey, KEY_QUERY_VALUE, key);
        opened != ERROR_SUCCESS)
        return opened;
    const auto result = RegistryStore::Instance().QueryInfo(key);
    if (!result.Ok())
        return ErrorOf(result.status, ERROR_CANTREAD);
    const krd::registry::KeyInfo& info = result.value;
    DeliverNoClass(lpClass, lpcchClass);
    Deliver(lpcSubKeys, info.subkeys);
    Deliver(lpcbMaxSubKeyLen, info.longestSubkeyName);
    // The class length and the security-descriptor size are always 0, in line with DeliverNoClass.
    Deliver(lpcbMaxClassLen, 0);
    Deliver(lpcValues, info.values);
    Deliver(lpcbMaxValueNameLen, info.longestValueName);
    Deliver(lpcbMaxValueLen, info.longestValueData);
    Deliver(lpcbSecurityDescriptor, 0);
    krd::registry::DeliverFileTime(info.lastWritten, lpftLastWriteTime);
    return ERROR_SUCCESS;
}

LSTATUS RegFlushKey(HKEY hKey) {
    // Only the handle is checked here; Flush is asked of the whole store, not of the one key.
    if (!krd::registry::LookUpHandle(hKey))
        return ERROR_INVALID_HANDLE;
    return ErrorOf(RegistryStore::Instance().Flush(), ERROR_CANTWRITE);
}
