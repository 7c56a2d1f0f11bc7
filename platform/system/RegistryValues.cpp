// RegistryValues.cpp: the registry functions on values: read, store, remove, enumerate.
#include <krd/platform/system/Registry.h>
#include <krd/platform/system/detail/RegistryStoredValue.h>

#include "RegistrySurface.h"

#include <cstring>
#include <string_view>

using krd::registry::ErrorOf;
using krd::registry::KeyId;
using krd::registry::RegistryStore;
using krd::registry::StoredValue;

namespace {

/// The name and data of an enumerated value by the rules of RegEnumValueA: a name that does
/// not fit still tells the data's type and size; data that does not fit tells its size and
/// leaves the name buffer as it was.
LSTATUS DeliverEnumeratedValue(const StoredValue& value, LPSTR name, LPDWORD nameLength,
                               LPDWORD type, LPBYTE data, LPDWORD size) {
    // When the name does not fit, DeliverData gets null data, so the type and needed size are
    // still told but nothing is copied. When the data does not fit, the name buffer is left
    // untouched.
    const bool nameFits = krd::registry::NameFits(value.name, *nameLength);
    const LSTATUS delivered =
        krd::registry::DeliverData(value, type, nameFits ? data : nullptr, size);
    if (!nameFits || delivered != ERROR_SUCCESS)
        return ERROR_MORE_DATA;
    // The name is written only after the data was delivered, so an ERROR_MORE_DATA leaves the name
    // buffer as it was.
    return krd::registry::DeliverName(value.name, name, nameLength);
}

/// The key whose default value RegSetValueA sets: the subkey, created when missing (the rights of
/// the handle are not asked for, as in creating it), or the handle's own key.
LSTATUS KeyOfDefaultText(HKEY hKey, LPCSTR subKey, KeyId& key) {
    // With no subkey, the handle itself must carry KEY_SET_VALUE.
    if (subKey == nullptr || *subKey == '\0')
        return krd::registry::LookUpHandleWithRight(hKey, KEY_SET_VALUE, key);
    const std::optional<krd::registry::OpenKey> base = krd::registry::LookUpHandle(hKey);
    if (!base)
        return ERROR_INVALID_HANDLE;
    krd::registry::KeyPath levels;
    if (const LSTATUS split = krd::registry::SplitSubKey(subKey, levels); split != ERROR_SUCCESS)
        return split;
    // CreateKey also hands back an existing key (created false), so a subkey that is already there
    // is reused.
    const auto created = RegistryStore::Instance().CreateKey(base->key, levels);
    if (!created.Ok())
        return ErrorOf(created.status, ERROR_CANTWRITE);
    key = created.value.id;
    return ERROR_SUCCESS;
}

} // namespace

LSTATUS RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                         LPBYTE lpData, LPDWORD lpcbData) {
    // The reserved pointer must be null, and a data buffer without a size pointer is rejected
    // before any lookup.
    if (lpReserved != nullptr || (lpData != nullptr && lpcbData == nullptr))
        return ERROR_INVALID_PARAMETER;
    KeyId key = 0;
    if (const LSTATUS opened = krd::registry::LookUpHandleWithRight(hKey, KEY_QUERY_VALUE, key);
        opened != ERROR_SUCCESS)
        return opened;
    auto result = RegistryStore::Instance().QueryValue(key, krd::registry::ValueName(lpValueName));
    if (!result.Ok())
        return ErrorOf(result.status, ERROR_CANTREAD);
    // The NUL is added before delivery, so the reported size includes it: a REG_SZ stored as the 3
    // bytes "abc" is reported and copied as 4 bytes.
    krd::registry::TerminateText(result.value);
    return krd::registry::DeliverData(result.value, lpType, lpData, lpcbData);
}

// The reserved third parameter is ignored. Null data with cbData 0 stores an empty value.
LSTATUS RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData,
                       DWORD cbData) {
    if (lpData == nullptr && cbData != 0)
        return ERROR_INVALID_PARAMETER;
    KeyId key = 0;
    if (const LSTATUS opened = krd::registry::LookUpHandleWithRight(hKey, KEY_SET_VALUE, key);
        opened != ERROR_SUCCESS)
        return opened;
    // A null pointer yields an empty view, so no bytes are read from it.
    const std::string_view data(reinterpret_cast<const char*>(lpData), lpData ? cbData : 0);
    return ErrorOf(RegistryStore::Instance().SetValue(key, krd::registry::ValueName(lpValueName),
                                                      dwType, data),
                   ERROR_CANTWRITE);
}

// Only REG_SZ is accepted, and the length parameter is ignored: the text is measured with strlen
// instead.
LSTATUS RegSetValueA(HKEY hKey, LPCSTR lpSubKey, DWORD dwType, LPCSTR lpData, DWORD) {
    if (dwType != REG_SZ || lpData == nullptr)
        return ERROR_INVALID_PARAMETER;
    KeyId key = 0;
    if (const LSTATUS found = KeyOfDefaultText(hKey, lpSubKey, key); found != ERROR_SUCCESS)
        return found;
    // The stored text keeps its NUL: "abc" is stored as 4 bytes.
    const std::string_view text(lpData, std::strlen(lpData) + 1);
    // It always writes the default value, the empty name, of the key that KeyOfDefaultText chose.
    return ErrorOf(RegistryStore::Instance().SetValue(key, "", REG_SZ, text), ERROR_CANTWRITE);
}

LSTATUS RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
    KeyId key = 0;
    if (const LSTATUS opened = krd::registry::LookUpHandleWithRight(hKey, KEY_SET_VALUE, key);
        opened != ERROR_SUCCESS)
        return opened;
    return ErrorOf(
        RegistryStore::Instance().DeleteValue(key, krd::registry::ValueName(lpValueName)),
        ERROR_CANTWRITE);
}

LSTATUS RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName,
                      LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
    // Unlike RegQueryValueExA, the name buffer and its length are required here.
    if (lpValueName == nullptr || lpcchValueName == nullptr || lpReserved != nullptr ||
        (lpData != nullptr && lpcbData == nullptr))
        return ERROR_INVALID_PARAMETER;
    KeyId key = 0;
    if (const LSTATUS opened = krd::registry::LookUpHandleWithRight(hKey, KEY_QUERY_VALUE, key);
        opened != ERROR_SUCCESS)
        return opened;
    // The cursor belongs to the handle, so consecutive calls on the same handle continue from the
    // last row instead of counting from the start.
    krd::registry::EnumCursor cursor = krd::registry::ValueCursorOf(hKey);
    auto result = RegistryStore::Instance().EnumValue(key, dwIndex, cursor);
    if (!result.Ok())
        return ErrorOf(result.status, ERROR_CANTREAD);
    // The cursor is kept before delivery, so a retry of the same index after ERROR_MORE_DATA
    // resumes from this row; a failed store lookup keeps the old cursor.
    krd::registry::KeepValueCursor(hKey, cursor);
    krd::registry::TerminateText(result.value);
    return DeliverEnumeratedValue(result.value, lpValueName, lpcchValueName, lpType, lpData,
                                  lpcbData);
}

namespace krd::registry {

// The data comes back exactly as stored, without the NUL that TerminateText would add, and is
// moved out of the store's result.
LSTATUS QueryStoredValue(HKEY key, const char* valueName, DWORD& type, std::string& data) {
    KeyId id = 0;
    if (const LSTATUS opened = LookUpHandleWithRight(key, KEY_QUERY_VALUE, id);
        opened != ERROR_SUCCESS)
        return opened;
    auto result = RegistryStore::Instance().QueryValue(id, ValueName(valueName));
    if (!result.Ok())
        return ErrorOf(result.status, ERROR_CANTREAD);
    type = result.value.type;
    data = std::move(result.value.data);
    return ERROR_SUCCESS;
}

} // namespace krd::registry
